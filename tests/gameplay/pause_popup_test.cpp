// The pause popup through its real layout and art: the offset buttons and
// their limits, the texts by play mode, and where its buttons lead.
#include <gtest/gtest.h>

#include <string>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "fakes/play_views.h"
#include "fakes/recording_presenter.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/game_pause_ui.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

class Shop : public GamePlay::PlayShopView {
 public:
  int32_t GetEnergy() const override { return energy; }
  bool IsEnergyCostOn() const override { return costOn; }
  int32_t energy = 3;
  bool costOn = true;
};

class PausePopup : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    GamePlay::SetPlayShopView(&shop_);
    GamePlay::SetVersusMatchView(&match_);
    for (int id : {StageId::kGame, StageId::kSelectSong, StageId::kFloorStart, StageId::kMusicInfo,
                   StageId::kLoading, StageId::kRaceMusicList, StageId::kPaPaSelectSong, StageId::kSurviveBegin,
                   StageId::kFriendsFloorStart, StageId::kGuildSongStart})
      AddStage(id);
    game->ChangeStage(StageId::kGame);
    popup_ = GamePauseUI::Create();
    popup_->LoadSpriteSets();
    GamePlay::SkillEffectState::GetInstance()->judgeOffset = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->currentStage = nullptr;
      GamePlay::SkillEffectState::GetInstance()->judgeOffset = 0;
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetVersusMatchView(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  void Open(int mode) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    popup_->Setup();
    popup_->SetVisible(true);
    popup_->Rise();
    Frames(2);
  }
  std::wstring OffsetText() const { return popup_->LabelOffset->Text; }

  lbtest::RecordingPresenter alerts_;
  Shop shop_;
  lbtest::FakeMatchState match_;
  GamePauseUIImpl* popup_ = nullptr;
};

TEST_F(PausePopup, OffsetStepsWithinTheLimits) {
  Open(GamePlay::kPlayNormal);
  EXPECT_EQ(OffsetText(), L"0ms");
  ASSERT_TRUE(Press("ButtonUp"));
  EXPECT_EQ(OffsetText(), L"+10ms");
  ASSERT_TRUE(Press("ButtonDown"));
  ASSERT_TRUE(Press("ButtonDown"));
  EXPECT_EQ(OffsetText(), L"-10ms");
  EXPECT_EQ(GamePlay::GameConfig::GetInstance()->GetPublicConfig("JudgeOffsetTime"), "-10");
  struct Case {
    int from;
    const char* button;
    int to;
  };
  for (const Case& c : {Case{195, "ButtonUp", 200}, Case{200, "ButtonUp", 200}, Case{-200, "ButtonDown", -200}}) {
    GamePlay::SkillEffectState::GetInstance()->judgeOffset = c.from;
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(GamePlay::SkillEffectState::GetInstance()->GetJudgeOffset(), c.to) << c.from;
  }
  EXPECT_TRUE(popup_->Visible) << "the offset buttons leave it open";
  SaveScreen("pause_popup");
}

TEST_F(PausePopup, ThePlayAgainCaptionMakesRoomForTheEnergyIconOnlyWhenItShows) {
  // Centre of the caption's box against its button's: to the right of it
  // beside the icon, on it without the icon.
  const auto offset = [this] {
    return (popup_->Label2->Position.x * 2 + popup_->Label2->CurrentSize.width) -
           (popup_->Button3->Position.x * 2 + popup_->Button3->CurrentSize.width);
  };
  Open(GamePlay::kPlayPaPa);
  ASSERT_TRUE(popup_->Picture12->Visible);
  EXPECT_GE(popup_->Label2->Position.x, popup_->Picture12->Position.x + popup_->Picture12->CurrentSize.width);
  EXPECT_GT(offset(), 0);
  Open(GamePlay::kPlayNovice);
  ASSERT_FALSE(popup_->Picture12->Visible);
  EXPECT_EQ(offset(), 0) << "no blank where no icon is";
  Open(GamePlay::kPlayPaPa);
  EXPECT_GT(offset(), 0) << "the icon's room comes back";
}

// The leave button names where it leads: in the floor, friends' floor and
// guild modes its caption is longer than "Back to songs", and shows whole
// (wrapped on its button), in every language the check knows.
TEST_F(PausePopup, TheLeaveCaptionNamesItsPlaceWhole) {
  const struct {
    int mode;
    const char* picture;
    const wchar_t* caption;
  } modes[] = {
      {GamePlay::kPlayFloor, "pause_popup_floor", L"Back to the floor"},
      {GamePlay::kPlayFriendsFloor, "pause_popup_friends_floor", L"Back to the floor"},
      {GamePlay::kPlayGuildSong, "pause_popup_guild_song", L"Back to the guild song"},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.picture);
    Open(m.mode);
    EXPECT_EQ(popup_->Label3->Text, m.caption);
    // Drawn whole: the check fails a caption its box cuts.
    SaveScreen(m.picture);
    const MYUI::Point label = popup_->Label3->GetScreenPosition(), button = popup_->Button2->GetScreenPosition();
    EXPECT_GE(label.x, button.x);
    EXPECT_LE(label.x + popup_->Label3->CurrentSize.width, button.x + popup_->Button2->CurrentSize.width)
        << "the caption lies on its button";
  }
}

TEST_F(PausePopup, TextsAndButtonsByMode) {
  Open(GamePlay::kPlayFloor);
  EXPECT_TRUE(popup_->Picture12->Visible);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorStart);
  EXPECT_FALSE(popup_->Visible);
  // The novice play has no song list to go back to.
  game->ChangeStage(StageId::kGame);
  Open(GamePlay::kPlayNovice);
  EXPECT_FALSE(popup_->Picture12->Visible);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_TRUE(popup_->Visible);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  // Restart: the race skips the energy; a normal song without energy
  // goes to its information with the alert.
  Open(GamePlay::kPlayRace);
  shop_.energy = 0;
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  game->ChangeStage(StageId::kGame);
  Open(GamePlay::kPlayNormal);
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  EXPECT_EQ(alerts_.shown.size(), 2u);
}

// Every play mode's row: where leaving goes, and where a restart without
// energy goes (the mode's start, with the no-energy alert) or, for a mode
// whose plays are free, the loading at once.
TEST_F(PausePopup, LeaveAndRestartWithoutEnergyByEveryMode) {
  const struct {
    int mode;
    int leave;
    int restartWithoutEnergy;
  } cases[] = {
      {GamePlay::kPlayNormal, StageId::kSelectSong, StageId::kMusicInfo},
      {GamePlay::kPlayFloor, StageId::kFloorStart, StageId::kFloorStart},
      {GamePlay::kPlayTutorial, StageId::kSelectSong, StageId::kLoading},
      {GamePlay::kPlayRace, StageId::kRaceMusicList, StageId::kLoading},
      {GamePlay::kPlayTrial, StageId::kSelectSong, StageId::kLoading},
      {GamePlay::kPlayPaPa, StageId::kPaPaSelectSong, StageId::kLoading},
      {GamePlay::kPlaySurvival, StageId::kSelectSong, StageId::kSurviveBegin},
      {GamePlay::kPlayFriendsFloor, StageId::kFriendsFloorStart, StageId::kFriendsFloorStart},
      {GamePlay::kPlayGuildSong, StageId::kGuildSongStart, StageId::kGuildSongStart},
  };
  shop_.energy = 0;
  for (const auto& c : cases) {
    game->ChangeStage(StageId::kGame);
    Open(c.mode);
    ASSERT_TRUE(Press("Button2"));
    EXPECT_EQ(game->GetCurrentStageId(), c.leave) << "leave, mode " << c.mode;
    game->ChangeStage(StageId::kGame);
    alerts_.shown.clear();
    Open(c.mode);
    ASSERT_TRUE(Press("Button3"));
    EXPECT_EQ(game->GetCurrentStageId(), c.restartWithoutEnergy) << "restart, mode " << c.mode;
    EXPECT_EQ(alerts_.shown.size(), c.restartWithoutEnergy == StageId::kLoading ? 0u : 1u) << c.mode;
  }
}

// A match holds its room id from the opponent found to its end: leaving
// and restarting are refused with their texts, and the popup stays over
// the paused play. The wait for an opponent before it refuses nothing.
TEST_F(PausePopup, AMatchRefusesLeavingAndRestartingItsWaitDoesNot) {
  match_.roomId = 1;
  match_.running = true;
  const struct {
    const char* button;
    const char* text;
  } refusals[] = {{"Button2", "You cannot leave during a match"}, {"Button3", "You cannot restart during a match"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.button);
    alerts_.shown.clear();
    Open(GamePlay::kPlayNormal);
    ASSERT_TRUE(Press(r.button));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
    EXPECT_TRUE(popup_->Visible) << "still paused";
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_NE(alerts_.shown.back().find(r.text), std::string::npos) << alerts_.shown.back();
  }
  match_.running = false;
  match_.roomFlag = true;
  alerts_.shown.clear();
  Open(GamePlay::kPlayNormal);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
  EXPECT_TRUE(alerts_.shown.empty());
}

}  // namespace

// The level-up popup (stage 29) as a result screen hands it over: the
// reward rows and their places, the unlock texts, the song it brings, the
// intro that hands over to the loops, continue, the share board's
// callbacks and the answer to a notice sent to a friend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "net/protocol/subs_349_390.h"
#include "screens/level_up/level_up_ui.h"
#include "screens/level_up_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

using GamePlay::LevelUpStage;
namespace StageId = GamePlay::StageId;

std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
std::wstring TextW(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

struct Values {
  int level = 5;
  int signedAmount = 0;
  int amount = 0;
  int songId = 0;
  int rate = 0;
};

class LevelUpTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kSummarize, StageId::kMainPage, StageId::kFloorSum}) AddStage(id);
    stage = new LevelUpStage(game.get());
    game->AddStage(stage);
    links.shareIds = {LevelUpImpl::kShareId};
  }

  // As every result screen does: change first, then the stage to return to
  // and the values.
  LevelUpImpl* Show(const Values& v, int from = StageId::kSummarize) {
    game->ChangeStage(from);
    game->ChangeStage(StageId::kLevelUp);
    if (from >= 0) stage->SetNextStage(from);
    const uint16_t words[5] = {static_cast<uint16_t>(v.level), static_cast<uint16_t>(v.signedAmount),
                               static_cast<uint16_t>(v.amount), static_cast<uint16_t>(v.songId),
                               static_cast<uint16_t>(v.rate)};
    stage->ShowLevelUp(words);
    return stage->GetWindow();
  }
  // Frames with the stage's update, until the intro has handed over; then
  // one frame more, which lays out what the hand-over showed (as the game's
  // frame does after the stage's update).
  void PlayIntro() {
    for (int i = 0; i < 300 && !stage->GetWindow()->Label21->Visible; ++i) {
      GameFrame();
      stage->Update(16);
    }
    GameFrame();
  }

  LevelUpStage* stage = nullptr;
};

// [SECTION] The rows, the texts and the song

TEST_F(LevelUpTest, TheRewardRowsShowAndTakeTheirPlacesLeftToRight) {
  constexpr int K = -1;  // not moved: where the layout has it
  const struct {
    int amount, signedAmount, rate;
    int amountIcon, amountText, signedIcon, signedText, rateIcon, rateText;
  } cases[] = {
      {0, 0, 100, K, K, K, K, 20, 84},
      {0, 4, 100, K, K, 20, 50, 129, 193},
      {300, 0, 100, 20, 60, K, K, 129, 193},
      {300, -2, 100, 20, 60, 129, 159, 242, 306},
      {300, 4, 0, 20, 60, 129, 159, 242, 306},
  };
  for (const auto& c : cases) {
    LevelUpImpl* w = Show({6, c.signedAmount, c.amount, 0, c.rate});
    const std::string at = std::to_string(c.amount) + "/" + std::to_string(c.signedAmount) + "/" + std::to_string(c.rate);
    EXPECT_EQ(w->Picture57->Visible, c.amount != 0) << at;
    EXPECT_EQ(w->Label20->Visible, c.amount != 0) << at;
    EXPECT_EQ(w->Picture26->Visible, c.signedAmount != 0) << at;
    EXPECT_EQ(w->Label1->Visible, c.signedAmount != 0) << at;
    EXPECT_EQ(w->Picture20->Visible, c.rate != 0) << at;
    EXPECT_EQ(w->Label2->Visible, c.rate != 0) << at;
    if (c.amountIcon != K) {
      EXPECT_EQ(w->Picture57->Position.x, c.amountIcon) << at;
    }
    if (c.amountText != K) {
      EXPECT_EQ(w->Label20->Position.x, c.amountText) << at;
    }
    if (c.signedIcon != K) {
      EXPECT_EQ(w->Picture26->Position.x, c.signedIcon) << at;
    }
    if (c.signedText != K) {
      EXPECT_EQ(w->Label1->Position.x, c.signedText) << at;
    }
    EXPECT_EQ(w->Picture20->Position.x, c.rateIcon) << at << ": the rate row is placed even when hidden";
    EXPECT_EQ(w->Label2->Position.x, c.rateText) << at;
  }
}

TEST_F(LevelUpTest, TheRowTextsTheUnlockTextsAndTheSongPanels) {
  // Nothing to reward: the level, the unlock texts and the song panel only.
  LevelUpImpl* w = Show({3, 0, 0, 0, 0});
  for (MYUI::Control* row : std::vector<MYUI::Control*>{w->Picture57, w->Label20, w->Picture26, w->Label1,
                                                         w->Picture20, w->Label2})
    EXPECT_FALSE(row->Visible) << row->name;
  EXPECT_EQ(w->Label21->Text, L"3");
  EXPECT_EQ(w->Label3->Text, TextW(563));
  EXPECT_EQ(w->Label5->Text, TextW(563));
  EXPECT_EQ(w->Label7->Text, TextW(567));
  EXPECT_EQ(w->btnShare->Text, TextW(564));
  EXPECT_TRUE(w->Panel2->Visible);
  EXPECT_FALSE(w->Panel1->Visible);
  EXPECT_FALSE(w->Panel3->Visible);

  // The bundle's entry levels.
  GamePlay::GameInfo& info = GamePlay::GameConfig::GetInstance()->info;
  const int versusLevel = 8, papaLevel = 5;
  lbtest::ScopedValue<int32_t> versus(info.PvpEnterLevel, versusLevel), papa(info.PaPaModeEnterLevel, papaLevel);
  const struct {
    Values v;
    std::wstring signedText, rateText, unlock;
  } cases[] = {
      {{versusLevel, 3, 10, 0, 250}, L"+3", TextW(566) + L"2%", TextW(763)},
      {{papaLevel, -3, 10, 0, 99}, TextW(565), TextW(566) + L"0%", TextW(563)},
      {{9, -32768, 10, 0, 65535}, TextW(565), TextW(566) + L"655%", TextW(563)},
  };
  for (const auto& c : cases) {
    w = Show(c.v);
    EXPECT_EQ(w->Label1->Text, c.signedText) << c.v.level;
    EXPECT_EQ(w->Label2->Text, c.rateText) << c.v.level;
    EXPECT_EQ(w->Label20->Text, L"+10");
    EXPECT_EQ(w->Label3->Text, c.unlock) << c.v.level;
    EXPECT_EQ(w->Label5->Text, c.unlock) << c.v.level;
  }
  // A signed amount of 0 leaves the row's text as it was.
  w = Show({9, 0, 10, 0, 0});
  EXPECT_EQ(w->Label1->Text, TextW(565));

  // The song the level unlocks, by the catalogue; 0 or an unknown id: none.
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  catalog->ResetForTesting();
  lbtest::OnExit forget([catalog] { catalog->ResetForTesting(); });
  ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
  for (int song : {2, 0, 999}) {
    w = Show({9, 0, 0, song, 0});
    EXPECT_EQ(w->Panel1->Visible, song == 2) << song;
    EXPECT_EQ(w->Panel3->Visible, song == 2) << song;
    EXPECT_EQ(w->Panel2->Visible, song != 2) << song;
    if (song == 2) {
      EXPECT_EQ(w->Label4->GetTextA(), "Night Lanes");
    }
  }
}

// [SECTION] The intro and the ways on

TEST_F(LevelUpTest, TheLevelShowsWhenBothIntrosHaveStoppedAndTheLoopsTakeOverInThatFrame) {
  LevelUpImpl* w = Show({7, 0, 100, 0, 0});
  EXPECT_EQ(Sounds(), std::vector<int>{LevelUpImpl::kEnterSound});
  EXPECT_TRUE(w->SfxLevelup->Visible);
  EXPECT_TRUE(w->SfxLevelupAdd->Visible);
  EXPECT_FALSE(w->SfxLevelup2->Visible);
  EXPECT_FALSE(w->SfxLevelupAdd2->Visible);
  int frames = 0;
  for (; frames < 300; ++frames) {
    GameFrame();
    const bool intro = w->SfxLevelup->IsLoopAnimPlaying() || w->SfxLevelupAdd->IsLoopAnimPlaying();
    stage->Update(16);
    if (intro) {
      ASSERT_FALSE(w->Label21->Visible) << frames;
      ASSERT_FALSE(w->SfxLevelup2->Visible) << frames;
      continue;
    }
    EXPECT_TRUE(w->Label21->Visible);
    EXPECT_TRUE(w->SfxLevelup2->Visible);
    EXPECT_TRUE(w->SfxLevelup2->IsLoopAnimPlaying());
    EXPECT_TRUE(w->SfxLevelupAdd2->Visible);
    EXPECT_TRUE(w->SfxLevelupAdd2->IsLoopAnimPlaying());
    EXPECT_FALSE(w->SfxLevelup->Visible);
    EXPECT_FALSE(w->SfxLevelupAdd->Visible);
    break;
  }
  EXPECT_GT(frames, 10) << "the intro plays for a while";
  ASSERT_LT(frames, 300) << "the intro never ended";

  // Entering again starts the intro over.
  w = Show({8, 0, 100, 0, 0});
  EXPECT_FALSE(w->Label21->Visible);
  EXPECT_TRUE(w->SfxLevelup->Visible);
  EXPECT_TRUE(w->SfxLevelup->IsLoopAnimPlaying());
  EXPECT_FALSE(w->SfxLevelup2->Visible);
}

TEST_F(LevelUpTest, ContinueGoesToTheStageSetAfterTheChangeOrToTheMainPage) {
  Show({4, 0, 0, 0, 0}, StageId::kFloorSum);
  PlayIntro();
  ClearRecords();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSum);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(links.calls.back(), "SetFloorRefetch 1");

  // Entered without a caller's word: the main page, not the login screen.
  Show({4, 0, 0, 0, 0}, -1);
  Frames(1);
  EXPECT_EQ(stage->nextStage(), 0);
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

TEST_F(LevelUpTest, TheShareBoardHidesTheButtonsWhileOpenAndBringsBackContinue) {
  LevelUpImpl* w = Show({4, 0, 0, 0, 0});
  EXPECT_EQ(links.calls.front(), "ResetShareState 120") << "each showing may share again";
  EXPECT_TRUE(w->ShareBtn->Visible);
  EXPECT_TRUE(w->PictureShareSfx->Visible);
  EXPECT_TRUE(w->PictureShareSfx->IsLoopAnimPlaying());
  Frames(1);
  ClearRecords();
  ASSERT_TRUE(Press("ShareBtn"));
  EXPECT_EQ(links.calls.back(), "OpenShareBoard 120 -1");
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  ASSERT_EQ(links.shareHandler, static_cast<GamePlay::IShareHandler*>(w));

  links.shareHandler->OnShareBoardOpen();
  EXPECT_FALSE(w->ShareBtn->Visible);
  EXPECT_FALSE(w->PictureShareSfx->Visible);
  EXPECT_FALSE(w->btnShare->Visible);
  links.shareHandler->OnShareBoardClose();
  EXPECT_TRUE(w->ShareBtn->Visible);
  EXPECT_TRUE(w->PictureShareSfx->Visible);
  EXPECT_TRUE(w->btnShare->Visible);

  // Shared to both targets: continue comes back, share stays hidden.
  links.shareHandler->OnShareBoardOpen();
  links.shareIds.clear();
  links.shareHandler->OnShareBoardClose();
  EXPECT_FALSE(w->ShareBtn->Visible);
  EXPECT_FALSE(w->PictureShareSfx->Visible);
  EXPECT_TRUE(w->btnShare->Visible);
  // A popup shown when sharing is off has no share button at all.
  w = Show({4, 0, 0, 0, 0});
  EXPECT_FALSE(w->ShareBtn->Visible);
  EXPECT_FALSE(w->PictureShareSfx->Visible);
}

TEST_F(LevelUpTest, TheAnswerToAFriendNoticeRaisesAlert16WhileCurrent) {
  Show({4, 0, 0, 0, 0});
  const struct {
    uint16_t result;
    int text;
  } cases[] = {{0, 168}, {9, 516}};
  for (const auto& c : cases) {
    alerts.shown.clear();
    FriendNoticeResponse answer;
    answer.result = c.result;
    Deliver(SubMessage(362, answer));
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"[] " + Text(c.text) + " <" + Text(87) + ">"}) << c.result;
    NativeAlert::OnMsgBoxClick(0);
    EXPECT_EQ(game->currentAlertId, LevelUpStage::kFriendNoticeAlert);
    game->currentAlertId = 0;
  }
  game->ChangeStage(StageId::kSummarize);
  alerts.shown.clear();
  Deliver(SubMessage(362, FriendNoticeResponse{}));
  EXPECT_TRUE(alerts.shown.empty()) << "not current: ignored";
}

// [SECTION] The picture

TEST_F(LevelUpTest, ThePopupWithItsRowsAndSong) {
  LevelUpImpl* w = Show({5, -3, 200, 2, 250});
  PlayIntro();
  Frames(20);
  ASSERT_TRUE(w->Label21->Visible);
  SaveScreen("level_up");
  EXPECT_TRUE(lbtest::Near(PixelAt(215, 300), 0x1d2b45, 25)) << "the popup's panel";
}

}  // namespace

// The PaPa game over: the texts by accuracy, the shared fade with its bar,
// the match's way back, the reconnect box taking the bar, the failed play
// reported, and the buttons; drawn with the real layout and art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_request_sources.h"
#include "fakes/play_views.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_game_over_stage.h"
#include "modes/papa/papa_game_over_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/request_sources.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

// Fixture for the real game-over stage, with fakes for the request sources and the match. The
// chosen song and the started play differ, so code that reads the wrong one gives other results.
class PaPaGameOverTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    for (int id : {StageId::kPaPaSelectSong, StageId::kPaPaMusicInfo, StageId::kPaPaLoading, StageId::kPvpMain,
                   StageId::kPaPaGame})
      AddStage(id);
    stage_ = new GamePlay::PaPaGameOverStage(game.get());
    game->AddStage(stage_);
    GamePlay::SetRequestSources(&sources_);
    GamePlay::SetVersusMatchView(&match_);
    // The play is the one started; the list's choice names another song.
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    selection->SelectPaPaSong(2, 3, GamePlay::kGamePaPa);
    GamePlay::SetSongSelectionView(selection);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 2, -1));
    SetConnected(true);
    game->playMode = GamePlay::kPlayPaPa;
    // Enough energy for a retry by default; the tests that need none set it to 0.
    links.energy = 5;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The stage is left first, while the fakes it may use are still in place.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      // sources_ and match_ are members of the fixture, so the global pointers to them must be
      // cleared before it is destroyed.
      GamePlay::SetRequestSources(nullptr);
      GamePlay::SetVersusMatchView(nullptr);
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      // The selection is a singleton and would carry its song into the next test; the accuracy
      // below is reset for the same reason.
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::ForgetStartedPlay();
      GamePlay::PaPaPlayState::GetInstance()->accuracy = 0;
    }
    lbtest::ScreenTest::TearDown();
  }
  // Enters the game over with a given accuracy. The accuracy is set before the change of stage
  // because the percent line is already filled in on entry. Going through the game stage first
  // makes every call a new entry, even when the last one ended on the game over.
  PaPaGameOverImpl* Lose(float accuracy) {
    GamePlay::PaPaPlayState::GetInstance()->accuracy = accuracy;
    game->ChangeStage(StageId::kPaPaGame);
    // Drops what was recorded so far, so the records afterwards hold only what entering the game
    // over caused.
    ClearRecords();
    game->ChangeStage(StageId::kPaPaGameOver);
    return stage_->GetWindow();
  }
  std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

  GamePlay::PaPaGameOverStage* stage_ = nullptr;
  lbtest::FakeRequestSources sources_;
  lbtest::FakeMatchState match_;
};

TEST_F(PaPaGameOverTest, TheAccuracyPicksItsLineAndComment) {
  const std::wstring layoutComment = L"Every note hit: a perfect run!";
  struct Case {
    float accuracy;
    const wchar_t* percent;
    int comment;  // 0: the layout's own text stays
  } cases[] = {
      {0.87f, L"87%", 1207}, {1.0f, L"100%", 0}, {0.5f, L"50%", 1205}, {0.49f, L"49%", 1204},
      {0.95f, L"95%", 1208}, {1.7f, L"100%", 0}, {-0.2f, L"0%", 1204},
  };
  // The lower edge of a comment belongs to it: 0.49 gives 1204 and 0.5 gives 1205. Accuracies
  // outside 0 to 1 are clamped, so 1.7 shows 100% and keeps the layout's text, and -0.2 shows 0%.
  for (const Case& c : cases) {
    PaPaGameOverImpl* w = Lose(c.accuracy);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Label4, nullptr);
    EXPECT_EQ(w->Label4->Text, Text(654) + L" " + c.percent) << c.accuracy;
    EXPECT_FALSE(w->Label4->Visible) << "hidden until the fade";
    // Put back in each case, since the comment is written during the update and not on entry.
    // Otherwise the 1.0 case could not be told from one still showing the 0.87 comment.
    w->Label1->SetText(layoutComment);
    // One step beyond the end of the fade at 2540, so everything is shown.
    stage_->Update(2600);
    EXPECT_EQ(w->Label1->Text, c.comment ? Text(c.comment) : layoutComment) << c.accuracy;
    EXPECT_EQ(w->Label5->Text, L"NORMAL");
    EXPECT_TRUE(w->BtnReturn->Visible);
    EXPECT_EQ(w->Label2->Text, Text(55));
  }
}

// The bar is drawn: lit from its start to the accuracy's share of its
// track (a full one is the whole track), as the key-mode game over's.
TEST_F(PaPaGameOverTest, TheBarIsDrawnToTheAccuracy) {
  for (float accuracy : {1.0f, 0.42f}) {
    Lose(accuracy);
    stage_->Update(2600);
    DrawWithBoards();
    // The track is 779 long, so 0.42 should light about 327 of it; a difference of 3 is allowed
    // for the drawn edges.
    EXPECT_NEAR(BarLength(397, 91, 890, 0x3fc1ff), accuracy * 779.0f, 3) << accuracy;
  }
  SaveScreen("papa_game_over_bar");
}

TEST_F(PaPaGameOverTest, TheFadeRevealsTheContentAndTheBar) {
  Lose(0.6f);
  const GamePlay::GameOverFade& fade = stage_->fade;
  ASSERT_NE(fade.bar, nullptr);
  EXPECT_FALSE(fade.bar->visible);
  // On entry the bar has its full length but is hidden; it is cut to the accuracy only once the
  // fade begins.
  EXPECT_FLOAT_EQ(fade.bar->scaleX, 779.0f);
  stage_->Update(1500);
  EXPECT_FALSE(fade.bar->visible);
  EXPECT_FALSE(stage_->GetWindow()->BtnRetry->Visible);
  stage_->Update(100);
  // The fade starts at 1540 and lasts 1000, so at 1500 + 100 = 1600 its progress is 60 / 1000 =
  // 0.06.
  EXPECT_NEAR(fade.progress, 0.06f, 1e-4);
  EXPECT_TRUE(fade.bar->visible);
  // The tint's top byte is the alpha: 0.06 * 255 = 15.3, cut to 15.
  EXPECT_EQ(static_cast<int>(fade.bar->tint >> 24), 15);
  EXPECT_NEAR(fade.bar->scaleX, 0.6f * 779.0f, 1e-3);
  EXPECT_NEAR(stage_->GetWindow()->Label4->Alpha, 0.06f, 1e-4);
  Frames(2);
  SaveScreen("papa_game_over_fading");

  // One frame that jumps past the fade: everything full, the bar at its
  // accuracy rather than full width.
  Lose(0.6f);
  // Exactly the end of the fade, 1540 + 1000. The bar must still get its length of 0.6 * 779 =
  // 467.4 although no frame fell inside the fade.
  stage_->Update(2540);
  EXPECT_FLOAT_EQ(stage_->fade.progress, 1.0f);
  EXPECT_EQ(static_cast<int>(stage_->fade.bar->tint >> 24), 255);
  EXPECT_NEAR(stage_->fade.bar->scaleX, 0.6f * 779.0f, 1e-3);
  EXPECT_FLOAT_EQ(stage_->GetWindow()->BtnRetry->Alpha, 1.0f);
  Frames(2);
  SaveScreen("papa_game_over");

  // A reconnect box takes the bar for the rest of the visit; the window
  // keeps fading in.
  Lose(0.6f);
  stage_->Update(1600);
  // The argument decides: 1 leaves the bar alone, 0 removes it.
  stage_->OnReconnectPopup(1);
  EXPECT_NE(stage_->fade.bar, nullptr);
  stage_->OnReconnectPopup(0);
  EXPECT_EQ(stage_->fade.bar, nullptr);
  // Brings the total to 2600, past the end of the fade, with the bar pointer now null; the update
  // has to cope with that.
  stage_->Update(1000);
  EXPECT_FLOAT_EQ(stage_->fade.progress, 1.0f);
  EXPECT_TRUE(stage_->GetWindow()->BtnRetry->Visible);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(stage_->GetWindow()->Visible);
}

TEST_F(PaPaGameOverTest, EnteringReportsTheFailedPlayAndPlaysTheSound) {
  Lose(0.3f);
  // The whole list is compared, so a second report of the same play would fail here too.
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{300, 391}}));
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  // The room is cleared on every entry, even with no match going on, as here.
  EXPECT_EQ(match_.roomsCleared, 1);
}

TEST_F(PaPaGameOverTest, InsideAMatchRetryGoesBackToTheMatch) {
  // A room id other than the empty one marks a match. It must be set before Lose, because the
  // stage takes the flag on entry and then clears the room.
  sources_.roomId = LongId{3, 4};
  // Outside a match, a retry without energy ends on the music info with a notice; here it must not
  // matter.
  links.energy = 0;
  PaPaGameOverImpl* w = Lose(0.7f);
  EXPECT_EQ(match_.roomsCleared, 1) << "the room goes after the flag was taken";
  EXPECT_EQ(w->Label2->Text, Text(957));
  stage_->Update(2600);
  Frames(1);
  EXPECT_FALSE(w->Label3->Visible);
  EXPECT_FALSE(w->BtnReturn->Visible);
  // Drops the entry's own sound 1, leaving only the press's sound 2 for the check below.
  ClearRecords();
  ASSERT_TRUE(Press("BtnRetry"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain) << "whatever the energy";
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  sources_.roomId = LongId{};
}

TEST_F(PaPaGameOverTest, TheButtonsLeadOnByEnergy) {
  struct Case {
    const char* button;
    int energy;
    int stage;
    size_t alerts;
  } cases[] = {
      {"BtnReturn", 5, StageId::kPaPaSelectSong, 0},
      {"BtnRetry", 5, StageId::kPaPaLoading, 0},
      {"BtnRetry", 0, StageId::kPaPaMusicInfo, 1},
  };
  // With energy, Retry goes to the loading; without it, one notice is shown and the music info
  // opens instead.
  for (const Case& c : cases) {
    links.energy = c.energy;
    alerts.shown.clear();
    Lose(0.4f);
    // The buttons stay hidden until the fade begins, so it has to be run through before one can be
    // pressed.
    stage_->Update(2600);
    Frames(1);
    ClearRecords();
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.button << " " << c.energy;
    EXPECT_EQ(alerts.shown.size(), c.alerts) << c.button << " " << c.energy;
    EXPECT_EQ(Sounds(), std::vector<int>{2});
  }
}

}  // namespace

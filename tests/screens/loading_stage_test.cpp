// The loading stage with the bundle's songs: the ways out when there is
// nothing to load or no login, the play by mode after the 100 ms wait,
// the race's play-start answer and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/native_alert.h"
#include "data/song_catalogue.h"
#include "fakes/recording_presenter.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/core_bodies.h"
#include "screens/loading/loading_stage.h"
#include "screens/loading/loading_ui.h"
#include "support/screen_test.h"

namespace {

namespace StageId = GamePlay::StageId;

class LoadingStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    for (int id : {StageId::kGame, StageId::kSelectSong, StageId::kFloorStart, StageId::kMusicRace,
                   StageId::kShortFloorMode, StageId::kSurviveBegin, StageId::kMainPage})
      AddStage(id);
    stage_ = new GamePlay::LoadingStage(game.get());
    game->AddStage(stage_);
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    catalog->SetCurrentSongId(1);
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 0;
    SetConnected(true);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::MessageManager* mgr = GamePlay::MessageManager::GetInstance();
      mgr->m_bLoggedIn = false;
      mgr->CloseConnect(0);
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  // From the main page into the loading of a play of `mode`.
  void Load(int mode, bool loggedIn) {
    game->ChangeStage(StageId::kMainPage);
    game->playMode = mode;
    GamePlay::MessageManager::GetInstance()->m_bLoggedIn = loggedIn;
    alerts_.shown.clear();
    ClearRecords();
    game->ChangeStage(StageId::kLoading);
  }
  void Step(int ms) {
    if (game->currentStage) game->currentStage->Update(ms);
  }
  static MessageRecord PlayAnswer(int result) {
    PlayResponse a;
    a.result = static_cast<uint16_t>(result);
    a.playerValue = 77;
    return Message(108, a);
  }

  lbtest::RecordingPresenter alerts_;
  GamePlay::LoadingStage* stage_ = nullptr;
};

TEST_F(LoadingStageTest, NothingToLoadGoesBackAtOnce) {
  GamePlay::SongCatalog::GetInstance()->SetCurrentSongId(-1);
  Load(GamePlay::kPlayFloor, true);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorStart);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  // The tutorial mode outside the tutorial has nothing to play either.
  GamePlay::SongCatalog::GetInstance()->SetCurrentSongId(1);
  Load(GamePlay::kPlayTutorial, true);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
}

TEST_F(LoadingStageTest, ThePlayByModeAfterTheWait) {
  struct Case {
    int mode;
    bool loggedIn;
    int stageAfter;
    std::vector<int32_t> sent;
  };
  const Case cases[] = {
      {GamePlay::kPlayNovice, false, StageId::kGame, {}},
      {GamePlay::kPlayNormal, true, StageId::kGame, {}},
      {GamePlay::kPlayNormal, false, StageId::kSelectSong, {}},
      {GamePlay::kPlayFloor, false, StageId::kFloorStart, {}},
      {GamePlay::kPlayTrial, true, StageId::kGame, {}},
      {GamePlay::kPlayRace, true, StageId::kLoading, {107}},
  };
  // The loading screen while the song is made ready.
  Load(GamePlay::kPlayNormal, true);
  Frames(2);
  ASSERT_NE(stage_->GetWindow(), nullptr);
  EXPECT_TRUE(stage_->GetWindow()->Visible);
  SaveScreen("loading_stage");
  for (const Case& c : cases) {
    Load(c.mode, c.loggedIn);
    Step(16);
    if (c.mode != GamePlay::kPlayTrial) {
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << c.mode << " waits 100 ms";
      Step(90);
    }
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.mode;
    EXPECT_EQ(RequestIds(), c.sent) << c.mode;
    EXPECT_EQ(alerts_.shown.empty(), c.loggedIn || c.mode == GamePlay::kPlayNovice) << c.mode;
  }
  // The race (the last case) starts on its answer.
  Deliver(PlayAnswer(0));
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->playKey, 77);
}

TEST_F(LoadingStageTest, PlayAnswerRefusalsOnlyWhileLoading) {
  struct Case {
    int mode;
    int result;
    int stageAfter;
  };
  for (const Case& c : {Case{GamePlay::kPlayRace, 1175, StageId::kShortFloorMode},
                        Case{GamePlay::kPlayRace, 5059, StageId::kMusicRace},
                        Case{GamePlay::kPlaySurvival, 1234, StageId::kSurviveBegin},
                        Case{GamePlay::kPlayNormal, 1234, StageId::kSelectSong}}) {
    Load(c.mode, true);
    Deliver(PlayAnswer(c.result));
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.result;
    EXPECT_EQ(alerts_.shown.size(), 1u) << c.result;
  }
  // Another stage's answer is not the loading stage's.
  game->ChangeStage(StageId::kMainPage);
  alerts_.shown.clear();
  Deliver(PlayAnswer(1234));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_TRUE(alerts_.shown.empty());
}

}  // namespace

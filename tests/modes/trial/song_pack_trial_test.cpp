// The song-pack trial's clock: it ends the trial play just past 30 s, once,
// and a trial play left before then (another play mode, another stage)
// stops counting, so it cannot end a later screen.
#include "modes/trial/test_bag_song_manager.h"

#include <gtest/gtest.h>

#include "gameplay/play/play_context.h"
#include "support/screen_test.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::TestBagSongManager;

// Feeds hand-picked clock readings to the trial manager and checks which stage the game lands on.
// The manager comes from GetInstance and is shared by the tests, so SetUp and TearDown both call
// Init, and TearDown puts the normal play mode back. A test calls StartTrial and then Update: the
// first reading sets the base of the count, and later ones add their distance to playedMs.
class SongPackTrial : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kGame, StageId::kTestGameOver, StageId::kShopping, StageId::kSummarize}) AddStage(id);
    trial_->Init();
    game->ChangeStage(StageId::kGame);
    game->playMode = GamePlay::kPlayTrial;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      trial_->Init();
      game->playMode = GamePlay::kPlayNormal;
    }
    ScreenTest::TearDown();
  }
  TestBagSongManager* trial_ = TestBagSongManager::GetInstance();
};

TEST_F(SongPackTrial, EndsJustPastThirtySecondsAndCountsAgainFromZero) {
  trial_->StartTrial();
  trial_->Update(1000);
  // Counted from the 1000 of the first reading, 31000 makes 30000 ms played; 31001 below makes
  // 30001 and ends the trial.
  trial_->Update(31000);
  EXPECT_EQ(trial_->playedMs, 30000u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame) << "exactly 30 s is not past it";
  trial_->Update(31001);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kTestGameOver);
  EXPECT_FALSE(trial_->started);
  EXPECT_EQ(trial_->playedMs, 0u);

  game->ChangeStage(StageId::kGame);
  trial_->StartTrial();
  trial_->Update(50000);
  trial_->Update(60000);
  EXPECT_EQ(trial_->playedMs, 10000u) << "the next trial counts from 0";
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
}

TEST_F(SongPackTrial, APlayLeftEarlyNeverEndsALaterScreen) {
  const struct {
    const char* how;
    int stage;
    int playMode;
  } cases[] = {
      {"the song finished", StageId::kSummarize, GamePlay::kPlayTrial},
      {"the player went back to the shop", StageId::kShopping, GamePlay::kPlayTrial},
      {"another play mode", StageId::kGame, GamePlay::kPlayNormal},
  };
  for (const auto& c : cases) {
    game->ChangeStage(StageId::kGame);
    game->playMode = GamePlay::kPlayTrial;
    trial_->StartTrial();
    trial_->Update(1000);
    trial_->Update(11000);
    game->ChangeStage(c.stage);
    game->playMode = static_cast<GamePlay::PlayMode>(c.playMode);
    // This reading finds the wrong stage or mode, after 10000 ms played, and clears started.
    trial_->Update(12000);
    EXPECT_FALSE(trial_->started) << c.how;
    // Back in a trial-mode play without a new trial: nothing counts.
    game->ChangeStage(StageId::kGame);
    game->playMode = GamePlay::kPlayTrial;
    trial_->Update(13000);
    // 47 s on from the last reading: a clock still running would end the trial here.
    trial_->Update(60000);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame) << c.how;
  }
}

}  // namespace

// Tutorial play on the key-mode stage: the tips by the tutorial's clock,
// the demonstration's touches, the bundle's tutorial chart played whole by
// the demonstration through the ordinary judging, the short count-down
// after a pause, and the way back to the tutorial stage at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/sound/sound_manager.h"
#include "fakes/recording_game.h"
#include "game_stage_fixture.h"
#include "gameplay/autoplay.h"
#include "gameplay/game_board.h"

namespace {

using GamePlay::GameStage;
using T = GamePlay::ScriptedTouch;

// A heading fades in over the first 1000 ms and out over the last 1000. Tip 1 runs from 500 to
// 5500, so 1000 is 500 ms in and gives 0.5, and 4501 is 999 ms before the end and gives 0.999. At
// both bounds there is no tip.
TEST(LearnTips, EachTipStrictlyInsideItsTimesWithItsHeadingFadingInAndOut) {
  const struct {
    int32_t clock;
    int tip;
    float alpha;
  } cases[] = {
      {0, 0, 0},           {500, 0, 0},         {501, 1, 0.001f},     {1000, 1, 0.5f},   {1500, 1, 1.0f},
      {4500, 1, 1.0f},     {4501, 1, 0.999f},   {5000, 1, 0.5f},      {5499, 1, 0.001f}, {5500, 0, 0},
      {10000, 0, 0},       {16500, 0, 0},       {17000, 2, 0.5f},     {21499, 2, 0.001f}, {21500, 0, 0},
      {32001, 3, 0.001f},  {35000, 3, 1.0f},    {37000, 0, 0},        {40000, 0, 0},     {44500, 4, 0.5f},
      {45000, 0, 0},       {60000, 0, 0},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that a call leaving it unwritten fails, even where no tip is due and 0 is
    // expected.
    float alpha = -1;
    EXPECT_EQ(GameStage::LearnTipAt(c.clock, alpha), c.tip) << c.clock;
    EXPECT_NEAR(alpha, c.alpha, 1e-4f) << c.clock;
  }
}

// Script times are note time plus the 2200 ms of travel, with each lift a millisecond after its
// span: the tap at 1000 is pressed at 3200 and lifted at 3200 + 200 + 1 = 3401. A chain is one
// press, moved 21 ms into its slide and lifted at 4500 + 500 + 2200 + 1 = 7201. The last hold
// would stay down until 9201, but the next press at 8700 cuts it short.
TEST(Demonstration, OneFingerAtTheLanePointWithTheTutorialsTimings) {
  lbtest::LoadChartText(
      "lanes 4\nlength 20000\ntempo 0 120\n"
      "1000 0 tap\n2000 1 hold 500\n3000 3 slide -2\n"
      "chain\n  4000 0 hold 250\n  4250 0 slide +1\n  4500 1 hold 500\nend\n"
      // A press while the hold is still down lifts the finger first.
      "6000 2 hold 1000\n6500 3 tap\n");
  const auto script = GamePlay::BuildDemonstrationScript(*GamePlay::SongChart::GetInstance(), 4, 2200);
  // (at, phase, x): the lanes' left edges at the judging line + 106.
  const struct {
    int32_t at;
    int phase;
    short x;
  } want[] = {
      {3200, T::kDown, 134}, {3401, T::kUp, 134},                         // tap: 200 ms
      {4200, T::kDown, 366}, {4701, T::kUp, 366},                         // hold: its length
      {5200, T::kDown, 829}, {5221, T::kMove, 366}, {5301, T::kUp, 366},  // slide: 20, then 100 ms
      {6200, T::kDown, 134}, {6471, T::kMove, 366}, {7201, T::kUp, 366},  // chain: to its tail's end
      {8200, T::kDown, 598}, {8700, T::kUp, 598},  {8700, T::kDown, 829}, {8901, T::kUp, 829},
  };
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(script.size(), std::size(want));
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(script[i].at, want[i].at) << i;
    EXPECT_EQ(script[i].phase, want[i].phase) << i;
    EXPECT_EQ(script[i].x, want[i].x) << i;
    EXPECT_EQ(script[i].y, 558) << i;
    EXPECT_EQ(script[i].touchId, GamePlay::kDemonstrationTouch) << i;
  }
}

// The sound observer is a lambda without captures, so it reaches the list through this function.
// The list outlives a test and is cleared in SetUp.
std::vector<int>& Heard() {
  static std::vector<int> heard;
  return heard;
}

class TutorialPlay : public lbtest::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    game_.tutorialRunning = true;
    game_.playMode = GamePlay::kPlayTutorial;
    // Any speed but 1 will do; the first play test checks that the tutorial sets it to 1.
    game_.playSpeed = 3;
    learn_ = std::make_unique<lbtest::RecordingStage>(&game_, GamePlay::StageId::kLearn, log_);
    game_.AddStage(learn_.get());
    game_.AddStage(stage_.get());
    game_.currentStage = stage_.get();
    Heard().clear();
    SoundManager::SetPlayObserver([](int id) { Heard().push_back(id); });
  }
  void TearDown() override {
    SoundManager::SetPlayObserver(nullptr);
    game_.currentStage = nullptr;
    // The game's list holds plain pointers to stages owned by the fixture, so it is emptied before
    // they go.
    game_.stages.clear();
    GameStageTest::TearDown();
  }
  // A failed ASSERT leaves this helper only; the calling test carries on.
  void LoadTutorialChart() {
    GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
    chart->keyMode = 0;
    chart->mirror = false;
    ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/song/xinshoujiaoxue_4k_ez.imd"));
  }

  lbtest::CallLog log_;
  std::unique_ptr<lbtest::RecordingStage> learn_;
  std::vector<int>& sounds_ = Heard();
};

TEST_F(TutorialPlay, TheDemonstrationJudgesEveryNoteWithoutAMissThenTheTutorialStage) {
  LoadTutorialChart();
  std::vector<GamePlay::JudgementRecord> judged;
  stage_->SetJudgementObserver([&](const GamePlay::JudgementRecord& j) { judged.push_back(j); });
  Start();
  // Speed 1 whatever the player chose.
  EXPECT_EQ(stage_->travelTime, 2200.0f);
  EXPECT_EQ(game_.playSpeed, 1);
  const int32_t end = GamePlay::SongChart::GetInstance()->length + 2200;
  bool handSeen = false;
  // The stage should change by itself; the clock bound stops the loop one second late if it never
  // does.
  while (game_.GetCurrentStageId() == GameStage::kStageId && stage_->judgeClock < end + 1000) {
    stage_->Update(16);
    if (stage_->Hand() && stage_->Hand()->visible) handSeen = true;
  }
  EXPECT_EQ(game_.GetCurrentStageId(), GamePlay::StageId::kLearn);
  // The change comes in the first 16 ms frame that reaches the end, hence a window one frame wide.
  EXPECT_GE(stage_->judgeClock, end);
  EXPECT_LT(stage_->judgeClock, end + 16);
  EXPECT_EQ(sounds_.back(), SoundManager::kMenuMusic);
  EXPECT_TRUE(handSeen);
  const int32_t points = GamePlay::ScoreCalculator::GetInstance()->judgePoints;
  // With no judge points the comparison of hits below would pass on nothing.
  ASSERT_GT(points, 0);
  // Grade 5 is a miss and 0 to 4 are hits; a record with a negative grade counts as neither.
  const auto misses = std::count_if(judged.begin(), judged.end(), [](const auto& j) { return j.finalGrade == 5; });
  const auto hits =
      std::count_if(judged.begin(), judged.end(), [](const auto& j) { return j.finalGrade >= 0 && j.finalGrade < 5; });
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(hits, points);
  // The observer refers to the local list, so it is taken off before the list goes.
  stage_->SetJudgementObserver(nullptr);
}

// The tap is pressed at 3000 + 2200 = 5200. The hand is hidden 120 ms before and shown 96 ms
// before; it is still there at +104, while the finger stays down for 200 ms, and gone at +204.
TEST_F(TutorialPlay, TheHandComesBeforeThePressStaysWhileItIsDownAndGoesAfter) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n3000 2 tap\n");
  Start();
  GamePlay::GameBoard* hand = stage_->Hand();
  ASSERT_NE(hand, nullptr);
  RunTo(3000 + 2200 - 120, 4);
  EXPECT_FALSE(hand->visible);
  RunTo(3000 + 2200 - 96, 4);
  EXPECT_TRUE(hand->visible);
  RunTo(3000 + 2200 + 104, 4);
  EXPECT_TRUE(hand->visible);
  RunTo(3000 + 2200 + 204, 4);
  EXPECT_FALSE(hand->visible);
}

TEST_F(TutorialPlay, APauseCountsDownOneSecondThenTheMusicStartsAgain) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n5000 0 tap\n");
  Start();
  RunTo(4000);
  stage_->Pause(true, true);
  EXPECT_EQ(stage_->countDown, 1000.0f);
  stage_->Resume();
  // Cleared after Resume, so that the sounds checked below come from the frames alone.
  sounds_.clear();
  const int32_t clock = stage_->FrameClock();
  for (int i = 0; i < 62; ++i) stage_->Update(16);  // 992 ms
  EXPECT_EQ(stage_->FrameClock(), clock);
  EXPECT_TRUE(sounds_.empty());
  stage_->Update(16);  // the count-down ends, and the same frame starts the music
  EXPECT_TRUE(stage_->started);
  EXPECT_EQ(sounds_, std::vector<int>{SoundManager::kPlayMusic});
  // 63 frames make 1008 ms, but the 8 ms over the count-down are not added to the song clock; it
  // moves again with the next frame.
  EXPECT_EQ(stage_->FrameClock(), clock);
  stage_->Update(16);
  EXPECT_EQ(stage_->FrameClock(), clock + 16);
}

}  // namespace

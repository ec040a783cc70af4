// A judged hit flashes its own lane at the judging line; a miss flashes
// nothing. (What each grade's flash looks like: play_screen_test.cpp.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/stage_sprite.h"
#include "game_stage_fixture.h"
#include "gameplay/game_board.h"
#include "support/judge_harness.h"

namespace {

using H = lbtest::JudgeHarness;
constexpr int32_t C = 1450;

class HitFlash : public lbtest::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    harness_ = std::make_unique<H>(*stage_, screen_);
  }
  void TearDown() override {
    harness_.reset();
    GameStageTest::TearDown();
  }
  std::unique_ptr<H> harness_;
};

TEST_F(HitFlash, AHitFlashesItsOwnLaneAndAMissNone) {
  lbtest::LoadChartText("lanes 4\nlength 30000\ntempo 0 120\n3000 2 tap\n");
  const int32_t t = 3000 + C;
  // The touch's distance from the note's time and the grade it takes; no
  // touch: the note is missed.
  const struct {
    bool touched;
    int32_t dt;
    int grade;
  } cases[] = {{true, 0, 0}, {true, 50, 1}, {true, -75, 3}, {true, 150, 4}, {false, 0, 5}};
  for (const auto& c : cases) {
    harness_->judgements.clear();
    Start();
    std::vector<H::Touch> script;
    if (c.touched) script = {{t + c.dt, 1, H::kDown, 2}, {t + c.dt + 30, 1, H::kUp, 2}};
    harness_->Script(script);
    harness_->RunTo(c.touched ? t + c.dt + 17 : t + 400);
    ASSERT_EQ(harness_->judgements.size(), 1u) << c.dt;
    ASSERT_EQ(harness_->judgements[0].finalGrade, c.grade) << c.dt;
    const auto& flashes = stage_->HitFlashes();
    ASSERT_EQ(flashes.size(), 4u);
    for (size_t lane = 0; lane < flashes.size(); ++lane) {
      ASSERT_NE(flashes[lane]->clip, nullptr);
      EXPECT_EQ(flashes[lane]->clip->visible != 0, c.touched && lane == 2) << "lane " << lane << ", grade " << c.grade;
    }
    stage_->Leave();
  }
}

}  // namespace

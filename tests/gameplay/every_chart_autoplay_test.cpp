// Every key-mode chart the local server serves, hand-written or placed on
// its song's score, is playable whole: the autoplay's touches, fed through
// the touch screen frame by frame as in a play, take every judgement
// perfect and the chart's maximum score; on steady frames, and on uneven
// frames and stalls of up to 3 s with the autoplay asked by the stage for
// each span it judges, as the game's is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_stage_fixture.h"
#include "gameplay/autoplay.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"
#include "platform/clock.h"

namespace {

class EveryChart : public lbtest::GameStageTest {};

// Every served chart, sorted: "<res>/<res>_<lanes>k_<ez|nm|hd>.imd".
std::vector<std::string> ServedCharts() {
  std::vector<std::string> out;
  const std::filesystem::path root = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song";
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    if (e.path().extension() == ".imd") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(EveryChart, AutoplayScoresEveryServedChartsMaximum) {
  const std::vector<std::string> charts = ServedCharts();
  ASSERT_GE(charts.size(), 200u) << "nine charts for most of the songs";
  uint32_t now = 100000;
  lb::SetTimeSourceForTesting([&] { return now; });
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  size_t played = 0, judged = 0;
  for (const std::string& path : charts) {
    const size_t k = path.rfind("k_");
    ASSERT_NE(k, std::string::npos) << path;
    const int lanes = path[k - 1] - '0';
    chart->keyMode = lanes - 4;
    chart->mirror = false;
    ASSERT_TRUE(chart->Load(path)) << path;
    GamePlay::ScoreCalculator* calc = GamePlay::ScoreCalculator::GetInstance();
    calc->ComputeMaxScore(*chart);
    const int32_t most = calc->maxScore, points = calc->judgePoints;
    std::vector<GamePlay::JudgementRecord> seen;
    stage_->SetJudgementObserver([&](const GamePlay::JudgementRecord& j) { seen.push_back(j); });
    // Steady frames, then frames as a starved machine makes them.
    for (const bool uneven : {false, true}) {
      SCOPED_TRACE(uneven ? "uneven frames" : "steady frames");
      static constexpr int32_t kUneven[] = {16, 16, 300, 16, 613, 16, 16, 1600, 45, 450, 16, 3000, 250};
      seen.clear();
      Start();
      GamePlay::TouchFeeder feeder;
      feeder.SetScript(GamePlay::BuildAutoplayScript(*chart, lanes, static_cast<float>(kTravel)));
      // As the game's autoplay: asked by the stage for each span it judges.
      feeder.FeedInto(&screen_);
      if (uneven) stage_->SetTouchSource(&feeder);
      const int32_t end = chart->length + kTravel + 1000;
      for (size_t f = 0; stage_->FrameClock() < end && game_.GetCurrentStageId() != GamePlay::StageId::kSummarize; ++f) {
        const int32_t frame = uneven ? kUneven[f % std::size(kUneven)] : 16;
        now += static_cast<uint32_t>(frame);
        stage_->Update(frame);
        if (!uneven) feeder.Feed(stage_->FrameClock(), stage_->ClockMovedAt(), screen_);
      }
      int imperfect = 0;
      for (const auto& j : seen) imperfect += j.finalGrade != 0;
      EXPECT_EQ(imperfect, 0) << path;
      EXPECT_EQ(static_cast<int>(seen.size()), points) << path;
      EXPECT_GT(points, 0) << path;
      EXPECT_EQ(GamePlay::PlayResult::GetInstance()->score, most) << path;
      judged += seen.size();
      stage_->Leave();
    }
    stage_->SetJudgementObserver(nullptr);
    ++played;
  }
  std::printf("%zu charts played whole, %zu judgements, every one perfect\n", played, judged);
  chart->keyMode = 0;
  lb::SetTimeSourceForTesting(nullptr);
}

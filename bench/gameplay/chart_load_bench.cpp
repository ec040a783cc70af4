// Loading the dense six-lane chart, from its file and from memory, and the
// judge-point count the result and the score take over its notes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/chart/song_chart.h"

namespace {

const std::string kDense = std::string(LANEBEAT_BINARY_DIR) + "/bench_charts/bench_dense_6k_hd.imd";

GamePlay::SongChart* SixLaneChart() {
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = 2;
  chart->mirror = false;
  return chart;
}

void BM_LoadDenseChartFile(benchmark::State& state) {
  GamePlay::SongChart* chart = SixLaneChart();
  for (auto _ : state) {
    if (!chart->Load(kDense)) {
      state.SkipWithError("dense chart missing");
      return;
    }
    benchmark::DoNotOptimize(chart->GetNotes());
  }
  state.counters["notes"] = chart->GetNoteCount();
}
BENCHMARK(BM_LoadDenseChartFile);

void BM_LoadDenseChartMirrored(benchmark::State& state) {
  std::ifstream in(kDense, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GamePlay::SongChart* chart = SixLaneChart();
  chart->mirror = true;
  for (auto _ : state) {
    if (!chart->LoadFromMemory(bytes.data(), bytes.size())) {
      state.SkipWithError("dense chart missing");
      break;
    }
    benchmark::DoNotOptimize(chart->GetNotes());
  }
  chart->mirror = false;
}
BENCHMARK(BM_LoadDenseChartMirrored);

void BM_CountJudgePoints(benchmark::State& state) {
  GamePlay::SongChart* chart = SixLaneChart();
  if (!chart->Load(kDense)) {
    state.SkipWithError("dense chart missing");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(GamePlay::CountJudgePoints(*chart));
}
BENCHMARK(BM_CountJudgePoints);

}  // namespace

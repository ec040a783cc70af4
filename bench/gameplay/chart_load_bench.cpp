// Loading the dense six-lane chart, from its file and from memory, and the
// judge-point count the result and the score take over its notes.
//
// The note list of this chart (3,200 notes) is larger than glibc's mmap
// threshold, so with the allocator's defaults every load maps fresh pages
// and faults them in, and every reset unmaps them: the "Fresh" figures
// include that, as a single load in the game does. The "Warm" figures ask
// glibc to keep freed memory (no mmap, no trim), so they show the loader's
// own cost. Every figure includes building the note list and linking its
// chains; the file loads include opening and reading the file from the page
// cache.
#include <benchmark/benchmark.h>
#include <malloc.h>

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

// Once set, stays for the rest of the run: register warm benchmarks after
// the fresh ones.
void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void LoadDenseChartFile(benchmark::State& state) {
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

void BM_LoadDenseChartFileFresh(benchmark::State& state) { LoadDenseChartFile(state); }
BENCHMARK(BM_LoadDenseChartFileFresh);

void BM_LoadDenseChartFileWarm(benchmark::State& state) {
  KeepFreedMemory();
  LoadDenseChartFile(state);
}
BENCHMARK(BM_LoadDenseChartFileWarm);

// From memory, mirrored: the loader alone (warm).
void BM_LoadDenseChartMirrored(benchmark::State& state) {
  KeepFreedMemory();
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

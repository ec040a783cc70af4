// Loading every table of the bundle, as the game does at start-up and after
// a table update.
#include <benchmark/benchmark.h>

#include "data/table_reader.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

void BM_LoadBundleTables(benchmark::State& state) {
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  lb::SetLogMuted(true);  // tables the bundle does not ship report once each
  GamePlay::TableReader reader;
  for (auto _ : state) {
    for (int32_t i = 0; i < GamePlay::kTableCount; ++i) reader.LoadTable(i);
    benchmark::DoNotOptimize(reader.FindRow(GamePlay::kTableText, 1062));
  }
  lb::SetLogMuted(false);
}
BENCHMARK(BM_LoadBundleTables);

void BM_FindText(benchmark::State& state) {
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  GamePlay::TableReader reader;
  reader.LoadTable(GamePlay::kTableText);
  for (auto _ : state) benchmark::DoNotOptimize(reader.FindRow(GamePlay::kTableText, 1666));
}
BENCHMARK(BM_FindText);

}  // namespace

// Any bytes through the key-mode chart reader, mirrored and not, with each
// lane count; a loaded chart's lookups and links must stay inside it.
#include <cstddef>
#include <cstdint>

#include "gameplay/chart/song_chart.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lb::SetLogMuted(true);
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  for (int pass = 0; pass < 2; ++pass) {
    chart->mirror = pass == 1;
    chart->keyMode = size > 0 ? data[size - 1] % 3 : 0;
    if (!chart->LoadFromMemory(data, size, "fuzz")) continue;
    const auto* notes = chart->GetNotes();
    if (!notes) continue;
    volatile int64_t sink = int64_t{chart->GetEndTime()} + GamePlay::CountJudgePoints(*chart);
    for (const GamePlay::ChartNote& n : *notes) {
      if (n.lane >= chart->GetLaneCount()) __builtin_trap();
      if (n.next) sink = sink + n.next->time;
      if (n.prev) sink = sink + n.prev->time;
      sink = sink + chart->GetSixteenthLength(n.time) + chart->IsNearTempoChange(n.time);
    }
  }
  chart->mirror = false;
  chart->Reset();
  return 0;
}

// Any bytes through the PaPa chart reader, as they are (an ".mde" file)
// and as the XML document inside one; then every note through its frames:
// a hold's visible ranges stay inside its strips and every position stays
// a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/note_hold.h"
#include "platform/log.h"
#include "tools/chartpack/papa_text.h"

namespace {

void Play(GamePlay::PaPaGaming::SongData& song) {
  for (const auto& note : song.mNotes) {
    const int32_t ticks[] = {note->mShowNoteTick - 1, note->mShowNoteTick + 310, note->mTick, note->mTick + 1,
                             note->GetEndTick() - 1, note->GetEndTick() + 250};
    for (int32_t t : ticks) {
      note->Update(t);
      (void)note->JudgeStrict(t);
      auto* hold = dynamic_cast<GamePlay::NoteHoldBase*>(note.get());
      if (!hold) continue;
      (void)hold->GetJudgeIndex(t);
      const auto inside = [](const GamePlay::StripRange& r, size_t size) {
        return r.first >= 0 && r.count >= 0 && static_cast<size_t>(r.first) + static_cast<size_t>(r.count) <= size;
      };
      if (!inside(hold->tailRange, hold->tailStrip.size()) || !inside(hold->sideRange, hold->sideStrip.size()))
        __builtin_trap();
      if (!std::isfinite(hold->headPos.x) || !std::isfinite(hold->tailEndPos.y)) __builtin_trap();
    }
  }
  uint32_t state = 1;
  song.MarkRandomNotes(static_cast<int32_t>(song.mNotes.size() % 7) - 1, [&state](int32_t low, int32_t high) {
    state = state * 1103515245u + 12345u;
    return high > low ? low + static_cast<int32_t>(state % static_cast<uint32_t>(high - low)) : low;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lb::SetLogMuted(true);
  static GamePlay::PaPaGaming::SongData song;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (song.LoadFromMemory(bytes.data(), bytes.size(), "fuzz")) Play(song);
  const std::string mde = chartpack::EncodeBase64(bytes);
  if (song.LoadFromMemory(mde.data(), mde.size(), "fuzz")) Play(song);
  song.Reset();
  return 0;
}

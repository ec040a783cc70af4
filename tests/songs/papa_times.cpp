// The note times of a PaPa chart, apart from the key mode's chart headers
// (the two play modes name their note kinds alike).
#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/note_base.h"

std::vector<double> PaPaNoteTimes(const std::string& mde) {
  std::vector<double> times;
  GamePlay::PaPaGaming::SongData data;
  if (!data.Load(mde)) return times;
  for (const auto& n : data.mNotes) times.push_back(n->mTick);
  std::sort(times.begin(), times.end());
  return times;
}

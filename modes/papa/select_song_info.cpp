#include "modes/papa/select_song_info.h"

#include <algorithm>

#include "data/table_reader.h"

namespace GamePlay::PaPaGaming {

namespace {

// A stable merge sort that never reads outside the list, whatever the
// order says: rows with a negative key compare as neither before nor after
// anything, which the library sorts do not promise to survive.
void StableMergeSort(std::vector<PaPaSongItem>& items) {
  const size_t n = items.size();
  std::vector<PaPaSongItem> merged;
  merged.reserve(n);
  for (size_t width = 1; width < n; width *= 2) {
    merged.clear();
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid;
      while (i < mid && j < hi) merged.push_back(items[j] < items[i] ? items[j++] : items[i++]);
      while (i < mid) merged.push_back(items[i++]);
      while (j < hi) merged.push_back(items[j++]);
    }
    items.swap(merged);
  }
}

}  // namespace

bool PaPaSongItem::operator<(const PaPaSongItem& other) const {
  const int32_t ka = row->sortKey, kb = other.row->sortKey;
  if (ka > 0) return (kb > 0 && ka < kb) || kb == 0;
  if (ka < 0 || kb != 0) return false;
  if (row->id != other.row->id) return row->id > other.row->id;
  return row->difficulty < other.row->difficulty;
}

void PaPaSongItem::RaiseBestScore(int32_t score) {
  bestScore = std::max(bestScore, score);
  topScore = std::max(topScore, bestScore);
}

SelectSongInfo* SelectSongInfo::GetInstance() {
  static SelectSongInfo* instance = [] {
    auto* info = new SelectSongInfo();
    info->BuildSongList();
    return info;
  }();
  return instance;
}

void SelectSongInfo::BuildSongList() {
  songList.clear();
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return;
  const int32_t count = tables->Count<PapaSongRow>();
  songList.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i)
    if (const PapaSongRow* row = tables->Row<PapaSongRow>(i)) songList.emplace_back(row);
  StableMergeSort(songList);
}

PaPaSongItem* SelectSongInfo::FindItem(int32_t id, int32_t chartDifficulty) {
  if (id < 1) return nullptr;
  for (PaPaSongItem& item : songList)
    if (item.row->id == id && item.row->difficulty == chartDifficulty) return &item;
  return nullptr;
}

const PapaSongRow* SelectSongInfo::FindSongRow(int32_t id, int32_t difficultyOfRow) const {
  const TableReader* tables = TableReader::GetInstance();
  if (id < 1 || !tables) return nullptr;
  // A song's difficulties share its key: the rows are walked, not looked up.
  const int32_t rows = tables->Count<PapaSongRow>();
  for (int32_t i = 0; i < rows; ++i) {
    const PapaSongRow* row = tables->Row<PapaSongRow>(i);
    if (row && row->id == id && row->difficulty == difficultyOfRow) return row;
  }
  return nullptr;
}

void SelectSongInfo::AppendDifficultySuffix(std::string& text) const {
  switch (difficulty) {
    case 1: text += "_Papa_Easy"; break;
    case 2: text += "_Papa_Normal"; break;
    case 3: text += "_Papa_Hard"; break;
    default: break;
  }
}

}  // namespace GamePlay::PaPaGaming

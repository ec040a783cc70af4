/*
 * Keeps the sorted list of PaPa songs and answers what the selected song is called, who sings it
 * and how hard it is. The list is built from the song table on first use and holds pointers into
 * that table. The selection getters branch on `source`: key-mode answers come from the song
 * catalogue and the chart settings, others from the selection's own id and difficulty through
 * FindSongRow. Nothing is cached in between, so a change of `source` shows in the next answer.
 */
#include "modes/papa/select_song_info.h"

#include <algorithm>
#include <utility>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_start.h"
#include "platform/utf8.h"

namespace GamePlay::PaPaGaming {

namespace {

// A stable merge sort that never reads outside the list, whatever the
// order says: rows with a negative key compare as neither before nor after
// anything, which the library sorts do not promise to survive.
void StableMergeSort(std::vector<PaPaSongItem>& items) {
  const size_t n = items.size();
  std::vector<PaPaSongItem> merged;
  merged.reserve(n);
  // Sorted runs of `width` rows are merged in pairs and the width doubles: 5 rows take passes of
  // width 1, 2 and 4. In the pass of width 2 the fifth row has no partner run, so mid and hi both
  // become 5 and it is copied as it is. On a tie the left row goes first, which keeps table order.
  for (size_t width = 1; width < n; width *= 2) {
    merged.clear();
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid;
      while (i < mid && j < hi) merged.push_back(items[j] < items[i] ? items[j++] : items[i++]);
      while (i < mid) merged.push_back(items[i++]);
      while (j < hi) merged.push_back(items[j++]);
    }
    // After the swap `merged` holds the former pass; the next pass clears it and reuses its
    // memory.
    items.swap(merged);
  }
}

}  // namespace

bool PaPaSongItem::operator<(const PaPaSongItem& other) const {
  const int32_t ka = row->sortKey, kb = other.row->sortKey;
  // Key 3 goes before 8 and before 0. Keys 3 and -1 give false both ways, so a merge that compares
  // them takes the left one first.
  if (ka > 0) return (kb > 0 && ka < kb) || kb == 0;
  if (ka < 0 || kb != 0) return false;
  // Both keys are 0 from here on.
  if (row->id != other.row->id) return row->id > other.row->id;
  return row->difficulty < other.row->difficulty;
}

void PaPaSongItem::RaiseBestScore(int32_t score) {
  // An unreported best score is -1, so a first score of 0 already raises it. With a top score of
  // 900, a score of 700 lifts the best score and leaves the top at 900.
  bestScore = std::max(bestScore, score);
  topScore = std::max(topScore, bestScore);
}

SelectSongInfo* SelectSongInfo::GetInstance() {
  static SelectSongInfo* instance = [] {
    auto* info = new SelectSongInfo();
    // Built through the pointer: GetInstance would enter this initialiser again while it still
    // runs.
    info->BuildSongList();
    return info;
  }();
  return instance;
}

void SelectSongInfo::BuildSongList() {
  // Emptied before the reader is tested, so without tables the list is empty rather than stale.
  songList.clear();
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return;
  const int32_t count = tables->Count<PapaSongRow>();
  // A negative count cast to size_t would ask for an enormous reserve.
  songList.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i)
    if (const PapaSongRow* row = tables->Row<PapaSongRow>(i)) songList.emplace_back(row);
  StableMergeSort(songList);
}

const PaPaSongItem* SelectSongInfo::FindItem(int32_t id, int32_t chartDifficulty) const {
  if (id < 1) return nullptr;
  // The order is by sort key, not by id, so the lookup has to walk the list.
  for (const PaPaSongItem& item : songList)
    if (item.row && item.row->id == id && item.row->difficulty == chartDifficulty) return &item;
  return nullptr;
}

PaPaSongItem* SelectSongInfo::FindItem(int32_t id, int32_t chartDifficulty) {
  // Casting const away is sound here: this overload runs on a non-const object, whose items may be
  // changed.
  return const_cast<PaPaSongItem*>(std::as_const(*this).FindItem(id, chartDifficulty));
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

// The selected song, in either source

namespace {

const SongRecord* CatalogueSong() {
  const SongCatalog* catalog = SongCatalog::GetInstance();
  return catalog ? catalog->FindSong(ChosenSongId()) : nullptr;
}

std::string TableText(int32_t id) {
  const GameConfig* config = GameConfig::GetInstance();
  return config ? config->GetTableText(id) : std::string();
}

// The word of difficulty 1, 2 or 3; empty for any other.
std::string DifficultyWord(int32_t difficulty) {
  static constexpr int32_t kWords[] = {TextId::kSongDifficultyEasy, TextId::kSongDifficultyNormal,
                                      TextId::kSongDifficultyHard};
  // The range is tested before the index is formed; difficulty 1 reads slot 0.
  return difficulty >= 1 && difficulty <= 3 ? TableText(kWords[difficulty - 1]) : std::string();
}

// Bytes of the UTF-8 sequence that `lead` starts. A byte that starts none
// (a stray continuation byte, 0xF8 and above) stands alone, so the walk
// moves on by one and never stalls.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 1;
}

}  // namespace

std::string SelectSongInfo::ShortName(const std::string& name) {
  size_t kept = 0;
  while (kept < name.size()) {
    // A sequence cut short by the end of the name ends there.
    const size_t next = std::min(kept + SequenceLength(static_cast<unsigned char>(name[kept])), name.size());
    // `kept` stays on a character boundary. Five 3-byte characters reach 12, the next step would
    // be 15, so four are kept and the dots follow, uncounted. A name of exactly 12 bytes returns
    // whole.
    if (next > kShortNameBytes) return name.substr(0, kept) + "...";
    kept = next;
  }
  return name;
}

int32_t SelectSongInfo::GetSongId() const {
  if (source != kSourceKeyMode) return songId;
  const SongRecord* song = CatalogueSong();
  return song ? song->songId : 0;
}

int32_t SelectSongInfo::GetDifficulty() const {
  if (source != kSourceKeyMode) return difficulty;
  const SongChart* chart = SongChart::GetInstance();
  // The chart counts key mode and level from 0, while the PaPa difficulty counts from 1, hence the
  // + 1.
  return chart->keyMode * 5 + chart->difficulty + 1;
}

std::string SelectSongInfo::GetSongName() const {
  if (source == kSourceKeyMode) {
    const SongRecord* song = CatalogueSong();
    return song ? song->name : std::string();
  }
  const PapaSongRow* row = GetSelectedSongRow();
  return row ? row->name.str() : std::string();
}

std::string SelectSongInfo::GetShortSongName() const { return ShortName(GetSongName()); }

std::wstring SelectSongInfo::GetSongNameW() const {
  if (source == kSourceKeyMode) {
    const SongRecord* song = CatalogueSong();
    return song ? song->wideName : std::wstring();
  }
  const PapaSongRow* row = GetSelectedSongRow();
  // Table texts are UTF-8 and are converted on each call; the catalogue already holds a wide name.
  return row ? Utf8ToWString(row->name.view()) : std::wstring();
}

std::wstring SelectSongInfo::GetSingerNameW() const {
  if (source == kSourceKeyMode) {
    const SongRecord* song = CatalogueSong();
    return song ? song->artist : std::wstring();
  }
  const PapaSongRow* row = GetSelectedSongRow();
  return row ? Utf8ToWString(row->singer.view()) : std::wstring();
}

std::string SelectSongInfo::GetSongResName() const {
  if (source == kSourceKeyMode) {
    const SongRecord* song = CatalogueSong();
    return song ? song->resName : std::string();
  }
  const PapaSongRow* row = GetSelectedSongRow();
  return row ? row->resName.str() : std::string();
}

std::string SelectSongInfo::GetDifficultyText() const {
  if (source != kSourceKeyMode) return DifficultyWord(difficulty);
  const SongChart* chart = SongChart::GetInstance();
  std::string text;
  if (chart->keyMode >= 0 && chart->keyMode <= 2) text = std::to_string(chart->keyMode + 4) + TableText(TextId::kSongKeys);
  // The chart's level is shifted by one to fit DifficultyWord, so level 0 gives the easy word.
  return text + DifficultyWord(chart->difficulty + 1);
}

const wchar_t* ResultDifficultyWord(int32_t difficulty) {
  // Fixed literals, not table texts: they do not follow the game's language, and the pointer stays
  // valid for the whole run.
  switch (difficulty) {
    case 1: return L"EASY";
    case 2: return L"NORMAL";
    case 3: return L"HARD";
    default: return L"";
  }
}

}  // namespace GamePlay::PaPaGaming

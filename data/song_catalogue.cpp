/*
 * Holds the song records, answers lookups and availability questions about them, and builds the
 * lists the selection screens show. Load turns table rows into records, carries the screens'
 * bindings over by song id, rebuilds the slot table and then lets the host apply its hidden songs
 * again. The display lists hold raw pointers into mainList_, so a kind 1 load empties them before
 * the records go. Availability follows from the hidden flags, the unlocked mark and the limit
 * period, and asking for it can end an expired period.
 */
#include "data/song_catalogue.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "data/res_table.h"
#include "data/table_layout.h"
#include "data/table_reader.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"

namespace GamePlay {
namespace {

// The host and the three sources are null until installed, and each use checks for that. They are
// not members, so they can be set before the catalogue exists, and ResetForTesting leaves them in
// place.
SongCatalogHost* gHost = nullptr;
SongCatalog::ChartSelectionSource gSelection = nullptr;
SongCatalog::HiddenSongFileQuery gHiddenFile = nullptr;
SongCatalog::LevelCostSource gLevelCost = nullptr;

SongRecord RecordFromRow(const uint8_t* row) {
  SongRecord r;
  ReadRow(*GetTableLayout(kTableSong), row, &r);
  // Derived from the name, so it must follow ReadRow.
  r.wideName = Utf8ToWString(r.name);
  return r;
}

// Carries the state that does not come from the table. The limit period is not copied: after a
// successful load the host's ApplyHiddenSongs sets the stored limit times again.
void CopyBindings(SongRecord& to, const SongRecord& from) {
  to.unlocked = from.unlocked;
  to.rowId1 = from.rowId1;
  to.rowId2 = from.rowId2;
  to.uiValue = from.uiValue;
  to.listItem = from.listItem;
  to.listControl = from.listControl;
}

}  // namespace

SongCatalog* SongCatalog::GetInstance() {
  // The initialiser runs once, on the first call, and also registers the loader with the table
  // reader. The instance is never deleted.
  static SongCatalog* instance = [] {
    TableReader::SetSongTableLoader(&SongCatalog::LoadFromTableReader);
    return new SongCatalog();
  }();
  return instance;
}

void SongCatalog::SetHost(SongCatalogHost* host) { gHost = host; }
void SongCatalog::SetChartSelectionSource(ChartSelectionSource source) { gSelection = source; }
void SongCatalog::SetHiddenSongFileQuery(HiddenSongFileQuery query) { gHiddenFile = query; }
void SongCatalog::SetLevelCostSource(LevelCostSource source) { gLevelCost = source; }

bool SongCatalog::LoadFromTableReader(const std::string& path, int kind) { return GetInstance()->Load(path, kind); }

int32_t SongCatalog::LoadSongTable(const std::string& path, std::vector<uint8_t>& rows, int32_t& count) {
  return ResTableReadRows(path.c_str(), kRowSize, &rows, &count);
}

bool SongCatalog::Load(const std::string& path, int kind) {
  std::vector<std::unique_ptr<SongRecord>>& rebuilt = kind == 1 ? mainList_ : secondList_;
  std::map<int32_t, SongRecord> saved;
  // Full copies, because the records themselves are destroyed before the new rows are read. When a
  // song id repeats, the last record's bindings are kept.
  for (const auto& r : rebuilt) saved[r->songId] = *r;
  if (kind == 1) {
    // Every reference into the main list dies with it.
    displayList_.clear();
    floorDisplayList_.clear();
  }
  // The old records go before the file is read, so a failed read leaves this list empty rather
  // than stale.
  rebuilt.clear();

  std::vector<uint8_t> rows;
  int32_t count = 0;
  int32_t rc = LoadSongTable(path, rows, count);
  if (rc != 0) {
    const char* list = kind == 1 ? "main" : "second";
    // The second list's table is not shipped nor served: no file is no list.
    if (!lb::IsRegularFile(path))
      LB_LOG("SongCatalog::Load no %s: the %s song list is empty", path.c_str(), list);
    else
      LB_LOG("SongCatalog::Load %s could not be read (%d): the %s song list is empty", path.c_str(), rc, list);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Widened before multiplying, so the row offset is computed as size_t and not as a 32-bit int.
    SongRecord r = RecordFromRow(rows.data() + static_cast<size_t>(i) * kRowSize);
    auto it = saved.find(r.songId);
    if (it != saved.end()) CopyBindings(r, it->second);
    // The copy must be made before the move below empties r. The two records are separate objects:
    // a later change to the one in the main list does not show in the second list.
    if (kind != 1) secondList_.push_back(std::make_unique<SongRecord>(r));
    mainList_.push_back(std::make_unique<SongRecord>(std::move(r)));
  }
  RebuildSlotTable();
  if (gHost) gHost->ApplyHiddenSongs(*this);
  return true;
}

// Puts each code from 1 to 4 that some song uses at position code - 1 and leaves the rest 0. Songs
// with codes 3, 1 and 3 give {1, 0, 3, 0, 0}, so GetSongIndex(3) is 2. The fifth entry stays 0.
void SongCatalog::RebuildSlotTable() {
  slotTable_.assign(5, 0);
  for (const auto& r : mainList_) {
    int32_t v = r->slotCode;
    if (v >= 1 && v <= 4 && slotTable_[v - 1] == 0) slotTable_[v - 1] = v;
  }
}

int32_t SongCatalog::GetSongIndex(int32_t code) const {
  for (size_t i = 0; i < slotTable_.size(); ++i)
    if (slotTable_[i] == code) return static_cast<int32_t>(i);
  return -1;
}

SongRecord* SongCatalog::GetSong(int32_t i) const {
  return i >= 0 && static_cast<size_t>(i) < mainList_.size() ? mainList_[i].get() : nullptr;
}

// Scans in list order, so the first record wins when an id repeats. The pointer is good until the
// next kind 1 load.
SongRecord* SongCatalog::FindSong(int32_t songId) const {
  for (const auto& r : mainList_)
    if (r->songId == songId) return r.get();
  return nullptr;
}

SongRecord* SongCatalog::FindSongByName(const std::string& resName) const {
  for (const auto& r : mainList_)
    if (r->resName == resName) return r.get();
  return nullptr;
}

// BuildFilteredList sets both ids to 0 on every record, so a nonzero id is found only if it was
// set after the last build.
SongRecord* SongCatalog::FindSongByAltId(int32_t id) const {
  for (const auto& r : mainList_)
    if (r->rowId1 == id || r->rowId2 == id) return r.get();
  return nullptr;
}

SongRecord* SongCatalog::FindSongByControl(const void* control) const {
  if (!control) return nullptr;  // unbound records must not match
  for (const auto& r : mainList_)
    if (r->listControl == control) return r.get();
  return nullptr;
}

// A song with no hidden flag is available at once; a hidden one needs the grant or a running limit
// period.
bool SongCatalog::IsSongAvailable(SongRecord* record) {
  if (!record) return false;
  if (record->IsHidden() && !record->unlocked) return IsLimitTimeActive(record);
  return true;
}

bool SongCatalog::IsLimitTimeActive(SongRecord* record) {
  if (!record || record->limitSeconds < 1) return false;
  // Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967000 and
  // a present time of 704 give 1000 ms.
  uint32_t elapsed = GetTimeMs() - record->limitStart;
  // In 64 bits: a limit of 50 days or more would wrap as uint32 milliseconds.
  if (elapsed < uint64_t{record->limitSeconds} * 1000u) return true;
  // An expired period is erased, so later calls stop at the limitSeconds test above. With a limit
  // of 60, 59999 ms still counts as running and 60000 does not.
  record->limitSeconds = 0;
  record->limitStart = 0;
  return false;
}

bool SongCatalog::IsLimitTimeActiveById(int32_t songId) { return IsLimitTimeActive(FindSong(songId)); }

bool SongCatalog::IsSongTagged(int32_t songId) const {
  const SongRecord* r = FindSong(songId);
  return r && r->IsHidden() && r->unlocked && gHiddenFile && gHiddenFile(songId);
}

bool SongCatalog::IsSongActive(int32_t songId) const {
  const SongRecord* r = FindSong(songId);
  return r && r->code1 != 0;
}

bool SongRecord::IsFreeWindowRunning() const {
  long long from = 0, until = 0;
  if (!lb::ParseDateUtc8(text1.c_str(), &from) || !lb::ParseDateUtc8(text2.c_str(), &until)) return false;
  const int64_t now = lb::WallClockSeconds();
  // The start second belongs to the window, the end second does not.
  return from <= now && until > now;
}

// Looks at the grant alone: a hidden song in a running limit period still counts as inactive.
bool SongCatalog::IsSongInactive(int32_t songId) const {
  const SongRecord* r = FindSong(songId);
  return r && r->IsHidden() && !r->unlocked;
}

// Starts a period at the present time, or clears it when seconds is 0 or negative. Songs that are
// not hidden or already granted are left alone, since they are available without one.
void SongCatalog::SetLimitTime(int32_t songId, int32_t seconds) {
  SongRecord* r = FindSong(songId);
  if (!r || !r->IsHidden() || r->unlocked) return;
  if (seconds > 0) {
    r->limitSeconds = static_cast<uint32_t>(seconds);
    r->limitStart = GetTimeMs();
  } else {
    r->limitSeconds = 0;
    r->limitStart = 0;
  }
}

// Grants the song for good: with unlocked set, IsSongAvailable is true and SetLimitTime no longer
// touches it. The limit period is dropped as no longer needed.
void SongCatalog::HideSong(int32_t songId) {
  SongRecord* r = FindSong(songId);
  if (!r) return;
  r->unlocked = true;
  r->limitSeconds = 0;
  r->limitStart = 0;
}

// Takes back grants as well as limit periods.
void SongCatalog::ClearLimitStates() {
  for (const auto& r : mainList_) {
    r->unlocked = false;
    r->limitSeconds = 0;
    r->limitStart = 0;
  }
}

// Without a source this gives 0 and 0, which is valid. The range check keeps callers inside levels
// and the nine chart values; on false they return their own fallback.
bool SongCatalog::SelectedChart(int32_t& keyMode, int32_t& difficulty) const {
  keyMode = 0;
  difficulty = 0;
  if (gSelection) gSelection(keyMode, difficulty);
  return keyMode >= 0 && keyMode <= 2 && difficulty >= 0 && difficulty <= 2;
}

int32_t SongCatalog::GetSongLevel(const SongRecord* record) const {
  int32_t m = 0, d = 0;
  if (!record || !SelectedChart(m, d)) return 2;
  return record->levels[m][d];
}

int32_t SongCatalog::GetSongLevelByKey(const SongRecord* record, int32_t key) const {
  if (!record || key < 1 || key > 15) return 2;
  // Keys run in groups of five per key mode: key 8 gives mode 1, difficulty 2, while key 9 gives
  // difficulty 3, which has no rating and returns 2.
  int32_t m = (key - 1) / 5;
  int32_t d = (key - 1) % 5;
  if (d > 2) return 2;
  return record->levels[m][d];
}

int32_t SongCatalog::GetSongArtists(const SongRecord* r) const {
  int32_t m = 0, d = 0;
  if (!r || !SelectedChart(m, d)) return 0;
  // Three values per key mode: mode 1 with difficulty 2 wants item 5, the sixth in the
  // comma-separated text.
  size_t want = static_cast<size_t>(m * 3 + d);
  size_t start = 0;
  for (size_t item = 0;; ++item) {
    size_t comma = r->chartValues.find(',', start);
    // For the last item comma is npos, and the oversized length makes substr run to the end of the
    // text.
    if (item == want) return std::atoi(r->chartValues.substr(start, comma - start).c_str());
    if (comma == std::string::npos) return 0;
    start = comma + 1;
  }
}

void SongCatalog::GetLevelCost(const SongRecord* record, int32_t& cost, int32_t& kind) const {
  cost = 0;
  kind = 0;
  if (gLevelCost && record) gLevelCost(record, cost, kind);
}

void SongCatalog::GetSongCost(const SongRecord* record, int32_t& price, int32_t& kind, int32_t& second) const {
  price = record ? record->price : 0;
  kind = record ? record->costKind : 0;
  second = record ? record->secondPrice : 0;
}

// Returns displayList_ itself, so the next build changes what an earlier caller sees. Kind 1
// follows the order of the host's marked list, the other kinds that of the main list. Values
// without a case, such as 0, give every available song.
const std::vector<SongRecord*>& SongCatalog::BuildFilteredList(int32_t filterKind) {
  displayList_.clear();
  for (const auto& r : mainList_) r->rowId1 = r->rowId2 = 0;
  if (filterKind == 1) {
    MarkedSongList marked;
    if (gHost && gHost->GetSongRecords(marked) && marked.count && marked.ids) {
      // The stored count is capped at the capacity, so the loop never reads past the array.
      uint16_t n = *marked.count < marked.capacity ? *marked.count : marked.capacity;
      for (uint16_t i = 0; i < n; ++i) {
        SongRecord* r = FindSong(marked.ids[i]);
        if (r && IsSongAvailable(r)) displayList_.push_back(r);
      }
    }
    return displayList_;
  }
  for (const auto& owned : mainList_) {
    SongRecord* r = owned.get();
    bool pass;
    switch (filterKind) {
      // Kinds 2 to 4 ask for the grant or period directly, as their flag already makes the song
      // hidden. Note the pairing: kind 3 reads hidden3 and kind 4 reads hidden2.
      case 2: pass = r->hidden1 && (r->unlocked || IsLimitTimeActive(r)); break;
      case 3: pass = r->hidden3 && (r->unlocked || IsLimitTimeActive(r)); break;
      case 4: pass = r->hidden2 && (r->unlocked || IsLimitTimeActive(r)); break;
      case 6: pass = r->code3 == 10 && IsSongAvailable(r); break;
      case 7: pass = r->code3 == 11 && IsSongAvailable(r); break;
      case 8: pass = r->mark2 && IsSongAvailable(r); break;
      case 9: pass = r->code3 == 1 && IsSongAvailable(r); break;
      case 10: pass = r->code2 == 3 && IsSongAvailable(r); break;
      case 11: pass = r->code3 == 6 && IsSongAvailable(r); break;
      default: pass = IsSongAvailable(r); break;
    }
    if (pass) displayList_.push_back(r);
  }
  return displayList_;
}

namespace {
// Collects the flagged songs not yet granted, those with mark1 first. Two passes keep list order
// within each group: A unmarked, B and C marked gives B, C, A.
template <class Flag>
void BuildFloorList(const std::vector<std::unique_ptr<SongRecord>>& main, std::vector<SongRecord*>& out, Flag flag) {
  out.clear();
  for (bool marked : {true, false})
    for (const auto& r : main)
      if (flag(*r) && !r->unlocked && r->mark1 == marked) out.push_back(r.get());
}
}  // namespace

const std::vector<SongRecord*>& SongCatalog::BuildFloorSongList() {
  BuildFloorList(mainList_, floorDisplayList_, [](const SongRecord& r) { return r.hidden1; });
  return floorDisplayList_;
}

// Fills the same list as BuildFloorSongList, so each call replaces the other's result.
const std::vector<SongRecord*>& SongCatalog::BuildFloorSongListAlt() {
  BuildFloorList(mainList_, floorDisplayList_, [](const SongRecord& r) { return r.hidden3; });
  return floorDisplayList_;
}

void SongCatalog::ClearListControls() {
  for (const auto& r : mainList_) r->listItem = nullptr;
}

bool SongCatalog::HasRecord(int32_t songId) const {
  MarkedSongList marked;
  if (!gHost || !gHost->GetSongRecords(marked) || !marked.count || !marked.ids) return false;
  uint16_t n = *marked.count < marked.capacity ? *marked.count : marked.capacity;
  for (uint16_t i = 0; i < n; ++i)
    if (marked.ids[i] == songId) return true;
  return false;
}

// Edits the host's own array in place. Adding a song already there, removing an absent one, or an
// add other than 0 or 1 changes nothing.
void SongCatalog::SetSongRecordFlag(int32_t songId, int32_t add) {
  MarkedSongList marked;
  if (!gHost || !gHost->GetSongRecords(marked) || !marked.count || !marked.ids) return;
  uint16_t n = *marked.count < marked.capacity ? *marked.count : marked.capacity;
  int pos = -1;
  for (uint16_t i = 0; i < n && pos < 0; ++i)
    if (marked.ids[i] == songId) pos = i;
  if (add == 1 && pos < 0) {
    // The list has the room of the stored answer; a full list takes no more.
    if (n >= marked.capacity) {
      LB_LOG("SongCatalog::SetSongRecordFlag...list full, song %d not added", songId);
      return;
    }
    marked.ids[n] = static_cast<uint16_t>(songId);
    *marked.count = static_cast<uint16_t>(n + 1);
  } else if (add == 0 && pos >= 0) {
    // Closes the gap and keeps the order: removing 7 from {5, 7, 9} leaves 5, 9 and a count of 2.
    for (uint16_t i = static_cast<uint16_t>(pos); i + 1 < n; ++i) marked.ids[i] = marked.ids[i + 1];
    *marked.count = static_cast<uint16_t>(n - 1);
  }
}

void SongCatalog::ResetForTesting() {
  // The pointer lists go first, so they never point at destroyed records.
  displayList_.clear();
  floorDisplayList_.clear();
  mainList_.clear();
  secondList_.clear();
  slotTable_.clear();
}

}  // namespace GamePlay

// The player's song records: which copy is in use, the lookups, the lock
// rule, the updates, the orderings and the lists the login and song
// answers bring.
//
// [SECTION] the copy in use and lookups
// [SECTION] updates
// [SECTION] the answers that bring records
#include <algorithm>
#include <iterator>

#include "core/game_services.h"
#include "core/session.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "net/connection_reports.h"
#include "net/message_manager.h"
#include "net/received_value.h"
#include "net/request_sources.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

GameServices& Services() { return Session::CurrentServices(); }

// Numbers a chart by key mode and difficulty, five places per mode, plus one: key mode 1 with
// difficulty 2 gives 1 * 5 + 2 + 1 = 8. The number serves both as a chart's modeKey and as its bit
// in boughtMask.
int ModeKeyOf(int difficulty) { return GetRequestSources().ChartKeyMode() * 5 + difficulty + 1; }

// Highest play count first; records with equal counts keep their order.
void SortByPlayCount(SongRecordList& list) {
  std::stable_sort(list.songs.begin(), list.songs.end(),
                   [](const SongRecordInfo& a, const SongRecordInfo& b) { return a.playCount > b.playCount; });
}

}  // namespace

// [SECTION] the copy in use and lookups

bool MessageManager::UseKeptSongs() { return Services().GetVersionNumber() >= kSongDataVersion; }

// Picks the kept song data or the login answer by the version number, with no fall back from one
// to the other. Null means that copy has not arrived. The pointer lasts no longer than the stored
// answer behind it.
SongRecordList* MessageManager::GetSongRecordBase() {
  if (UseKeptSongs()) return keptSongs_ ? &keptSongs_->songRecords : nullptr;
  LoginResponse* login = loginAnswer_.Body<LoginResponse>();
  return login ? &login->player.songRecords : nullptr;
}

SongIdList* MessageManager::GetMarkedSongIds() {
  if (UseKeptSongs()) return keptSongs_ ? &keptSongs_->markedSongs : nullptr;
  LoginResponse* login = loginAnswer_.Body<LoginResponse>();
  return login ? &login->player.markedSongs : nullptr;
}

SongRecordInfo* MessageManager::FindSong(int songId) {
  SongRecordList* list = GetSongRecordBase();
  if (!list) return nullptr;
  for (SongRecordInfo& s : list->songs)
    if (s.songId == songId) return &s;
  return nullptr;
}

ChartRecordInfo* MessageManager::FindChart(SongRecordInfo& song, int modeKey) {
  const uint8_t count = std::min<uint8_t>(song.chartCount, kMaxChartRecords);
  for (uint8_t i = 0; i < count; ++i)
    if (song.charts[i].modeKey == modeKey) return &song.charts[i];
  return nullptr;
}

// Every record of the song is looked in: the first chart that matches.
ChartRecordInfo* MessageManager::FindSongEntry(int songId, int difficulty) {
  SongRecordList* list = GetSongRecordBase();
  if (!list) return nullptr;
  const int modeKey = ModeKeyOf(difficulty);
  for (SongRecordInfo& s : list->songs) {
    if (s.songId != songId) continue;
    // A record of the song without this chart does not end the search; FindSong followed by
    // FindChart would stop at the first record.
    if (ChartRecordInfo* c = FindChart(s, modeKey)) return c;
  }
  return nullptr;
}

ChartRecordInfo* MessageManager::FindSongRecord(int songId) {
  return FindSongEntry(songId, GetRequestSources().ChartDifficulty());
}

bool MessageManager::IsSongLevelBought(int songId, int difficulty) {
  const SongRecordInfo* s = FindSong(songId);
  const int bit = ModeKeyOf(difficulty);
  // The range is tested before the shift, since shifting by 32 or more is undefined. Key mode 0
  // with difficulty 1 tests bit 2, the value 4 in the mask.
  return s && bit >= 0 && bit < 32 && (s->boughtMask >> bit & 1u) != 0;
}

// Decides the lock from the chart one difficulty lower. Songs the catalogue does not know, songs
// without a lock tag and bought charts are open, and so are difficulties other than 1 and 2.
bool MessageManager::IsSongLevelLocked(int songId, int difficulty) {
  const SongRecord* song = SongCatalog::GetInstance()->FindSong(songId);
  if (!song || !song->HasLockTag() || IsSongLevelBought(songId, difficulty)) return false;
  const GameInfo& info = GameConfig::GetInstance()->info;
  int32_t needed = 0;
  if (difficulty == 1) needed = info.LockEasyToNormal;
  else if (difficulty == 2) needed = info.LockNormalToHard;
  else return false;
  const ChartRecordInfo* below = FindSongEntry(songId, difficulty - 1);
  // No record of the lower chart counts as not passed. With a needed grade of 3, a stored 2 keeps
  // the chart locked and a stored 3 opens it.
  return !below || below->grade < needed;
}

// Reads the login answer even when the other lookups use the kept song data; without a login the
// result is false.
bool MessageManager::IsSongBought(int songId) {
  const LoginResponse* login = loginAnswer_.Body<LoginResponse>();
  if (!login) return false;
  const SongIdList& bought = login->player.boughtSongs;
  const uint16_t count = std::min<uint16_t>(bought.songCount, static_cast<uint16_t>(std::size(bought.songIds)));
  return std::find(bought.songIds, bought.songIds + count, songId) != bought.songIds + count;
}

bool MessageManager::HasOwnedSongLevel(int songId, int level) {
  return std::any_of(m_ownedLevels.begin(), m_ownedLevels.end(),
                     [&](const SongLevelInfo& l) { return l.songId == songId && l.level == level; });
}

bool MessageManager::IsModeUnlocked() {
  const LoginResponse* login = loginAnswer_.Body<LoginResponse>();
  return login && login->flag10 != 0;
}

// The mark lives in the stored login answer, so it lasts until SetLoginResponse replaces that
// answer.
void MessageManager::SetModeUnlocked() {
  if (LoginResponse* login = loginAnswer_.Body<LoginResponse>()) login->flag10 = 1;
}

// Null means a position outside 0 to 4 or an empty slot. The entry belongs to the stored song list
// answer, so do not hold the pointer across SetSongListResponse.
const SongListEntry* MessageManager::GetSongListSlot(int position) const {
  return position >= 0 && position < 5 ? songListSlots_[position] : nullptr;
}

// [SECTION] updates

// An append past a list's room is ignored with a log line.
SongRecordInfo* MessageManager::AppendSong(SongRecordList& list, int songId, int playCount) {
  if (list.songs.size() >= kMaxSongRecords) {
    LB_LOG("MessageManager: song records full, song %d not added", songId);
    return nullptr;
  }
  SongRecordInfo& s = list.songs.emplace_back();
  s.songId = static_cast<uint16_t>(songId);
  s.playCount = static_cast<uint16_t>(playCount);
  // The count must follow the size, because UpdateTotals cuts the list back to songCount and would
  // drop a record not counted here.
  list.songCount = static_cast<uint16_t>(list.songs.size());
  return &s;
}

ChartRecordInfo* MessageManager::AppendChart(SongRecordInfo& song, int modeKey) {
  if (song.chartCount >= kMaxChartRecords) {
    LB_LOG("MessageManager: charts of song %d full, chart %d not added", song.songId, modeKey);
    return nullptr;
  }
  // Takes the slot at the old count, then counts it. Grade and score are left for the caller to
  // fill.
  ChartRecordInfo& c = song.charts[song.chartCount++];
  c.modeKey = static_cast<uint8_t>(modeKey);
  c.flag = 0;
  return &c;
}

void MessageManager::UpdateSongRecord(int songId, int score, int grade) {
  SongRecordList* list = GetSongRecordBase();
  if (!list) return;
  SongRecordInfo* song = FindSong(songId);
  if (!song) song = AppendSong(*list, songId, 1);
  ChartRecordInfo* c = song ? AppendChart(*song, ModeKeyOf(GetRequestSources().ChartDifficulty())) : nullptr;
  if (!c) return;
  c->grade = static_cast<uint8_t>(grade);
  c->score = static_cast<uint32_t>(score);
}

void MessageManager::MarkSongBought(int songId, int modeKey) {
  // boughtMask has bits for the keys 0 to 31; a key outside would make the shifts below undefined.
  if (modeKey < 0 || modeKey >= 32) return;
  SongRecordList* list = GetSongRecordBase();
  if (!list) return;
  if (SongRecordInfo* song = FindSong(songId)) {
    song->boughtMask |= 1u << modeKey;
    return;
  }
  SongRecordInfo* song = AppendSong(*list, songId, 0);
  if (!song || !AppendChart(*song, modeKey)) return;
  song->boughtMask = 1u << modeKey;
}

// The total goes up even when no records have arrived; UpdateTotals later counts it anew from the
// records.
void MessageManager::CountSongPlay(int songId) {
  ++totalPlayCount_;
  SongRecordList* list = GetSongRecordBase();
  if (!list) return;
  for (SongRecordInfo& s : list->songs)
    if (s.songId == songId) ++s.playCount;
}

void MessageManager::OnSongRecordUpdate(const ChartStateChangeNotify& update) {
  SongRecordList* list = GetSongRecordBase();
  if (!list) return;
  SongRecordInfo* song = FindSong(update.songId);
  if (!song) {
    song = AppendSong(*list, update.songId, 1);
    ChartRecordInfo* c = song ? AppendChart(*song, update.modeKey) : nullptr;
    if (!c) return;
    c->flag = update.flag;
    GetConnectionReports().ChartUnlocked(true);
    return;
  }
  ChartRecordInfo* c = FindChart(*song, update.modeKey);
  // An unchanged flag ends here, so a repeated notice makes no second report.
  if (c && c->flag == update.flag) return;
  if (!c) c = AppendChart(*song, update.modeKey);
  if (!c) return;
  c->flag = update.flag;
  GetConnectionReports().ChartUnlocked(false);
}

void MessageManager::AppendOwnedLevels(const std::vector<SongLevelInfo>& levels, size_t count) {
  count = std::min(count, levels.size());
  for (size_t i = 0; i < count; ++i) {
    if (m_ownedLevels.size() >= kMaxOwnedLevels) {
      LB_LOG("MessageManager: owned levels full, %zu pairs not added", count - i);
      return;
    }
    m_ownedLevels.push_back(levels[i]);
  }
}

void MessageManager::AddOwnedSongLevels(const OwnedSongLevelsNotify& levels) {
  AppendOwnedLevels(levels.levels, levels.levelCount);
}

// The records not in use keep no charts, so an appended record starts
// without any: the list holds exactly its counted records.
void MessageManager::UpdateTotals() {
  // While the kept copy is due but has not arrived, the old total stays; a missing login answer
  // sets it to 0 instead.
  if (UseKeptSongs() && !keptSongs_) return;
  SongRecordList* list = GetSongRecordBase();
  totalPlayCount_ = 0;
  if (!list) return;
  // The smaller of count and size wins: a count of 3 with 5 records leaves 3, and a count of 5
  // with 3 records is corrected to 3.
  list->songs.resize(std::min<size_t>(list->songCount, list->songs.size()));
  list->songCount = static_cast<uint16_t>(list->songs.size());
  for (const SongRecordInfo& s : list->songs) totalPlayCount_ += s.playCount;
}

// [SECTION] the answers that bring records

void MessageManager::SetLoginResponse(const MessageRecord& answer) {
  const LoginResponse* login = answer.Body<LoginResponse>();
  if (!login) return;
  // Stored first, because UpdateTotals and ApplyHiddenSongs read loginAnswer_ and not the
  // argument.
  loginAnswer_ = answer;
  UpdateTotals();
  ApplyHiddenSongs(*SongCatalog::GetInstance());
  SortByPlayCount(loginAnswer_.Body<LoginResponse>()->player.songRecords);
  versusValues_[0] = static_cast<int32_t>(ClampReceived("MessageManager::SetLoginResponse", "versus rank level",
                                                        login->versusValue1, 0, kHighestPvpRankLevel));
  versusValues_[1] = static_cast<int32_t>(login->versusValue2);
  // The login answer's versus values are the rank level and its points.
  SetPvpRank(versusValues_[0], versusValues_[1]);
}

void MessageManager::ApplyHiddenSongs(SongCatalog& catalog) {
  // Old limit states go first, so a song that the new answer no longer lists does not keep its
  // limit.
  catalog.ClearLimitStates();
  const LoginResponse* login = loginAnswer_.Body<LoginResponse>();
  if (!login) return;
  const HiddenSongsInfo& h = login->hiddenSongs;
  // The counts arrive with the answer, so each of the three is capped to its array before it
  // bounds a loop.
  const uint16_t limits = std::min<uint16_t>(h.limitCount, static_cast<uint16_t>(std::size(h.limitSongs)));
  for (uint16_t i = 0; i < limits; ++i)
    catalog.SetLimitTime(h.limitSongs[i].songId,
                         static_cast<int32_t>(ClampReceived("MessageManager::ApplyHiddenSongs", "limit seconds",
                                                            h.limitSongs[i].seconds, 0, INT32_MAX)));
  const uint16_t first = std::min<uint16_t>(h.hiddenCount, static_cast<uint16_t>(std::size(h.hiddenSongs)));
  for (uint16_t i = 0; i < first; ++i) catalog.HideSong(h.hiddenSongs[i]);
  const uint16_t second = std::min<uint16_t>(h.hiddenCount2, static_cast<uint16_t>(std::size(h.hiddenSongs2)));
  for (uint16_t i = 0; i < second; ++i) catalog.HideSong(h.hiddenSongs2[i]);
}

// Hands out pointers into the list of the copy in use, so writes through them change it. count is
// the live counter, capacity the array's length. ClearSongList may free that memory. When the
// result is false, out is untouched.
bool MessageManager::GetSongRecords(MarkedSongList& out) {
  SongIdList* marked = GetMarkedSongIds();
  if (!marked) return false;
  out.count = &marked->songCount;
  out.ids = marked->songIds;
  out.capacity = static_cast<uint16_t>(std::size(marked->songIds));
  return true;
}

// Only the first song data answer after ClearSongList is kept, and in
// place before the game hears of it.
void MessageManager::SetSongList(const MessageRecord& answer) {
  const FetchSongResponse* songs = answer.Body<FetchSongResponse>();
  if (!songs || keptSongs_) return;
  GameConfig::GetInstance()->CheckRtInfo();
  keptSongs_ = std::make_unique<FetchSongResponse>(*songs);
  AppendOwnedLevels(keptSongs_->levels, keptSongs_->levelCount);
  // Needs keptSongs_ in place to reach this copy. Where the copy is in use, this trims it to its
  // counted records, which has to precede the sort: an uncounted record could otherwise move into
  // the counted part.
  UpdateTotals();
  SortByPlayCount(keptSongs_->songRecords);
  GetConnectionReports().SongDataKept();
  Services().OnSongListChanged();
}

void MessageManager::SetSongListResponse(const MessageRecord& answer) {
  if (!answer.Body<FetchSongListResponse>()) return;
  songListAnswer_ = answer;
  std::fill(std::begin(songListSlots_), std::end(songListSlots_), nullptr);
  std::vector<SongListEntry>& entries = songListAnswer_.Body<FetchSongListResponse>()->entries;
  // The sort must end before the slots are filled, since they keep pointers into this vector and
  // sorting moves the entries.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SongListEntry& a, const SongListEntry& b) { return a.sortKey > b.sortKey; });
  SongCatalog* catalog = SongCatalog::GetInstance();
  for (const SongListEntry& e : entries) {
    const int32_t position = catalog->GetSongIndex(static_cast<int32_t>(e.songId));
    if (position >= 0 && position < 5) songListSlots_[position] = &e;
  }
}

// Makes room for the next song data answer, which SetSongList refuses while one is kept. Pointers
// into the kept copy are dead after this; the login answer is left alone.
void MessageManager::ClearSongList() {
  m_ownedLevels.clear();
  keptSongs_.reset();
}

}  // namespace GamePlay

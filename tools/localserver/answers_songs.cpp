// Songs: the song-data answer (167 -> 168) and the best scores that the
// result answers compare with. DATA/songs.txt says what a new player starts
// with (the songs owned, the difficulties bought); what a player earned or
// bought since (best scores and grades by chart, plays, songs granted for
// good or for days, difficulties bought) is the account's "songs" part,
// and the song-data answer is made from both.
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <string>

#include "net/protocol/core_bodies.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct SongData {
  std::vector<SongRecordInfo> songs;  // records a new player starts with (none shipped)
  std::vector<uint16_t> owned;        // songs a new player owns
  std::map<uint16_t, uint32_t> bought;  // chart keys a new player has bought, by song
  std::vector<uint16_t> marked;
  std::vector<SongLevelInfo> levels;
};

SongData& Songs() {
  static SongData data;
  return data;
}

bool gShortSong = false;

// Lines: "song <id> <playCount> [<modeKey>:<grade>:<score> ...]" (a record
// a new player starts with), "owned <id> ...", "bought <id> <modeKey> ...",
// "marked <id> ...", "level <songId> <level>". A list past the limit of the
// answer's description is refused rather than cut.
bool LoadSongs(const std::string& path, SongData& out, bool* missing) {
  const size_t maxSongs = proto::ListLimit(SongRecordList::Desc(), "songs");
  const size_t maxCharts = proto::ListLimit(SongRecordInfo::Desc(), "charts");
  const size_t maxMarked = proto::ListLimit(SongIdList::Desc(), "songIds");
  const size_t maxLevels = proto::ListLimit(FetchSongResponse::Desc(), "levels");
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "song") {
          SongRecordInfo r;
          if (!ReadNumber(s, r.songId) || !ReadNumber(s, r.playCount)) return Refuse(why, "song wants an id and a play count");
          if (out.songs.size() >= maxSongs) return Refuse(why, "more songs than the answer holds");
          std::string chart;
          while (s >> chart) {
            unsigned key = 0, grade = 0, score = 0;
            char end = 0;
            if (std::sscanf(chart.c_str(), "%u:%u:%u%c", &key, &grade, &score, &end) != 3 || key >= 32 || grade > 255)
              return Refuse(why, "a chart is <modeKey below 32>:<grade>:<score>");
            if (r.chartCount >= maxCharts) return Refuse(why, "more charts than a song holds");
            ChartRecordInfo& c = r.charts[r.chartCount++];
            c.modeKey = static_cast<uint8_t>(key);
            c.grade = static_cast<uint8_t>(grade);
            c.score = score;
          }
          out.songs.push_back(r);
          return true;
        }
        if (kind == "owned" || kind == "bought") {
          uint16_t id = 0;
          if (!ReadNumber(s, id) || id == 0) return Refuse(why, "owned and bought want a song id above 0");
          if (kind == "owned") {
            out.owned.push_back(id);
            for (std::string more; s >> more;) {
              std::istringstream one(more);
              if (!ReadNumber(one, id) || id == 0 || !one.eof()) return Refuse(why, "owned wants song ids above 0");
              out.owned.push_back(id);
            }
            return true;
          }
          uint32_t& mask = out.bought[id];
          for (std::string key; s >> key;) {
            std::istringstream one(key);
            unsigned k = 0;
            if (!ReadNumber(one, k) || !one.eof() || k < 1 || k > 15)
              return Refuse(why, "bought wants a song id and chart keys 1 to 15");
            mask |= 1u << k;
          }
          if (mask == 0) return Refuse(why, "bought wants a song id and chart keys 1 to 15");
          return true;
        }
        if (kind == "marked") {
          std::string token;
          while (s >> token) {
            std::istringstream one(token);
            uint16_t id = 0;
            if (!ReadNumber(one, id) || !one.eof()) return Refuse(why, "marked wants song ids");
            if (out.marked.size() >= maxMarked) return Refuse(why, "more marked songs than the answer holds");
            out.marked.push_back(id);
          }
          return true;
        }
        if (kind == "level") {
          SongLevelInfo l;
          if (!ReadNumber(s, l.songId) || !ReadNumber(s, l.level)) return Refuse(why, "level wants a song id and a level");
          if (out.levels.size() >= maxLevels) return Refuse(why, "more levels than the answer holds");
          out.levels.push_back(l);
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

// The song list answer ranks songs for the main page's slots. This server
// ranks none, but answers, so a game waiting on it goes on at once.
void AnswerFetchSongList(Context& ctx, const MessageRecord& req) {
  const FetchSongListRequest* q = req.Body<FetchSongListRequest>();
  MessageRecord a = AnswerTo(req, 106);
  FetchSongListResponse& r = a.SetBody<FetchSongListResponse>();
  r.flag = q ? q->flag : 0;
  Reply(ctx, a);
}

// The play that set a chart's best, as the rank detail shows it beside
// the best score: its grade and its counts (perfect, great, good, miss;
// this game judges no "good", so that one stays 0).
struct BestPlay {
  uint8_t grade = 0;
  std::array<uint16_t, 4> counts{};
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BestPlay, grade, counts)

// The account's songs: bests and grades by "<song>:<chart key>", plays by
// song, songs owned by id with the second they run out (0: for good), the
// chart keys bought by song (a bit per key).
struct OwnedSongs {
  std::map<std::string, uint32_t> best;
  std::map<std::string, uint8_t> grade;  // the best grade of any play
  std::map<std::string, uint32_t> bestAt;  // when the best was played, seconds since 1970
  // The play of each best. An account kept before plays were kept lacks
  // it: its best then shows the best grade and no counts.
  std::map<std::string, BestPlay> bestPlay;
  // The song information's marks earned: bit 0 a play without a miss, bit 1
  // a play graded SSS.
  std::map<std::string, uint8_t> marks;
  std::map<uint16_t, uint32_t> plays;
  std::map<uint16_t, int64_t> owned;
  std::map<uint16_t, uint32_t> bought;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnedSongs, best, grade, bestAt, marks, plays, owned, bought, bestPlay)

OwnedSongs& Account() {
  static const OwnedSongs fresh = [] {
    OwnedSongs o;
    for (uint16_t id : Songs().owned) o.owned[id] = 0;
    o.bought = Songs().bought;
    return o;
  }();
  return AccountPart("songs", fresh);
}

std::string ChartKey(uint16_t songId, uint8_t levelKey) {
  return std::to_string(songId) + ":" + std::to_string(levelKey);
}

ChartRecordInfo* FindChart(uint16_t songId, uint8_t levelKey) {
  for (SongRecordInfo& s : Songs().songs) {
    if (s.songId != songId) continue;
    for (uint8_t i = 0; i < s.chartCount; ++i)
      if (s.charts[i].modeKey == levelKey) return &s.charts[i];
  }
  return nullptr;
}

// The song records the answer carries: the file's start and the account's
// plays, bests, grades and bought charts, one record per song.
std::vector<SongRecordInfo> PlayerRecords() {
  std::map<uint16_t, SongRecordInfo> bySong;
  for (const SongRecordInfo& r : Songs().songs) bySong[r.songId] = r;
  const OwnedSongs& a = Account();
  auto record = [&](uint16_t id) -> SongRecordInfo& {
    SongRecordInfo& r = bySong[id];
    r.songId = id;
    return r;
  };
  for (const auto& [id, plays] : a.plays) {
    SongRecordInfo& r = record(id);
    r.playCount = static_cast<uint16_t>(std::min<uint32_t>(r.playCount + plays, 0xFFFF));
  }
  for (const auto& [id, mask] : a.bought) record(id).boughtMask |= mask;
  for (const auto& [key, score] : a.best) {
    unsigned song = 0, chart = 0;
    if (std::sscanf(key.c_str(), "%u:%u", &song, &chart) != 2 || song > 0xFFFF || chart >= 32) continue;
    SongRecordInfo& r = record(static_cast<uint16_t>(song));
    ChartRecordInfo* c = nullptr;
    for (uint8_t i = 0; i < r.chartCount; ++i)
      if (r.charts[i].modeKey == chart) c = &r.charts[i];
    if (c == nullptr) {
      if (r.chartCount >= std::size(r.charts)) continue;
      c = &r.charts[r.chartCount++];
      c->modeKey = static_cast<uint8_t>(chart);
    }
    c->score = std::max(c->score, score);
    auto grade = a.grade.find(key);
    if (grade != a.grade.end()) c->grade = std::max(c->grade, grade->second);
    auto at = a.bestAt.find(key);
    if (at != a.bestAt.end()) c->recordTime = at->second;
    if (auto play = a.bestPlay.find(key); play != a.bestPlay.end() && c->score == score) {
      c->count1 = play->second.counts[0];
      c->count2 = play->second.counts[1];
      c->count3 = play->second.counts[2];
      c->count4 = play->second.counts[3];
    }
    auto marks = a.marks.find(key);
    if (marks != a.marks.end()) c->flag |= marks->second;
  }
  std::vector<SongRecordInfo> out;
  for (auto& [id, r] : bySong) out.push_back(r);
  return out;
}

void AnswerFetchSongs(Context& ctx, const MessageRecord& req) {
  const SongData& songs = Songs();
  MessageRecord a = AnswerTo(req, 168);
  FetchSongResponse& r = a.SetBody<FetchSongResponse>();
  r.songRecords.songs = PlayerRecords();
  const size_t room = proto::ListLimit(SongRecordList::Desc(), "songs");
  if (r.songRecords.songs.size() > room) r.songRecords.songs.resize(room);
  r.songRecords.songCount = static_cast<uint16_t>(r.songRecords.songs.size());
  r.markedSongs.songCount = static_cast<uint16_t>(songs.marked.size());
  std::copy(songs.marked.begin(), songs.marked.end(), r.markedSongs.songIds);
  r.levelCount = static_cast<uint16_t>(songs.levels.size());
  r.levels = songs.levels;
  Reply(ctx, a);
}

}  // namespace

uint32_t BestScore(uint16_t songId, uint8_t levelKey) {
  const ChartRecordInfo* c = FindChart(songId, levelKey);
  const auto& best = Account().best;
  auto it = best.find(ChartKey(songId, levelKey));
  return std::max(c ? c->score : 0u, it == best.end() ? 0u : it->second);
}

uint8_t BestGrade(uint16_t songId, uint8_t levelKey) {
  const ChartRecordInfo* c = FindChart(songId, levelKey);
  const auto& grades = Account().grade;
  auto it = grades.find(ChartKey(songId, levelKey));
  return std::max<uint8_t>(c ? c->grade : 0, it == grades.end() ? 0 : it->second);
}

void RecordScore(uint16_t songId, uint8_t levelKey, const PlayFigures& play) {
  OwnedSongs& a = Account();
  uint32_t& plays = a.plays[songId];
  if (plays < 0xFFFF) ++plays;
  const std::string key = ChartKey(songId, levelKey);
  const uint32_t score = static_cast<uint32_t>(std::max(play.score, 0));
  const uint8_t grade = play.grade;
  const uint8_t marks = static_cast<uint8_t>((play.noMiss && score > 0 ? 1 : 0) | (grade == 7 ? 2 : 0));
  if (marks != 0) a.marks[key] |= marks;
  if (grade > BestGrade(songId, levelKey)) a.grade[key] = grade;
  if (score <= BestScore(songId, levelKey)) return;
  a.best[key] = score;
  a.bestAt[key] = static_cast<uint32_t>(std::time(nullptr));
  a.bestPlay[key] = BestPlay{grade, {play.perfect, play.great, 0, play.miss}};
}

ChartRecordInfo OwnBestRecord(uint16_t songId, uint8_t levelKey) {
  ChartRecordInfo r;
  r.modeKey = levelKey;
  const OwnedSongs& a = Account();
  const std::string key = ChartKey(songId, levelKey);
  auto best = a.best.find(key);
  const ChartRecordInfo* start = FindChart(songId, levelKey);
  if (best == a.best.end() || (start != nullptr && start->score >= best->second)) {
    // Never bettered here: the record a new player starts with, if any.
    if (start != nullptr) r = *start;
    r.modeKey = levelKey;
    return r;
  }
  r.score = best->second;
  auto at = a.bestAt.find(key);
  r.recordTime = at == a.bestAt.end() ? 0 : at->second;
  auto play = a.bestPlay.find(key);
  if (play == a.bestPlay.end()) {
    auto grade = a.grade.find(key);
    r.grade = grade == a.grade.end() ? 0 : grade->second;
    return r;
  }
  r.grade = play->second.grade;
  r.count1 = play->second.counts[0];
  r.count2 = play->second.counts[1];
  r.count3 = play->second.counts[2];
  r.count4 = play->second.counts[3];
  return r;
}

bool IsChartBought(uint16_t songId, uint8_t levelKey) {
  auto it = Account().bought.find(songId);
  return levelKey < 32 && it != Account().bought.end() && (it->second >> levelKey & 1u) != 0;
}

bool BuyChart(uint16_t songId, uint8_t levelKey) {
  if (levelKey < 1 || levelKey > 15) return false;
  Account().bought[songId] |= 1u << levelKey;
  return true;
}

void FillBoughtSongs(SongIdList& out) {
  out.songCount = 0;
  auto add = [&](uint16_t id) {
    if (out.songCount >= std::size(out.songIds) || std::count(out.songIds, out.songIds + out.songCount, id)) return;
    out.songIds[out.songCount++] = id;
  };
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const auto& [id, until] : Account().owned)
    if (until == 0 || until > now) add(id);
}

bool GrantSong(uint16_t songId, uint32_t days) {
  auto& owned = Account().owned;
  auto it = owned.find(songId);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  if (days == 0) {
    owned[songId] = 0;
  } else if (it == owned.end() || it->second != 0) {
    // Days add to what is left of an earlier grant; a song owned for good
    // stays so.
    const int64_t from = it == owned.end() ? now : std::max(it->second, now);
    owned[songId] = from + static_cast<int64_t>(days) * 86400;
  }
  return true;
}

SongTally OwnSongTally() {
  SongTally t;
  for (const SongRecordInfo& r : PlayerRecords())
    for (uint8_t i = 0; i < r.chartCount && i < std::size(r.charts); ++i) {
      const ChartRecordInfo& c = r.charts[i];
      if (c.score == 0 && c.grade == 0) continue;
      ++t.played;
      if (c.grade >= 7) ++t.sss;
      if ((c.flag & 1) != 0) ++t.noMiss;
      t.stars += StarsOfGrade(c.grade);
    }
  return t;
}

bool OwnsSongForGood(uint16_t songId) {
  auto it = Account().owned.find(songId);
  return it != Account().owned.end() && it->second == 0;
}

bool IsOwnedSongPrize(int64_t kind, int64_t id) {
  return (kind == 3 || kind == 8) && id >= 0 && id <= 0xFFFF && OwnsSongForGood(static_cast<uint16_t>(id));
}

void FillHiddenSongs(HiddenSongsInfo& out) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const auto& [id, until] : Account().owned) {
    const TableSong* song = FindTableSong(id);
    if (song == nullptr || !song->limited) continue;
    if (until == 0 && out.hiddenCount < std::size(out.hiddenSongs)) {
      out.hiddenSongs[out.hiddenCount++] = id;
    } else if (until > now && out.limitCount < std::size(out.limitSongs)) {
      out.limitSongs[out.limitCount++] =
          LimitTimeSongInfo{id, static_cast<uint32_t>(std::min<int64_t>(until - now, INT32_MAX))};
    }
  }
}

void ServeShortSong() { gShortSong = true; }
bool ServesShortSong() { return gShortSong; }

bool AddSongAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadSongs(dataDir + "/songs.txt", Songs(), &missing)) {
    if (!missing) return false;
    std::printf("localserver: the song list is empty\n");
  }
  if (gShortSong) {
    // Asked for by name: a data tree without it is a build that lacks it.
    if (!LoadSongs(dataDir + "/short_song/songs.txt", Songs(), nullptr)) return false;
    std::printf("localserver: the short song is served\n");
  }
  table.Add(105, &AnswerFetchSongList);
  table.Add(167, &AnswerFetchSongs);
  return true;
}

}  // namespace localserver

// Songs: the song-data answer, from the song list of DATA/songs.txt, and
// the best scores that the result answers compare with. What a player
// gained (best scores beaten, songs granted for good or for days) is the
// account's "songs" part, over the file's.
#include <algorithm>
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
  std::vector<SongRecordInfo> songs;
  std::vector<uint16_t> marked;
  std::vector<SongLevelInfo> levels;
};

SongData& Songs() {
  static SongData data;
  return data;
}

bool gShortSong = false;

// Lines: "song <id> <playCount> [<modeKey>:<grade>:<score> ...]",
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
            r.boughtMask |= 1u << key;
          }
          out.songs.push_back(r);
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

void AnswerFetchSongs(Context& ctx, const MessageRecord& req) {
  const SongData& songs = Songs();
  MessageRecord a = AnswerTo(req, 168);
  FetchSongResponse& r = a.SetBody<FetchSongResponse>();
  r.songRecords.songCount = static_cast<uint16_t>(songs.songs.size());
  r.songRecords.songs = songs.songs;
  r.markedSongs.songCount = static_cast<uint16_t>(songs.marked.size());
  std::copy(songs.marked.begin(), songs.marked.end(), r.markedSongs.songIds);
  r.levelCount = static_cast<uint16_t>(songs.levels.size());
  r.levels = songs.levels;
  Reply(ctx, a);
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

// The account's songs: bests by "<song>:<level key>", songs owned by id
// with the second they run out (0: for good).
struct OwnedSongs {
  std::map<std::string, uint32_t> best;
  std::map<uint16_t, int64_t> owned;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OwnedSongs, best, owned)

OwnedSongs& Account() { return AccountPart("songs", OwnedSongs{}); }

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

}  // namespace

uint32_t BestScore(uint16_t songId, uint8_t levelKey) {
  const ChartRecordInfo* c = FindChart(songId, levelKey);
  const auto& best = Account().best;
  auto it = best.find(ChartKey(songId, levelKey));
  return std::max(c ? c->score : 0u, it == best.end() ? 0u : it->second);
}

void RecordScore(uint16_t songId, uint8_t levelKey, uint32_t score) {
  if (FindChart(songId, levelKey) == nullptr || score <= BestScore(songId, levelKey)) return;
  Account().best[ChartKey(songId, levelKey)] = score;
}

void FillBoughtSongs(SongIdList& out) {
  out.songCount = 0;
  auto add = [&](uint16_t id) {
    if (out.songCount >= std::size(out.songIds) || std::count(out.songIds, out.songIds + out.songCount, id)) return;
    out.songIds[out.songCount++] = id;
  };
  for (const SongRecordInfo& s : Songs().songs)
    if (s.boughtMask != 0) add(s.songId);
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

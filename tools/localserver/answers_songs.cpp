// Songs: the song-data answer, from the song list of DATA/songs.txt, and
// the best scores that the result answers compare with.
#include <algorithm>
#include <cstdio>
#include <limits>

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
  return c ? c->score : 0;
}

void RecordScore(uint16_t songId, uint8_t levelKey, uint32_t score) {
  if (ChartRecordInfo* c = FindChart(songId, levelKey)) c->score = std::max(c->score, score);
}

void FillBoughtSongs(SongIdList& out) {
  out.songCount = 0;
  for (const SongRecordInfo& s : Songs().songs)
    if (s.boughtMask != 0 && out.songCount < std::size(out.songIds)) out.songIds[out.songCount++] = s.songId;
}

bool AddSongAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadSongs(dataDir + "/songs.txt", Songs(), &missing)) {
    if (!missing) return false;
    std::printf("localserver: the song list is empty\n");
  }
  table.Add(167, &AnswerFetchSongs);
  return true;
}

}  // namespace localserver

// Songs: the song-data answer, from the song list of DATA/songs.txt.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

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
// "marked <id> ...", "level <songId> <level>"; '#' starts a comment. Lists
// stop at the limits of the answer's description.
bool LoadSongs(const std::string& path, SongData& out) {
  std::ifstream in(path);
  if (!in) return false;
  const size_t maxSongs = proto::ListLimit(SongRecordList::Desc(), "songs");
  const size_t maxCharts = proto::ListLimit(SongRecordInfo::Desc(), "charts");
  const size_t maxMarked = proto::ListLimit(SongIdList::Desc(), "songIds");
  const size_t maxLevels = proto::ListLimit(FetchSongResponse::Desc(), "levels");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    if (!(s >> kind) || kind[0] == '#') continue;
    if (kind == "song" && out.songs.size() < maxSongs) {
      SongRecordInfo r;
      unsigned id = 0, plays = 0;
      s >> id >> plays;
      r.songId = static_cast<uint16_t>(id);
      r.playCount = static_cast<uint16_t>(plays);
      std::string chart;
      while (s >> chart && r.chartCount < maxCharts) {
        unsigned key = 0, grade = 0, score = 0;
        if (std::sscanf(chart.c_str(), "%u:%u:%u", &key, &grade, &score) != 3) continue;
        ChartRecordInfo& c = r.charts[r.chartCount++];
        c.modeKey = static_cast<uint8_t>(key);
        c.grade = static_cast<uint8_t>(grade);
        c.score = score;
        r.boughtMask |= key < 32 ? 1u << key : 0;
      }
      out.songs.push_back(r);
    } else if (kind == "marked") {
      unsigned id;
      while (s >> id && out.marked.size() < maxMarked) out.marked.push_back(static_cast<uint16_t>(id));
    } else if (kind == "level" && out.levels.size() < maxLevels) {
      unsigned id = 0, level = 0;
      s >> id >> level;
      out.levels.push_back(SongLevelInfo{static_cast<uint16_t>(id), static_cast<uint8_t>(level)});
    }
  }
  return true;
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
  Send(ctx.client, a);
}

}  // namespace

void AddSongAnswers(AnswerTable& table, const std::string& dataDir) {
  if (!LoadSongs(dataDir + "/songs.txt", Songs()))
    std::printf("localserver: no %s/songs.txt; the song list is empty\n", dataDir.c_str());
  table.Add(167, &AnswerFetchSongs);
}

}  // namespace localserver

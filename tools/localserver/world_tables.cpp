// What the game's own data tables say the world offers, read from their
// readable sources (DATA/tables/, copied from assets/tables/ at build time):
// the game information file's unlock prices, the score offers of table 27,
// the score exchanges of table 22,
// the song table's lock tags, the PaPa songs' resource names (table 17),
// the versus rooms of table 21, the player
// levels of table 15, the goals of the floor nodes, the map steps (table
// 33) and the guild songs (table 39), the floor rewards (table 0) and the
// system parameters (table 23). The server charges, grants and judges what
// the game shows, so both read the same rows.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tools/localserver/server.h"
#include "tools/tablepack/csv_cells.h"

namespace localserver {
namespace {

struct Tables {
  bool gameInfoRead = false;
  std::map<std::string, std::string> gameInfo;
  bool offersRead = false;
  std::map<int32_t, ScoreOffer> offers;
  std::map<int32_t, ScoreExchange> exchanges;
  bool songsRead = false;
  std::map<uint16_t, TableSong> songs;
  std::map<std::pair<uint32_t, uint8_t>, std::string> papaSongs;  // (id, difficulty) -> resource name
  bool roomsRead = false;
  std::map<int32_t, RoomRow> rooms;
  bool levelsRead = false;
  std::map<int64_t, int64_t> levels;  // level -> the experience completing it
  bool questsRead = false;
  std::map<int64_t, int64_t> questTargets;  // quest id -> target
  std::map<int32_t, Goal> nodeGoals;                      // floor node id -> its goal
  std::map<std::pair<int32_t, int32_t>, MapStep> steps;   // (map level, step) -> the step
  std::map<int32_t, TableGuildSong> guildSongs;           // guild song id -> its row
  std::map<int32_t, std::pair<int32_t, int32_t>> floorRewards;  // row id -> kind, amount
  std::map<int64_t, int64_t> parameters;  // system parameter id -> value (table 23)
};

Tables& T() {
  static Tables tables;
  return tables;
}

// A whole decimal number of the signed 64-bit range; false for anything
// else (an empty cell among them).
bool Number(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    const long long v = std::stoll(text, &used, 10);
    out = v;
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// A cell of a goal table: a whole number of the 32-bit range.
bool Cell32(const std::string& text, int32_t& out) {
  int64_t v = 0;
  if (!Number(text, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

// A chart's level key (1 to 15) of a key mode and a difficulty counted
// from 1, as the game's tables count them; 0 outside them.
uint8_t LevelKeyOf(int32_t keyMode, int32_t difficulty) {
  if (keyMode < 1 || keyMode > 3 || difficulty < 1 || difficulty > 3) return 0;
  return static_cast<uint8_t>((keyMode - 1) * 5 + difficulty);
}

// Rows of a table source by column name; false (with the file named) when
// it cannot be read or lacks a column. `row` answers false, with why, for
// a row it refuses: the whole table is then refused.
bool ReadCsv(const std::string& path, const std::vector<std::string>& columns,
             const std::function<bool(const std::vector<std::string>& cells, std::string& why)>& row, bool* missing) {
  std::ifstream in(path);
  *missing = !in;
  if (!in) return false;
  std::string line;
  std::vector<size_t> at;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (at.empty()) {
      for (const std::string& name : columns) {
        size_t i = 0;
        while (i < cells.size() && cells[i] != name) ++i;
        if (i == cells.size()) {
          std::printf("localserver: %s has no column \"%s\"\n", path.c_str(), name.c_str());
          return false;
        }
        at.push_back(i);
      }
      continue;
    }
    std::vector<std::string> picked;
    for (size_t i : at) picked.push_back(i < cells.size() ? cells[i] : std::string());
    std::string why;
    if (!row(picked, why)) {
      std::printf("localserver: %s:%d: %s\n", path.c_str(), number, why.c_str());
      return false;
    }
  }
  return true;
}

bool ReadGameInfo(const std::string& path, bool* missing) {
  std::ifstream in(path);
  *missing = !in;
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // Flat <Name>value</Name> elements: nothing here nests.
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    const std::string name = text.substr(at + 1, close - at - 1);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    const size_t end = text.find("</" + name + ">", close);
    if (end == std::string::npos || text.find('<', close) != end) continue;
    T().gameInfo[name] = text.substr(close + 1, end - close - 1);
  }
  return true;
}

// The tables whose goals the floor results are judged by and the floor
// rewards; a missing or unreadable one leaves its rows out (a floor
// without a goal row is passed by finishing it; a reward row without a
// table row gives nothing).
void LoadGoalTables(const std::string& dir) {
  Tables& t = T();
  bool missing = false;
  if (!ReadCsv(dir + "/vireo.floornode_client.csv", {"nodeId", "goalKind", "goalValue"},
               [&](const std::vector<std::string>& c, std::string& why) {
                 int32_t id = 0;
                 Goal g;
                 if (!Cell32(c[0], id) || !Cell32(c[1], g.kind) || !Cell32(c[2], g.value))
                   return Refuse(why, "a floor node's cells are 32-bit numbers");
                 t.nodeGoals[id] = g;
                 return true;
               },
               &missing)) {
    t.nodeGoals.clear();
    std::printf("localserver: no floor node goals in %s: floors are passed by finishing them\n", dir.c_str());
  }
  if (!ReadCsv(dir + "/vireo_Map_client.csv",
               {"level", "step", "floor", "goal kind", "goal value", "song", "difficulty", "key mode", "stars",
                "value"},
               [&](const std::vector<std::string>& c, std::string& why) {
                 int32_t v[10] = {};
                 for (size_t i = 0; i < 10; ++i)
                   if (!Cell32(c[i], v[i])) return Refuse(why, "a map step's cells are 32-bit numbers");
                 // The game reads the friend bonus as one byte.
                 if (v[8] < 0 || v[9] < 0 || v[9] > 0xff)
                   return Refuse(why, "a map step's stars are 0 or more and its friend bonus 0 to 255");
                 MapStep m;
                 m.floor = v[2];
                 m.goal = {v[3], v[4]};
                 m.songId = v[5] >= 0 && v[5] <= 0xffff ? static_cast<uint16_t>(v[5]) : 0;
                 m.levelKey = LevelKeyOf(v[7], v[6]);
                 m.stars = static_cast<uint32_t>(v[8]);
                 m.friendBonus = static_cast<uint32_t>(v[9]);
                 t.steps[{v[0], v[1]}] = m;
                 return true;
               },
               &missing)) {
    t.steps.clear();
    std::printf("localserver: no map steps (table 33) in %s: friends' floors have no goals\n", dir.c_str());
  }
  if (!ReadCsv(dir + "/vireo_guild_song_client.csv",
               {"guild song id", "song id", "difficulty", "key mode", "target kind", "target value"},
               [&](const std::vector<std::string>& c, std::string& why) {
                 int32_t v[6] = {};
                 for (size_t i = 0; i < 6; ++i)
                   if (!Cell32(c[i], v[i])) return Refuse(why, "a guild song's cells are 32-bit numbers");
                 TableGuildSong g;
                 g.songId = v[1] >= 0 && v[1] <= 0xffff ? static_cast<uint16_t>(v[1]) : 0;
                 g.levelKey = LevelKeyOf(v[3], v[2]);
                 g.goal = {v[4], v[5]};
                 t.guildSongs[v[0]] = g;
                 return true;
               },
               &missing)) {
    t.guildSongs.clear();
    std::printf("localserver: no guild songs (table 39) in %s: guild songs have no goals\n", dir.c_str());
  }
  if (!ReadCsv(dir + "/vireo.floorreward_client.csv", {"id", "kind", "amount"},
               [&](const std::vector<std::string>& c, std::string& why) {
                 int32_t id = 0, kind = 0, amount = 0;
                 if (!Cell32(c[0], id) || !Cell32(c[1], kind) || !Cell32(c[2], amount))
                   return Refuse(why, "a floor reward's cells are 32-bit numbers");
                 t.floorRewards[id] = {kind, amount};
                 return true;
               },
               &missing)) {
    t.floorRewards.clear();
    std::printf("localserver: no floor rewards (table 0) in %s: reward rows give nothing\n", dir.c_str());
  }
}

}  // namespace

bool LoadWorldTables(const std::string& dataDir) {
  Tables& t = T();
  const std::string dir = dataDir + "/tables";
  bool missing = false;
  t.gameInfoRead = ReadGameInfo(dir + "/GameInfo.xml", &missing);
  if (!t.gameInfoRead) std::printf("localserver: no game information file in %s: unlocks are refused\n", dir.c_str());
  t.offersRead = ReadCsv(
      dir + "/vireo.scorebuy_client.csv", {"id", "song id", "time value", "score amount", "cost type", "price"},
      [&](const std::vector<std::string>& c, std::string& why) {
        int64_t v[6] = {};
        for (size_t i = 0; i < 6; ++i)
          if (!Number(c[i], v[i]) || v[i] < std::numeric_limits<int32_t>::min() ||
              v[i] > std::numeric_limits<int32_t>::max())
            return Refuse(why, "a score offer's cells are 32-bit numbers");
        // Rows the game does not list (ids below 1) are not offers.
        if (v[0] < 1) return true;
        ScoreOffer o;
        o.id = static_cast<int32_t>(v[0]);
        o.songId = static_cast<int32_t>(v[1]);
        o.days = static_cast<int32_t>(v[2]);
        o.score = static_cast<int32_t>(v[3]);
        o.costType = static_cast<int32_t>(v[4]);
        o.price = static_cast<int32_t>(v[5]);
        t.offers[o.id] = o;
        return true;
      },
      &missing);
  if (!t.offersRead) {
    t.offers.clear();
    std::printf("localserver: no score offers (table 27) in %s: score offers are refused\n", dir.c_str());
  }
  if (!ReadCsv(
          dir + "/vireo_scoreexchange_client.csv", {"id", "kind", "reward id", "amount", "score cost"},
          [&](const std::vector<std::string>& c, std::string& why) {
            ScoreExchange e;
            if (!Cell32(c[0], e.id) || !Cell32(c[1], e.kind) || !Cell32(c[2], e.rewardId) || !Cell32(c[3], e.amount) ||
                !Cell32(c[4], e.cost))
              return Refuse(why, "a score exchange's cells are 32-bit numbers");
            // Rows the game does not list (ids below 1) are no exchanges.
            if (e.id >= 1) t.exchanges[e.id] = e;
            return true;
          },
          &missing)) {
    t.exchanges.clear();
    std::printf("localserver: no score exchanges (table 22) in %s: score exchanges are refused\n", dir.c_str());
  }
  // The song rows (12) and PaPa song rows (17) of a tables folder.
  auto readSongs = [&](const std::string& from, bool* fileMissing) {
    return ReadCsv(
        from + "/vireo_song_client.csv", {"songId", "extraText", "name", "resName", "hidden1", "hidden2", "hidden3"},
        [&](const std::vector<std::string>& c, std::string& why) {
          int64_t id = 0;
          if (!Number(c[0], id) || id < 0 || id > 0xffff) return Refuse(why, "a song id is 0 to 65535");
          TableSong s;
          s.id = static_cast<uint16_t>(id);
          s.lockTag = !c[1].empty();
          for (size_t i = 4; i < 7; ++i) s.limited = s.limited || (!c[i].empty() && c[i] != "0");
          s.name = c[2];
          // One path component: the chart files live under it.
          if (c[3].find('/') == std::string::npos && c[3] != ".." && c[3] != ".") s.resName = c[3];
          t.songs[s.id] = s;
          return true;
        },
        fileMissing);
  };
  auto readPaPaSongs = [&](const std::string& from, bool* fileMissing) {
    return ReadCsv(
        from + "/vireo_papasong_client.csv", {"id", "difficulty", "resName"},
        [&](const std::vector<std::string>& c, std::string& why) {
          int64_t id = 0, difficulty = 0;
          if (!Number(c[0], id) || id < 0 || id > 0xffffffffll || !Number(c[1], difficulty) || difficulty < 0 ||
              difficulty > 255)
            return Refuse(why, "a PaPa song row's id and difficulty are numbers");
          // One path component, as the game takes it: its chart package
          // lives under it.
          if (lb::IsSafeComponent(c[2]))
            t.papaSongs[{static_cast<uint32_t>(id), static_cast<uint8_t>(difficulty)}] = c[2];
          return true;
        },
        fileMissing);
  };
  t.songsRead = readSongs(dir, &missing);
  if (!t.songsRead) {
    t.songs.clear();
    std::printf("localserver: no song table in %s: song unlocks are refused\n", dir.c_str());
  }
  bool papaRead = readPaPaSongs(dir, &missing);
  // The short song's rows, as the table update served with it carries
  // them: its plays are scored and bounded by its chart like any song's.
  if (ServesShortSong()) {
    const std::string more = dir + "/short_song";
    bool moreMissing = false;
    if ((t.songsRead && !readSongs(more, &moreMissing)) || (papaRead && !readPaPaSongs(more, &moreMissing)))
      std::printf("localserver: no short song rows in %s: its plays are not bounded by its chart\n", more.c_str());
  }
  if (!papaRead) {
    t.papaSongs.clear();
    std::printf("localserver: no PaPa song table (17) in %s: PaPa plays are not bounded by their charts\n", dir.c_str());
  }
  t.roomsRead = ReadCsv(
      dir + "/vireo_room_client.csv", {"roomType", "songKind", "costKind", "cost", "stakeKind", "stake", "prize", "listed"},
      [&](const std::vector<std::string>& c, std::string& why) {
        int64_t v[8] = {};
        for (size_t i = 0; i < 8; ++i)
          if (!Number(c[i], v[i]) || v[i] < std::numeric_limits<int32_t>::min() ||
              v[i] > std::numeric_limits<int32_t>::max())
            return Refuse(why, "a room's cells are 32-bit numbers");
        RoomRow r;
        r.type = static_cast<int32_t>(v[0]);
        r.songKind = static_cast<int32_t>(v[1]);
        r.costKind = static_cast<int32_t>(v[2]);
        r.cost = static_cast<int32_t>(v[3]);
        r.stakeKind = static_cast<int32_t>(v[4]);
        r.stake = static_cast<int32_t>(v[5]);
        r.prize = static_cast<int32_t>(v[6]);
        r.listed = v[7] != 0;
        // An entry is given back in what it took when its match never comes
        // or ends in a draw: a cost the server cannot give back keeps the
        // room closed, as one the table lacks.
        if (r.cost < 0 || (r.cost > 0 && CostBalance(r.costKind) < 0)) {
          std::printf("localserver: versus room %d costs %d of kind %d, which cannot be given back: the room is "
                      "refused\n",
                      r.type, r.cost, r.costKind);
          return true;
        }
        t.rooms[r.type] = r;
        return true;
      },
      &missing);
  if (!t.roomsRead) {
    t.rooms.clear();
    std::printf("localserver: no versus rooms (table 21) in %s: versus entries are refused\n", dir.c_str());
  }
  // Every row is kept as it is: a level the table leaves out or gives no
  // positive threshold is refused where experience would cross it, so a
  // bad table never raises a level it cannot complete.
  t.levelsRead = ReadCsv(
      dir + "/vireo_level_client.csv", {"level", "f4"},
      [&](const std::vector<std::string>& c, std::string& why) {
        int64_t level = 0, needed = 0;
        if (!Number(c[0], level) || !Number(c[1], needed)) return Refuse(why, "a level row is two whole numbers");
        if (t.levels.count(level)) return Refuse(why, "a level listed twice");
        t.levels[level] = needed;
        return true;
      },
      &missing);
  if (!t.levelsRead) {
    t.levels.clear();
    std::printf("localserver: no player levels (table 15) in %s: no experience is added\n", dir.c_str());
  }
  t.questsRead = ReadCsv(
      dir + "/vireo_questconfig_client.csv", {"questId", "target"},
      [&](const std::vector<std::string>& c, std::string& why) {
        int64_t id = 0, target = 0;
        if (!Number(c[0], id) || !Number(c[1], target)) return Refuse(why, "a quest row's id and target are numbers");
        t.questTargets[id] = target;
        return true;
      },
      &missing);
  if (!t.questsRead) {
    t.questTargets.clear();
    std::printf("localserver: no quest table (19) in %s: quests are not checked against it\n", dir.c_str());
  }
  LoadGoalTables(dir);
  if (!ReadCsv(
          dir + "/vireo_SysParam_client.csv", {"id", "value"},
          [&](const std::vector<std::string>& c, std::string& why) {
            int64_t id = 0, value = 0;
            if (!Number(c[0], id) || !Number(c[1], value)) return Refuse(why, "a system parameter is two numbers");
            t.parameters[id] = value;
            return true;
          },
          &missing)) {
    t.parameters.clear();
    std::printf("localserver: no system parameters (table 23) in %s: guild matches bring no guild points\n",
                dir.c_str());
  }
  return true;
}

bool SystemParameter(int32_t id, int64_t& out) {
  auto it = T().parameters.find(id);
  if (it == T().parameters.end()) return false;
  out = it->second;
  return true;
}

bool GameInfoNumber(const std::string& name, int64_t& out) {
  auto it = T().gameInfo.find(name);
  return it != T().gameInfo.end() && Number(it->second, out);
}

const ScoreOffer* FindScoreOffer(int32_t id) {
  auto it = T().offers.find(id);
  return it == T().offers.end() ? nullptr : &it->second;
}

const ScoreExchange* FindScoreExchange(int32_t id) {
  auto it = T().exchanges.find(id);
  return it == T().exchanges.end() ? nullptr : &it->second;
}

const TableSong* FindTableSong(uint16_t id) {
  auto it = T().songs.find(id);
  return it == T().songs.end() ? nullptr : &it->second;
}

std::string PaPaSongResName(uint32_t id, uint8_t difficulty) {
  auto it = T().papaSongs.find({id, difficulty});
  return it == T().papaSongs.end() ? std::string() : it->second;
}

const RoomRow* FindRoomRow(int32_t type) {
  auto it = T().rooms.find(type);
  return it == T().rooms.end() ? nullptr : &it->second;
}

int32_t TopLevel() {
  const auto& levels = T().levels;
  return levels.empty() ? 0 : static_cast<int32_t>(std::clamp<int64_t>(levels.rbegin()->first, 0, INT32_MAX));
}

bool LevelThreshold(int32_t level, int64_t& needed, std::string& why) {
  const auto& levels = T().levels;
  if (levels.empty()) {
    why = "the level table is missing";
    return false;
  }
  if (level > levels.rbegin()->first) {
    why = "level " + std::to_string(level) + " is past the level table's last row (" +
          std::to_string(levels.rbegin()->first) + ")";
    return false;
  }
  auto it = levels.find(level);
  if (it == levels.end()) {
    why = "the level table has no row for level " + std::to_string(level);
    return false;
  }
  if (it->second <= 0) {
    why = "level " + std::to_string(level) + "'s threshold is " + std::to_string(it->second);
    return false;
  }
  needed = it->second;
  return true;
}

bool QuestTableRead() { return T().questsRead; }

bool FloorNodeGoal(int32_t nodeId, Goal& out) {
  auto it = T().nodeGoals.find(nodeId);
  if (it == T().nodeGoals.end()) return false;
  out = it->second;
  return true;
}

bool FindMapStep(uint32_t level, int32_t step, MapStep& out) {
  if (level > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
  auto it = T().steps.find({static_cast<int32_t>(level), step});
  if (it == T().steps.end()) return false;
  out = it->second;
  return true;
}

bool FindGuildSong(uint32_t id, TableGuildSong& out) {
  if (id > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
  auto it = T().guildSongs.find(static_cast<int32_t>(id));
  if (it == T().guildSongs.end()) return false;
  out = it->second;
  return true;
}

bool FloorRewardRow(int32_t id, int32_t& kind, int32_t& amount) {
  auto it = T().floorRewards.find(id);
  if (it == T().floorRewards.end()) return false;
  kind = it->second.first;
  amount = it->second.second;
  return true;
}

bool QuestTarget(uint32_t questId, int64_t& target) {
  auto it = T().questTargets.find(questId);
  if (it == T().questTargets.end()) return false;
  target = it->second;
  return true;
}

}  // namespace localserver

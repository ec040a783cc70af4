// Versus matches against a simulated opponent, from DATA/pvp.txt: the
// entry (434 -> 435), the opponent found (436, `match-wait` ms later, with
// a fresh room id and the room's song), the match result (437, after the
// player's play result of that room: the player's score as the server
// counted it and the opponent's by the outcome), the result list
// (440 -> 441) and the reward summary (445 -> 446).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/subs_418_450.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

enum Outcome : int32_t { kWin = 0, kLose = 1, kDraw = 2 };

struct Song {
  uint16_t songId = 0;
  uint8_t difficulty = 0;
};

struct Opponent {
  std::string openId = "rival_01", nickname = "Rival";
  uint32_t rankLevel = 1;
  uint16_t roleId = 0;
  uint16_t noble = 0;
};

struct ResultRow {
  uint32_t roomType = 0;
  uint32_t outcome = 0;
  uint8_t flag = 0;
  std::string nickname;
};

struct PvpData {
  int32_t matchWaitMs = 3000;
  Opponent opponent;
  std::map<uint32_t, Song> songs;  // by room type
  int32_t outcome = kWin;
  bool outcomeGiven = false;  // --pvp-outcome wins over the file's line
  bool noOpponent = false;
  std::vector<ResultRow> results;
  uint8_t reward[2] = {1, 0};
  uint32_t rewardValues[4] = {0, 0, 0, 0};
  uint32_t nextRoom = 1;
};

PvpData& Data() {
  static PvpData data;
  return data;
}

bool ReadOutcome(std::istream& in, int32_t& out) {
  std::string word;
  if (!(in >> word)) return false;
  if (word == "win") out = kWin;
  else if (word == "lose") out = kLose;
  else if (word == "draw") out = kDraw;
  else return false;
  return true;
}

template <size_t N>
bool Fits(const std::string& text, const char (&)[N]) {
  return text.size() < N;
}

bool LoadPvp(const std::string& path, PvpData& out, bool* missing) {
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "match-wait") {
          if (!ReadNumber(s, out.matchWaitMs) || out.matchWaitMs > 600000)
            return Refuse(why, "match-wait wants milliseconds up to 600000");
          return true;
        }
        if (kind == "opponent") {
          Opponent o;
          if (!(s >> o.openId >> o.nickname) || !ReadNumber(s, o.rankLevel) || !ReadNumber(s, o.roleId) ||
              !ReadNumber(s, o.noble))
            return Refuse(why, "opponent wants an open id, a nickname, a rank level, a role id and a noble level");
          PvpMatchPlayerInfo probe;
          if (!Fits(o.openId, probe.openId) || !Fits(o.nickname, probe.nickName))
            return Refuse(why, "opponent open id or nickname too long");
          out.opponent = o;
          return true;
        }
        if (kind == "song") {
          uint32_t room = 0;
          Song song;
          if (!ReadNumber(s, room) || !ReadNumber(s, song.songId) || !ReadNumber(s, song.difficulty) ||
              song.songId == 0 || song.difficulty == 0)
            return Refuse(why, "song wants a room type, a song id and a difficulty code (both above 0)");
          out.songs[room] = song;
          return true;
        }
        if (kind == "outcome") {
          if (!ReadOutcome(s, out.outcome)) return Refuse(why, "outcome wants win, lose or draw");
          return true;
        }
        if (kind == "result") {
          ResultRow r;
          if (!ReadNumber(s, r.roomType) || !ReadNumber(s, r.outcome) || r.outcome > 2 || !ReadNumber(s, r.flag) ||
              !(s >> r.nickname))
            return Refuse(why, "result wants a room type, an outcome 0 to 2, a flag and a nickname");
          PvpRecordInfo probe;
          if (!Fits(r.nickname, probe.nickName)) return Refuse(why, "result nickname too long");
          if (out.results.size() >= 20) return Refuse(why, "at most 20 result lines");
          out.results.push_back(r);
          return true;
        }
        if (kind == "reward") {
          if (!ReadNumber(s, out.reward[0]) || !ReadNumber(s, out.rewardValues[0]) ||
              !ReadNumber(s, out.rewardValues[1]) || !ReadNumber(s, out.rewardValues[2]) ||
              !ReadNumber(s, out.rewardValues[3]) || !ReadNumber(s, out.reward[1]))
            return Refuse(why, "reward wants a byte, four values and a count");
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

void AnswerEnter(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<PvpEnterRequest>();
  const uint32_t roomType = ask ? ask->roomType : 0;
  MessageRecord a = Sub(req, 435);
  a.SetBody<PvpEnterResponse>().roomType = roomType;
  Reply(ctx, a);
  if (ctx.resultCode > 0) return;
  PvpData& d = Data();
  if (d.noOpponent) {
    std::printf("localserver: versus room %u: no opponent will come\n", roomType);
    return;
  }
  MessageRecord found = Sub(req, 436);
  PvpMatchFoundNotify& n = found.SetBody<PvpMatchFoundNotify>();
  std::memcpy(n.player1.openId, req.head.openId, std::min(sizeof n.player1.openId - 1, sizeof req.head.openId));
  std::snprintf(n.player1.nickName, sizeof n.player1.nickName, "%s", "You");
  std::snprintf(n.player2.openId, sizeof n.player2.openId, "%s", d.opponent.openId.c_str());
  std::snprintf(n.player2.nickName, sizeof n.player2.nickName, "%s", d.opponent.nickname.c_str());
  n.player2.value1 = d.opponent.rankLevel;
  n.player2.roleId = d.opponent.roleId;
  n.player2.value3 = d.opponent.noble;
  n.roomType = roomType;
  const uint32_t room = d.nextRoom++;
  n.room.roomId.word1 = 0x5000 + room;
  n.room.roomId.word2 = 0x7000 + room;
  auto song = d.songs.find(roomType);
  if (song != d.songs.end()) {
    n.room.songId = song->second.songId;
    n.room.levelKey = song->second.difficulty;
  }
  ctx.client.pvpRoom = n.room.roomId;
  std::printf("localserver: versus room %u: opponent %s in %d ms, room %u/%u, song %u difficulty %u\n", roomType,
              d.opponent.nickname.c_str(), d.matchWaitMs, n.room.roomId.word1, n.room.roomId.word2, n.room.songId,
              n.room.levelKey);
  SendLater(ctx.client, d.matchWaitMs, found);
}

void AnswerResultList(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchPvpInfoRequest>();
  MessageRecord a = Sub(req, 441);
  FetchPvpInfoResponse& r = a.SetBody<FetchPvpInfoResponse>();
  r.flag = ask ? ask->kind : 0;
  for (const ResultRow& row : Data().results) {
    PvpRecordInfo e;
    e.roomType = row.roomType;
    e.outcome = row.outcome;
    e.flag = row.flag;
    std::snprintf(e.nickName, sizeof e.nickName, "%s", row.nickname.c_str());
    r.records.push_back(e);
  }
  r.recordCount = static_cast<uint16_t>(r.records.size());
  Reply(ctx, a);
}

void AnswerReward(Context& ctx, const MessageRecord& req) {
  const PvpData& d = Data();
  MessageRecord a = Sub(req, 446);
  PvpMainQueryResponse& r = a.SetBody<PvpMainQueryResponse>();
  r.value1 = d.reward[0];
  r.value2 = d.rewardValues[0];
  r.value3 = d.rewardValues[1];
  r.value4 = d.rewardValues[2];
  r.value5 = d.rewardValues[3];
  r.value6 = d.reward[1];
  Reply(ctx, a);
}

}  // namespace

void SetPvpNoOpponent() { Data().noOpponent = true; }

void SetPvpOutcome(int32_t outcome) {
  Data().outcome = outcome;
  Data().outcomeGiven = true;
}

void AfterPvpPlay(Context& ctx, const MessageRecord& result, int32_t score) {
  Client& c = ctx.client;
  if (c.playRoom.IsZero() || !(c.playRoom == c.pvpRoom)) return;
  const PvpData& d = Data();
  MessageRecord m = Sub(result, 437);
  PvpMatchResultNotify& n = m.SetBody<PvpMatchResultNotify>();
  n.room.roomId = c.pvpRoom;
  n.room.songId = c.playSongId;
  n.room.levelKey = c.playLevelKey;
  const int32_t own = std::max(score, 0);
  const int32_t other = d.outcome == kWin ? own / 2 : d.outcome == kLose ? own + 12345 : own;
  n.players[0].playResult.value2 = static_cast<uint32_t>(own);
  n.players[0].playResult.value10 = d.outcome == kWin ? 120 : 0;
  std::memcpy(n.players[0].openId, result.head.openId,
              std::min(sizeof n.players[0].openId - 1, sizeof result.head.openId));
  std::snprintf(n.players[0].nickName, sizeof n.players[0].nickName, "%s", "You");
  std::snprintf(n.players[1].openId, sizeof n.players[1].openId, "%s", d.opponent.openId.c_str());
  std::snprintf(n.players[1].nickName, sizeof n.players[1].nickName, "%s", d.opponent.nickname.c_str());
  n.players[1].value1 = static_cast<uint16_t>(d.opponent.rankLevel);
  n.players[1].value4 = d.opponent.noble;
  n.players[1].playResult.value2 = static_cast<uint32_t>(other);
  std::printf("localserver: versus result of room %u/%u: %d against %d\n", c.pvpRoom.word1, c.pvpRoom.word2, own,
              other);
  c.pvpRoom = LongId{};
  c.playRoom = LongId{};
  Send(c, m);
}

bool AddPvpAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  PvpData& d = Data();
  const int32_t given = d.outcome;
  if (!LoadPvp(dataDir + "/pvp.txt", d, &missing)) {
    if (!missing) return false;
    std::printf("localserver: the versus answers are the defaults\n");
  }
  if (d.outcomeGiven) d.outcome = given;
  table.AddSub(434, &AnswerEnter);
  table.AddSub(440, &AnswerResultList);
  table.AddSub(445, &AnswerReward);
  return true;
}

}  // namespace localserver

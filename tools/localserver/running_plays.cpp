// A running play outlives its line. The game that lost its line logs in
// again on a new connection and sends the play's reports and result there;
// the play start, the chart's judge points and the versus room it named
// were taken on the old one. The play is the player's, so the new
// connection takes it over (from the closed connection, or from the old
// one when the server has not seen it close yet).
//
// What the start named (its kind, serial, song, chart, play mode and room)
// is kept in the player's account too, so a server started again under a
// running play still knows it; a result is taken only for that play.
#include <cstdio>
#include <string>

#include "tools/localserver/server.h"

namespace localserver {
namespace {

// The account's "play" part: the start of the player's running play, and
// the revives it had (the price of the next one goes by them).
struct StartedPlay {
  uint8_t kind = 0;  // PlayKind
  uint32_t serial = 0;
  uint16_t song = 0;
  uint8_t level = 0;
  uint8_t mode = 0;
  int32_t judgePoints = 0;
  uint32_t room1 = 0, room2 = 0;
  uint32_t revives = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StartedPlay, kind, serial, song, level, mode, judgePoints, room1, room2,
                                                revives)

StartedPlay& Started() { return AccountPart("play", StartedPlay{}); }

// The play mode of a normal song, a versus match's included: the only
// key-mode play whose result is a 214.
constexpr uint8_t kNormalSong = 0;

const char* KindName(uint8_t kind) {
  return kind == static_cast<uint8_t>(PlayKind::kKeyMode) ? "key-mode"
         : kind == static_cast<uint8_t>(PlayKind::kPaPa)  ? "PaPa"
                                                          : "no";
}

struct RunningPlay {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  int32_t judgePoints = 0;
  std::map<uint16_t, uint8_t> reportedGrades, papaReported;
  LongId playRoom;
  uint8_t kind = 0;
  uint32_t serial = 0;
  uint8_t mode = 0;
};

bool Runs(const Client& c) {
  return c.playSongId != 0 || !c.reportedGrades.empty() || !c.papaReported.empty() || !c.playRoom.IsZero() ||
         c.playKind != 0;
}

RunningPlay PlayOf(const Client& c) {
  return RunningPlay{c.playSongId, c.playLevelKey, c.playJudgePoints, c.reportedGrades, c.papaReported,
                     c.playRoom,   c.playKind,     c.playSerial,      c.playMode};
}

void Give(const RunningPlay& p, Client& c) {
  c.playSongId = p.songId;
  c.playLevelKey = p.levelKey;
  c.playJudgePoints = p.judgePoints;
  c.reportedGrades = p.reportedGrades;
  c.papaReported = p.papaReported;
  c.playRoom = p.playRoom;
  c.playKind = p.kind;
  c.playSerial = p.serial;
  c.playMode = p.mode;
}

// By open id: the plays of connections that closed.
std::map<std::string, RunningPlay>& Left() {
  static std::map<std::string, RunningPlay> left;
  return left;
}

}  // namespace

void KeepRunningPlay(const Client& closing) {
  if (closing.openId.empty() || !Runs(closing)) return;
  Left()[closing.openId] = PlayOf(closing);
}

void TakeOverRunningPlay(Client& client) {
  if (client.openId.empty() || Runs(client)) return;
  std::vector<Client>* live = LiveClients();
  if (live != nullptr)
    for (Client& other : *live)
      if (&other != &client && other.game && other.openId == client.openId && Runs(other)) {
        Give(PlayOf(other), client);
        Give(RunningPlay{}, other);
        std::printf("localserver: %s's new connection takes over the play of its earlier one\n", client.openId.c_str());
        return;
      }
  auto left = Left().find(client.openId);
  if (left == Left().end()) return;
  Give(left->second, client);
  Left().erase(left);
  std::printf("localserver: %s's new connection takes over the play its lost line left\n", client.openId.c_str());
}

void StartRunningPlay(Client& client, const MessageRecord& start, PlayKind kind, uint8_t playMode) {
  client.playKind = static_cast<uint8_t>(kind);
  client.playSerial = start.head.word0;
  client.playMode = playMode;
  StartedPlay& p = Started();
  p.kind = client.playKind;
  p.serial = client.playSerial;
  p.song = client.playSongId;
  p.level = client.playLevelKey;
  p.mode = playMode;
  p.judgePoints = client.playJudgePoints;
  p.room1 = client.playRoom.word1;
  p.room2 = client.playRoom.word2;
  p.revives = 0;
}

PlayKind RunningPlayOf(const Client& client, uint16_t* songId) {
  // The connection's own play; a connection without one (a server started
  // again under the play) has the one the account keeps.
  const bool own = client.playKind != 0;
  const uint8_t kind = own ? client.playKind : Started().kind;
  if (songId != nullptr) *songId = own ? client.playSongId : Started().song;
  return kind == static_cast<uint8_t>(PlayKind::kPaPa)      ? PlayKind::kPaPa
         : kind == static_cast<uint8_t>(PlayKind::kKeyMode) ? PlayKind::kKeyMode
                                                             : PlayKind::kNone;
}

uint32_t CountRevive() { return Started().revives++; }

uint16_t CheckPlayResult(Client& client, const MessageRecord& result, PlayKind kind, uint16_t songId,
                         uint8_t levelKey) {
  // The connection's own play; a connection without one (a server started
  // again under the play) takes the one the account keeps.
  const bool own = client.playKind != 0;
  const StartedPlay p = own ? StartedPlay{client.playKind, client.playSerial, client.playSongId, client.playLevelKey,
                                          client.playMode, client.playJudgePoints, client.playRoom.word1,
                                          client.playRoom.word2}
                            : Started();
  const char* why = nullptr;
  if (p.kind == static_cast<uint8_t>(PlayKind::kNone)) why = "no play of the player's runs";
  else if (p.kind != static_cast<uint8_t>(kind)) why = "the play that runs is of the other kind";
  else if (p.serial != result.head.word0) why = "another play's serial";
  else if (p.song != songId || p.level != levelKey) why = "another song or chart";
  else if (kind == PlayKind::kKeyMode && p.mode != kNormalSong) why = "the play that runs is no normal song's";
  if (why != nullptr) {
    std::printf("localserver: a %s result of song %u chart %u, serial %u, is not the running play's (%s play of song "
                "%u chart %u, mode %u, serial %u): %s; refused with %u, nothing kept\n",
                KindName(static_cast<uint8_t>(kind)), songId, levelKey, result.head.word0, KindName(p.kind), p.song,
                p.level, p.mode, p.serial, why, unsigned{kNotThisPlay});
    return kNotThisPlay;
  }
  if (!own) {
    std::printf("localserver: the running play of song %u chart %u is taken from the account\n", p.song, p.level);
    client.playKind = p.kind;
    client.playSerial = p.serial;
    client.playMode = p.mode;
    client.playSongId = p.song;
    client.playLevelKey = p.level;
    client.playJudgePoints = p.judgePoints;
    client.playRoom = LongId{p.room1, p.room2};
  }
  return 0;
}

void EndRunningPlay(Client& client) {
  StartedPlay& kept = Started();
  if (kept.kind == client.playKind && kept.serial == client.playSerial) kept = StartedPlay{};
  client.playKind = 0;
  client.playRoom = LongId{};
}

}  // namespace localserver

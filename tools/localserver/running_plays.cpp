// A running play outlives its line. The game that lost its line logs in
// again on a new connection and sends the play's reports and result there;
// the play start, the chart's judge points and the versus room it named
// were taken on the old one. The play is the player's, so the new
// connection takes it over (from the closed connection, or from the old
// one when the server has not seen it close yet).
#include <cstdio>
#include <string>

#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct RunningPlay {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  int32_t judgePoints = 0;
  std::map<uint16_t, uint8_t> reportedGrades, papaReported;
  uint16_t freeRevivesLeft = 0;
  LongId pvpRoom, playRoom;
  uint32_t pvpRoomType = 0;
};

bool Runs(const Client& c) {
  return c.playSongId != 0 || !c.reportedGrades.empty() || !c.papaReported.empty() || !c.pvpRoom.IsZero() ||
         !c.playRoom.IsZero();
}

RunningPlay PlayOf(const Client& c) {
  return RunningPlay{c.playSongId,     c.playLevelKey, c.playJudgePoints, c.reportedGrades, c.papaReported,
                     c.freeRevivesLeft, c.pvpRoom,      c.playRoom,        c.pvpRoomType};
}

void Give(const RunningPlay& p, Client& c) {
  c.playSongId = p.songId;
  c.playLevelKey = p.levelKey;
  c.playJudgePoints = p.judgePoints;
  c.reportedGrades = p.reportedGrades;
  c.papaReported = p.papaReported;
  c.freeRevivesLeft = p.freeRevivesLeft;
  c.pvpRoom = p.pvpRoom;
  c.playRoom = p.playRoom;
  c.pvpRoomType = p.pvpRoomType;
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

}  // namespace localserver

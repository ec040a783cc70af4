#include "screens/kit/player_port.h"

#include "platform/gaps.h"

namespace GamePlay {

int32_t PlayerPort::GetPlayerLevel() {
  lb::LogUnwired("PlayerPort::GetPlayerLevel");
  return 0;
}
void PlayerPort::ShowOwnProfile() { lb::LogUnwired("PlayerPort::ShowOwnProfile"); }
void PlayerPort::ShowPlayerInformation(const PlayerCard&) { lb::LogUnwired("PlayerPort::ShowPlayerInformation"); }

namespace {
PlayerPort gDefaults;
PlayerPort* gPort = &gDefaults;
}  // namespace

void SetPlayerPort(PlayerPort* port) { gPort = port ? port : &gDefaults; }
PlayerPort& Players() { return *gPort; }

}  // namespace GamePlay

/*
 * Supplies the bodies a PlayerPort falls back on, level 0 among them, and the slot Players()
 * reads; an installed port that overrides only one method still runs these for the others.
 */
#include "screens/kit/player_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

int32_t PlayerPort::GetPlayerLevel() {
  lb::LogUnwired("PlayerPort::GetPlayerLevel");
  return 0;
}
void PlayerPort::ShowOwnProfile() { lb::LogUnwired("PlayerPort::ShowOwnProfile"); }
void PlayerPort::ShowPlayerInformation(const PlayerCard&) { lb::LogUnwired("PlayerPort::ShowPlayerInformation"); }

namespace {
constinit PortSlot<PlayerPort> gSlot;
}  // namespace

void SetPlayerPort(PlayerPort* port) { gSlot.Set(port); }
PlayerPort& Players() { return gSlot.Get(); }

}  // namespace GamePlay

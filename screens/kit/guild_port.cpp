/*
 * The guild calls as they act with no implementation installed, each logging its own name, and the
 * slot through which Guild() reaches the port.
 */
#include "screens/kit/guild_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

void GuildPort::ResetGuildData() { lb::LogUnwired("GuildPort::ResetGuildData"); }
bool GuildPort::HasGuild() {
  lb::LogUnwired("GuildPort::HasGuild");
  return false;
}

namespace {
constinit PortSlot<GuildPort> gSlot;
}  // namespace

void SetGuildPort(GuildPort* port) { gSlot.Set(port); }
GuildPort& Guild() { return gSlot.Get(); }

}  // namespace GamePlay

#include "screens/kit/guild_port.h"

#include "platform/gaps.h"

namespace GamePlay {

void GuildPort::ResetGuildData() { lb::LogUnwired("GuildPort::ResetGuildData"); }
bool GuildPort::HasGuild() {
  lb::LogUnwired("GuildPort::HasGuild");
  return false;
}

namespace {
GuildPort gDefaults;
GuildPort* gPort = &gDefaults;
}  // namespace

void SetGuildPort(GuildPort* port) { gPort = port ? port : &gDefaults; }
GuildPort& Guild() { return *gPort; }

}  // namespace GamePlay

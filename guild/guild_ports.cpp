/*
 * Each call fetches the guild data manager again, so the port holds no state.
 */
#include "guild/guild_ports.h"

#include "guild/guild_data_manager.h"

namespace GamePlay {

void GuildStorePort::ResetGuildData() { GuildDataManager::GetInstance()->Reset(); }
bool GuildStorePort::HasGuild() { return GuildDataManager::GetInstance()->HasGuild(); }

}  // namespace GamePlay

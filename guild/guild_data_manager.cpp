#include "guild/guild_data_manager.h"

namespace GamePlay {

GuildDataManager* GuildDataManager::GetInstance() {
  static GuildDataManager* instance = new GuildDataManager();
  return instance;
}


}  // namespace GamePlay

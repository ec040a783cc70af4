// The player's guild data.
#pragma once

#include <cstdint>

namespace GamePlay {

class GuildDataManager {
 public:
  static GuildDataManager* GetInstance();

  bool HasGuild() const { return hasGuild; }
  // Forgets the player's guild details and the guilds applied to.
  void Reset() { hasGuild = false; }
  bool hasGuild = false;
  // The player's guild, its two words as the server gave them (both 0
  // without a guild), and the login answer's guild value.
  uint32_t guildId[2] = {0, 0};
  int32_t loginValue = 0;

 private:
  GuildDataManager() = default;
};

}  // namespace GamePlay

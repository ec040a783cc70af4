// The player's guild data.
#pragma once

#include <cstdint>

namespace GamePlay {

class GuildDataManager {
 public:
  static GuildDataManager* GetInstance();

  bool HasGuild() const { return hasGuild; }
  bool hasGuild = false;

 private:
  GuildDataManager() = default;
};

}  // namespace GamePlay

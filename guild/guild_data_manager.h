// The player's guild data.
#pragma once

#include <cstdint>

namespace GamePlay {

class GuildDataManager {
 public:
  static GuildDataManager* GetInstance();

 private:
  GuildDataManager() = default;
};

}  // namespace GamePlay

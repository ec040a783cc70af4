// The player's level.
#pragma once

#include <cstdint>

namespace GamePlay {

class PlayerLevel {
 public:
  static PlayerLevel* GetInstance();

  int32_t level = 0;

 private:
  PlayerLevel() = default;
};

}  // namespace GamePlay

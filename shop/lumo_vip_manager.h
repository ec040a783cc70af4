// Platform membership gifts.
#pragma once

#include <cstdint>

namespace GamePlay {

class LumoVIPManager {
 public:
  static LumoVIPManager* GetInstance();
  void Init();

 private:
  LumoVIPManager() = default;
};

}  // namespace GamePlay

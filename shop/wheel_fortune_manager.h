// The wheel of fortune.
#pragma once

#include <cstdint>

namespace GamePlay {

class WheelFortuneManager {
 public:
  static WheelFortuneManager* GetInstance();
  void Init();
  void Tick(int elapsedMs);

 private:
  WheelFortuneManager() = default;
};

}  // namespace GamePlay

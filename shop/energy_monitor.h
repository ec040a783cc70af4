// The player's energy and its refill countdown.
#pragma once

#include <cstdint>

namespace GamePlay {

class EnergyMonitor {
 public:
  static EnergyMonitor* GetInstance();
  void Tick(int elapsedMs);

 private:
  EnergyMonitor() = default;
};

}  // namespace GamePlay

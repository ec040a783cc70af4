// The top bar shown over the menu screens.
#pragma once

#include <cstdint>

namespace GamePlay {

class TopBarStage {
 public:
  static TopBarStage* GetInstance();
  void UpdateEnergyUnits(int elapsedMs);

 private:
  TopBarStage() = default;
};

}  // namespace GamePlay

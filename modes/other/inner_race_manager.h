// In-game race notices.
#pragma once

#include <cstdint>

namespace GamePlay {

class InnerRaceManager {
 public:
  static InnerRaceManager* GetInstance();
  void Init();
  void Update(float elapsedMs);

 private:
  InnerRaceManager() = default;
};

}  // namespace GamePlay

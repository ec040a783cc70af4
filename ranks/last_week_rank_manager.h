// Last week's ranks and rewards.
#pragma once

#include <cstdint>

namespace GamePlay {

class LastWeekRankManager {
 public:
  static LastWeekRankManager* GetInstance();
  void Init();
  void Update(int elapsedMs);

 private:
  LastWeekRankManager() = default;
};

}  // namespace GamePlay

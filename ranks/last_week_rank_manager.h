// Last week's ranks and rewards.
#pragma once

#include <cstdint>

namespace GamePlay {

class LastWeekRankManager {
 public:
  static LastWeekRankManager* GetInstance();
  void Init();
  void Update(int elapsedMs);
  // Hides last week's rank popup (nothing while it is not built).
  void ClosePopup() {}

 private:
  LastWeekRankManager() = default;
};

}  // namespace GamePlay

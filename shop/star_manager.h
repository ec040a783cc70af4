// Stars and the daily star tasks.
#pragma once

#include <cstdint>

namespace GamePlay {

class StarManager {
 public:
  static StarManager* GetInstance();
  void Init();
  // Daily tasks whose progress reached the target and whose reward is not
  // received yet (from the daily-task answers).
  int32_t CountReceivableTasks() const { return receivableTasks; }
  // The daily-task popup: made on first use and shown; hidden.
  void ShowStarDailyUI();
  void HideStarDailyUI();
  int32_t receivableTasks = 0;

 private:
  StarManager() = default;
};

}  // namespace GamePlay

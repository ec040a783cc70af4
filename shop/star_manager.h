// Stars and the daily star tasks.
#pragma once

#include <cstdint>
#include <vector>

class StarDailyUIImpl;

namespace GamePlay {

struct StarMallExchangeRow;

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

  // The star mall: an exchange counts only in the current period.
  bool IsExchanged(int32_t period, int32_t itemId) const;
  // The current period's table-40 row of an exchange id, or null.
  const StarMallExchangeRow* FindMallRow(int32_t itemId) const;
  // Asks the server for an exchange; the server checks the price.
  void SendStarMallExchange(int32_t period, int32_t itemId);

  int32_t receivableTasks = 0;
  int32_t DailyStars = 0;
  // The star balance the mall spends.
  int32_t Stars = 0;
  // The current star mall period (mall group).
  int32_t Period = 0;
  // Exchange ids already taken in the current period.
  std::vector<int32_t> Exchanged;

 private:
  StarManager() = default;
  StarDailyUIImpl* dailyPopup_ = nullptr;
};

}  // namespace GamePlay

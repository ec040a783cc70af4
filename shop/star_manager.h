// Stars: the daily stars and the star balance, the day's tasks (table 41)
// and the four chests their stars open, and the star mall's period with the
// items already exchanged in it. The server is the authority for every
// value; this manager keeps the client's copy from its answers (subs 552 to
// 562), builds the task and chest records the answers fill, and sends the
// star requests. The daily-task popup reads it and calls its senders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msg_hander.h"

class StarDailyUIImpl;

namespace GamePlay {

struct StarMallExchangeRow;

struct DailyTask {
  int32_t Id = 0;
  int32_t Progress = 0;
  int32_t Received = 0;
  uint8_t Kind = 0;  // carried, not read
  int32_t Target = 0;
  int32_t StarReward = 0;
  int32_t HonorReward = 0;
  int32_t GotoAction = 0;
  std::string Name;

  bool IsReceivable() const { return Progress >= Target && Received == 0; }
};

struct StarStep {
  int32_t Index = 0;  // 1 to 4, as the chest request names it
  int32_t Threshold = 0;
  int32_t Received = 0;
};

class StarManager : public MsgHander {
 public:
  static constexpr int32_t kChests = 4;
  // System parameters of the four chests' thresholds, chest 1 first.
  static constexpr int32_t kFirstThresholdParam = 197;

  static StarManager* GetInstance();
  // Start-up: clears every value and registers for 102 and 300 (once).
  void Init();

  // The daily-task popup: made on first use and shown (which fetches the
  // star data); hidden when it exists.
  void ShowStarDailyUI();
  void HideStarDailyUI();
  StarDailyUIImpl* GetDailyPopup() const { return DailyPopup; }

  // The star requests. They are queued whatever the connection's state;
  // the loading indicator goes up only for a request that can be answered
  // (sent on a live connection), so it is never left up for good.
  void SendFetchStarInfo();
  void SendStarMallExchange(int32_t period, int32_t itemId);
  void SendFetchStarDaily();
  void SendReceiveTaskReward(int32_t taskId);
  // `position` 0 to 3 in Steps; anything else sends nothing.
  void SendReceiveListedReward(int32_t position);

  int32_t CountReceivableTasks() const;
  const StarStep* GetStep(int32_t position) const;
  const DailyTask* FindTask(int32_t taskId) const;
  bool IsExchanged(int32_t period, int32_t itemId) const;
  // The first table-40 row of the current period offering that item.
  const StarMallExchangeRow* FindMallRow(int32_t itemId) const;

  void HanderMessage(const MessageRecord* record) override;

  int32_t DailyStars = 0;
  int32_t Stars = 0;
  int32_t Period = 0;
  std::vector<int32_t> Exchanged;
  std::vector<DailyTask> Tasks;
  std::vector<StarStep> Steps;
  StarDailyUIImpl* DailyPopup = nullptr;

 private:
  StarManager();
  void OnLogin(const MessageRecord& record);
  void OnSub(const MessageRecord& record);
  void BuildTasks();
  bool PopupShown() const;
  void RefreshPopupTasks();
  void RefreshPopupStars();
  bool registered_ = false;
};

}  // namespace GamePlay

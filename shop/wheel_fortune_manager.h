// The wheel of fortune: one free spin whenever the server's waiting time has
// run out, further spins that cost key items. The manager keeps the
// server's wheel state (480 -> 481), counts the waiting time down every
// frame, asks for a spin (312 with box 6 -> 313) and shows the reward in
// its popup, hands the reward back (482), tells the main page how to show
// its wheel button, queues the popup when a free spin becomes ready, and
// leaves a local notice for the next free spin when the game goes to the
// background.
//
// A spin is paid for and its prize given at the server in one step; the
// game only has to show it. A spin whose answer never came (lost, cut with
// the line, or late past its time-out) is asked again with its serial
// whenever the wheel is up: after its first time-out, after the next login,
// when the wheel opens and when the spin button is pressed. The server answers the copy with the first answer,
// so the prize that was won is shown, and nothing is spent twice.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "core/response_timeout_handler.h"
#include "screens/popup_queue.h"
#include "shop/rewards/wheel_fortune.h"

class WheelFortuneImpl;

namespace GamePlay {

struct LuckyTurntableRewardRow;

class WheelFortuneManager : public DownResultHandler,
                            public MsgHander,
                            public EventManagerHandler,
                            public WheelFortuneImplEvent,
                            public ResponseTimeoutHandler,
                            public IMutex {
 public:
  static constexpr int32_t kSpinBoxIndex = 6;
  static constexpr int kSpinTimeoutId = 11;
  static constexpr int kSpinTimeoutMs = 6000;
  static constexpr int32_t kPopupPriority = 2;
  static constexpr int32_t kCountdownStepMs = 500;
  // System parameters: cost step per paid spin, base cost, highest cost,
  // the ready notice's switch.
  static constexpr int32_t kCostStepParam = 115, kBaseCostParam = 116, kTopCostParam = 117, kNoticeParam = 128;
  // Reward types of table 29 that are not shown by their slot's picture.
  static constexpr int32_t kRewardSong = 3, kRewardItem = 5, kRewardTimedSong = 8, kRewardRole = 9,
                           kRewardTimedRole = 10;

  // A slot picture on its way down.
  struct PendingSlotIcon {
    int32_t slot = 0;
    std::string iconName;
    std::string path;
  };

  static WheelFortuneManager* GetInstance();
  // At start-up: registers for 300 and 102 and with the event manager.
  void Init();
  // Opens the popup (made on first use) and asks for the wheel state;
  // 1 when the request went out.
  int Enter();
  // The main page is left: a shown popup closes, the reward is forgotten.
  int Close();
  void Tick(int deltaMs);
  bool IsOpen() const { return open_; }
  bool IsReady() const { return leftTimeMs_ == 0; }
  // On leaving the front: a local notice for the next free spin.
  void ScheduleReadyNotice();

  // min(P117, P116 + P115 x spent); 0 when a parameter is missing.
  int32_t GetSpinCost() const;
  // 0 a spin may go, 1 too few keys for a paid spin, 2 the wheel is closed.
  int32_t CheckSpin() const;

  // DownResultHandler
  void OnFinish(const std::string& name) override;
  // MsgHander
  void HanderMessage(const MessageRecord* record) override;
  // ResponseTimeoutHandler
  void OnResponseTimeout(int id, int code) override;
  // EventManagerHandler
  void OnEvent(int eventId) override;
  // WheelFortuneImplEvent
  int RequestSpin() override;
  int OnClose() override;
  void OnReceiveReward() override;
  void OnBuyKeys() override;
  // IMutex
  void ShowPopup() override;
  int GetPopupPriority() override { return kPopupPriority; }

  WheelFortuneImpl* GetPopup() const { return popup_; }
  int32_t LeftTimeMs() const { return leftTimeMs_; }
  int32_t SpentCount() const { return spentCount_; }
  int32_t KeyItemId() const { return keyItemId_; }
  int32_t KeyCount() const { return keyCount_; }
  int32_t RewardKind() const { return rewardKind_; }
  int32_t RewardId() const { return rewardId_; }
  // The serial of the spin whose answer has not come; 0 when none.
  uint32_t UnansweredSpin() const { return unansweredSpin_; }
  const std::map<std::string, PendingSlotIcon>& PendingSlotIcons() const { return pendingSlots_; }
  const std::string& PendingResultName() const { return pendingResultName_; }
  void ResetForTesting();
  // How often the wheel was entered (the callers' tests read it).
  int enterCount = 0;

 private:
  WheelFortuneManager();
  bool PopupShown() const;
  void ClosePopup();
  int SendGetInfo();
  int SendSpin();
  // The spin whose answer never came, asked again while the popup shows.
  void AskUnansweredSpin();
  void OnInfo(const MessageRecord& record);
  void OnSpinAnswer(const MessageRecord& record);
  void UpdateCostText();
  void RefreshSlotIcons();
  void ShowSpinResult(const LuckyTurntableRewardRow* row);
  void LoadRewardIcon(const std::string& group, const std::string& name, const std::string& folder,
                      const std::string& extension);
  void ShowKeyBuy();

  WheelFortuneImpl* popup_ = nullptr;
  bool open_ = false;
  int32_t leftTimeMs_ = 0;
  int32_t spentCount_ = 0;
  int32_t countdownMs_ = 0;
  int32_t keyItemId_ = 0;
  int32_t keyCount_ = 0;
  int32_t rewardKind_ = 0;
  int32_t rewardId_ = 0;
  uint32_t unansweredSpin_ = 0;
  int spinAsks_ = 0;  // how often that spin went out
  std::map<std::string, PendingSlotIcon> pendingSlots_;
  std::string pendingResultName_;
  std::string pendingResultPath_;
  std::string pendingResultGroup_;
  bool initialised_ = false;
};

}  // namespace GamePlay

// The energy purchase: owns the buy-energy popup, opens it for the top bar,
// the floor and guild start screens, and turns a confirmed purchase alert
// into the buy-goods request. No screen stage of its own: it listens for
// alert confirmations, and for the purchase's answer only to take its wait
// box down.
#pragma once

#include <cstdint>

#include "core/event_manager.h"
#include "core/msg_hander.h"

class BuyEnergyUIImpl;

namespace GamePlay {

class BuyEnergyStage : public MsgHander, public EventManagerHandler {
 public:
  // Alerts answered here: 5 confirms the tapped package, 7 (raised when a
  // purchase lacked gold) offers the buy-gold window.
  static constexpr int32_t kBuyEnergyAlert = 5;
  static constexpr int32_t kNoGoldAlert = 7;
  static constexpr int32_t kBuyGoldTab = 2;

  static BuyEnergyStage* GetInstance();

  // The popup, created on first use; null while it cannot be made.
  BuyEnergyUIImpl* GetBuyEnergyUI();
  // Creates the popup when needed, reloads its art, refreshes its prices
  // and shows it (an open popup is refreshed, not shown twice).
  void ShowBuyEnergyUI();
  // Queues the purchase of goods `amount` (the popup's package) while the
  // popup is shown; nothing while not logged in.
  void SendBuyEnergy(int32_t amount);

  // Tests stand in a popup of their own (null: none).
  void SetPopupForTesting(BuyEnergyUIImpl* popup) { popup_ = popup; }

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

 private:
  BuyEnergyStage();
  BuyEnergyUIImpl* popup_ = nullptr;
  int32_t popupDestroyedToken_ = 0;
  bool purchaseOnItsWay_ = false;
};

}  // namespace GamePlay

// The key shop, opened from the wheel of fortune: the manager owns its
// popup, sends a confirmed purchase (486) and shows the answer (487) in
// the popup, or the diamonds prompt (alert 43) and other refusals in a
// box. Closing the popup goes back to the wheel.
#pragma once

#include <cstdint>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "shop/key_buy_ui_event.h"

class KeyBuyUIImpl;

namespace GamePlay {

class KeyBuyManager : public MsgHander, public EventManagerHandler, public KeyBuyUIImplEvent {
 public:
  // The purchase's confirmation, and the prompt that offers diamonds (the
  // top bar answers it).
  static constexpr int32_t kBuyAlert = 50;
  static constexpr int32_t kNoDiamondAlert = 43;

  static KeyBuyManager* GetInstance();
  // At start-up: listens for the alert answers and the key answers.
  void Init();
  void Update(int elapsedMs);

  // Creates the popup on first use and shows it.
  void ShowKeyBuyUI();
  // Sends the purchase of an offer while logged in.
  void SendKeyBuy(int32_t offerId);
  // Null until first shown.
  KeyBuyUIImpl* GetPopup() const { return popup_; }

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  void OnKeyBuyClose() override;

 private:
  KeyBuyManager() = default;
  KeyBuyUIImpl* popup_ = nullptr;
  bool initialised_ = false;
  bool buyOnItsWay_ = false;
};

}  // namespace GamePlay

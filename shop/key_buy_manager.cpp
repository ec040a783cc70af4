/*
 * Carries a purchase from the player's confirmation to the answer on screen. The popup raises
 * alert 50; once it is confirmed, OnEvent takes the chosen offer's id from the popup and
 * SendKeyBuy sends it. HanderMessage then ends the wait and picks the popup's result line, the
 * diamonds prompt or an error box. These steps share popup_, which may be null before the first
 * show or after the UI root is gone, and need Init to have registered the handlers.
 */
#include "shop/key_buy_manager.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/server_error.h"
#include "shop/key_buy_ui.h"
#include "shop/wheel_fortune_manager.h"
#include "ui/control.h"

namespace GamePlay {

KeyBuyManager* KeyBuyManager::GetInstance() {
  // Never deleted, so the `this` held by the listener that Init adds stays valid.
  static KeyBuyManager* instance = new KeyBuyManager();
  return instance;
}

void KeyBuyManager::Init() {
  // A second call would add the destroyed-control listener again.
  if (initialised_) return;
  initialised_ = true;
  m_msgIds = {MsgId::kSubMessage};
  EventManager::GetInstance()->AddHandler(this);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // The popup goes with the UI root; the manager then forgets it.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (popup_ && c == static_cast<MYUI::Control*>(popup_)) popup_ = nullptr;
  });
}

void KeyBuyManager::Update(int elapsedMs) { (void)elapsedMs; }

void KeyBuyManager::ShowKeyBuyUI() {
  if (popup_ == nullptr) popup_ = KeyBuyUI::Create();
  if (popup_) popup_->Show(this);
}

void KeyBuyManager::SendKeyBuy(int32_t offerId) {
  lb::Log("KeyBuy buyid=%d\n", offerId);
  MessageManager* messages = MessageManager::GetInstance();
  if (!messages->m_bLoggedIn) return;
  // Paid in gold or diamonds: one purchase per confirmation, and the same
  // serial when the player buys again after a time-out.
  ScreenKit::SendConfirmedAccountRequest([&] {
    messages->SendKeyBuy(offerId);
    // Set only when the request is really sent. HanderMessage hides the loading box only under
    // this flag, so an answer nobody here waits for leaves another request's box alone.
    buyOnItsWay_ = true;
  });
}

void KeyBuyManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->subId != SubId::kKeyBuyResponse) return;
  const auto* answer = record->Body<KeyBuyResponse>();
  if (answer == nullptr) return;
  if (buyOnItsWay_) {
    // Cleared before the result is read, so a refusal ends the wait as well.
    buyOnItsWay_ = false;
    HideLoading();
  }
  const GameConfig* config = GameConfig::GetInstance();
  // Balances move only with the server's own balance answers.
  switch (answer->result) {
    case 0:
      if (popup_ && popup_->Visible) popup_->ShowBuyResult(static_cast<int32_t>(answer->value1));
      break;
    case ErrorId::kKeyShopNoDiamonds:
      ShowConfirmAlert(kNoDiamondAlert, "", config->GetErrorText(answer->result),
                       config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
      break;
    default:
      ScreenKit::ShowServerError(answer->result);
      break;
  }
}

void KeyBuyManager::OnEvent(int eventId) {
  // Answers to other alerts leave currentAlertId untouched for their own handlers: with 43
  // current, this returns. For 50 the id is zeroed before sending, so one confirmation cannot be
  // used twice.
  if (eventId != GameEvent::kAlertConfirmed || gGame == nullptr || gGame->currentAlertId != kBuyAlert) return;
  gGame->currentAlertId = 0;
  if (popup_) SendKeyBuy(popup_->GetBuyId());
}

void KeyBuyManager::OnKeyBuyClose() {
  if (popup_) popup_->Hide();
  WheelFortuneManager::GetInstance()->Enter();
}

}  // namespace GamePlay

/*
 * Keeps one top bar window for the menu screens, made on first need, and steers it from three
 * sides: direct calls from screens, network messages and game events. The constructor signs the
 * manager up for messages and events, so both can arrive before a window exists, and each path
 * checks window_ for null first. The window pointer is not owned for good: when the toolkit
 * destroys the control, a listener clears it and the next Show or OpenBuyGold makes a new one.
 */
#include "screens/top_bar/top_bar_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "screens/kit/shop_popup_port.h"
#include "screens/top_bar/top_bar.h"
#include "ui/control.h"

namespace GamePlay {

namespace {
// The noble data the bar shows changed.
constexpr int kNobleEvent = GameEvent::kNobleLevelEnded;
constexpr int32_t kExchangeAlert = 35;
constexpr int32_t kExchangeTab = 2;
}  // namespace

TopBarStage* TopBarStage::GetInstance() {
  // Made on the first call and not deleted, so the handlers and the listener that hold its address
  // stay valid.
  static TopBarStage* instance = new TopBarStage();
  return instance;
}

TopBarStage::TopBarStage() {
  // Sub-messages share one message id, so HanderMessage sorts them by subId.
  m_msgIds = {MsgId::kUserInfoNotify, MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // A test that starts a fresh UI tree takes the window away with it.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (c == window_) window_ = nullptr;
  });
}

void TopBarStage::EnsureWindow() {
  // The cast is unchecked: TopBar::Create must return a TopBarUIImpl.
  if (window_ == nullptr) window_ = static_cast<TopBarUIImpl*>(TopBar::Create());
}

void TopBarStage::Show(bool withBack) {
  EnsureWindow();
  if (window_ == nullptr) return;
  // Contents and back button are set before the window turns visible.
  window_->Refresh();
  window_->SetBackVisible(withBack);
  if (!window_->Visible) window_->SetVisible(true);
}

void TopBarStage::Hide() {
  if (window_ == nullptr) return;
  if (window_->Visible) window_->SetVisible(false);
  // Checked apart from the bar, since OpenBuyGold can open the top-up window while the bar is
  // hidden.
  if (window_->IsBuyGoldOpen()) window_->GetBuyGold()->SetVisible(false);
  window_->ReleaseSpriteSets();
}

void TopBarStage::UpdateEnergyUnits(int) {
  if (window_ && window_->Visible) window_->UpdateEnergyUnits();
}

void TopBarStage::OpenBuyGold(int32_t tab) {
  EnsureWindow();
  if (window_) window_->OpenBuyGold(tab);
}

void TopBarStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || window_ == nullptr) return;
  if (record->head.msgId == MsgId::kUserInfoNotify) {
    // The new info is stored before the refreshes that follow it.
    if (const auto* info = record->Body<UserInfoNotify>()) MessageManager::GetInstance()->SetUserInfo(*info);
    window_->RefreshPlayer();
    ShopPopups().RefreshActiveLoginPopup();
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  switch (record->subId) {
    case SubId::kBuyGoodsResponse:
      // The flag after the result and the item id: 0 for energy bought.
      if (const auto* a = record->Body<BuyGoodsResponse>(); a && a->result == 0 && a->flag1 == 0)
        window_->PlayEnergyArriveEffect();
      break;
    case SubId::kMailActionResponse:
      if (const auto* a = record->Body<MailActionResponse>(); a && a->result == 0) window_->PlayEnergyArriveEffect();
      break;
    case SubId::kPlayerValuePairNotify:
      window_->RefreshPlayer();
      break;
    default:
      break;
  }
}

void TopBarStage::OnEvent(int eventId) {
  if (eventId == kNobleEvent) {
    if (window_) window_->RefreshNoble();
  } else if (eventId == GameEvent::kAlertConfirmed && gGame && gGame->currentAlertId == kExchangeAlert) {
    // Cleared before opening, so a later confirm event does not open the window again for the same
    // alert.
    gGame->currentAlertId = 0;
    OpenBuyGold(kExchangeTab);
  }
}

}  // namespace GamePlay

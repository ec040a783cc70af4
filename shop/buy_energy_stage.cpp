#include "shop/buy_energy_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "net/message_manager.h"
#include "net/protocol/subs_308_348.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/top_bar/top_bar_stage.h"
#include "shop/buy_energy/buy_energy.h"
#include "ui/control.h"

namespace GamePlay {

BuyEnergyStage* BuyEnergyStage::GetInstance() {
  static BuyEnergyStage* instance = new BuyEnergyStage();
  return instance;
}

BuyEnergyStage::BuyEnergyStage() {
  // The purchase answer belongs to the player data and the top bar; this
  // only takes down the wait box its purchase raised.
  m_msgIds = {MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  popupDestroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (popup_ && c == static_cast<MYUI::Control*>(popup_)) popup_ = nullptr;
  });
}

BuyEnergyUIImpl* BuyEnergyStage::GetBuyEnergyUI() {
  if (popup_ == nullptr) popup_ = BuyEnergy::Create();
  return popup_;
}

void BuyEnergyStage::ShowBuyEnergyUI() {
  BuyEnergyUIImpl* popup = GetBuyEnergyUI();
  if (popup == nullptr) return;
  popup->LoadSpriteSets();
  popup->Refresh();
  // A purchase whose answer never came leaves its button spent until the
  // window shows again.
  ScreenKit::ReleaseAccountButtons(popup, "btnBuy");
  if (!popup->Visible) popup->SetVisible(true);
}

// Through the account request path: the wait box (and the loading
// watchdog's time-out message when no answer comes), one purchase per
// press, and the same serial when the player buys again after a time-out.
void BuyEnergyStage::SendBuyEnergy(int32_t amount) {
  MessageManager* messages = MessageManager::GetInstance();
  if (!messages->m_bLoggedIn) return;
  // The package's own Buy button is the one spent while the answer is on
  // its way; spending the whole window would draw it disabled, without its
  // panel, under the confirmation.
  MYUI::Control* button = popup_ ? popup_->BuyButtonOf(popup_->selectedGoodsId) : nullptr;
  // The request carries the pay token; it is never logged here.
  ScreenKit::SendAccountRequest(button, [&] {
    messages->SendBuyGoods(amount, 0);
    purchaseOnItsWay_ = true;
  });
}

void BuyEnergyStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->subId != SubId::kBuyGoodsResponse || !purchaseOnItsWay_) return;
  purchaseOnItsWay_ = false;
  HideLoading();
  if (popup_) ScreenKit::ReleaseAccountButtons(popup_, "btnBuy");
}

void BuyEnergyStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || gGame == nullptr) return;
  switch (gGame->currentAlertId) {
    case kNoGoldAlert:
      gGame->currentAlertId = 0;
      if (popup_ && popup_->Visible) popup_->SetVisible(false);
      if (TopBarStage* bar = TopBarStage::GetInstance()) bar->OpenBuyGold(kBuyGoldTab);
      break;
    case kBuyEnergyAlert: {
      gGame->currentAlertId = 0;
      const int32_t amount = popup_ ? popup_->selectedGoodsId : 0;
      lb::Log("BuyEnergyStage: buying goods %d\n", amount);
      SendBuyEnergy(amount);
      break;
    }
    default:
      break;  // another owner's alert keeps its id
  }
}

}  // namespace GamePlay

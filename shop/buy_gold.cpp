/*
 * Shows the gold and diamond window and carries out diamond-for-gold exchanges. Open picks the
 * tab, and Refresh sets the headers and, for the exchange tab, builds one offer per matching row
 * of the buy table. An offer's button leads through AskExchange to a confirmation alert, whose
 * answer reaches OnEvent; a confirmation sends the purchase, and HanderMessage takes the loading
 * down when the answer arrives. pendingKey_ holds the offer while the alert is open, and
 * exchangeOnItsWay_ marks a request waiting for its answer.
 */
#include "shop/buy_gold.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/protocol/message_ids.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/account_request.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::BuyNewRow;
using GamePlay::PlayerDataUpdater;

const MYUI::ControlBinding<BuyGold> kBindings[] = {
    LB_BIND_CONTROL(BuyGold, pnlWindow),
    LB_BIND_CONTROL(BuyGold, m_pnlSelect),
    LB_BIND_CONTROL(BuyGold, pnlExchangeTitle),
    LB_BIND_CONTROL(BuyGold, pnlBuyTitle),
    LB_BIND_CONTROL(BuyGold, btnExchange),
    LB_BIND_CONTROL(BuyGold, btnBuy),
    LB_BIND_CONTROL(BuyGold, picSelect),
    LB_BIND_CONTROL(BuyGold, lstExchange),
    LB_BIND_CONTROL(BuyGold, lstBuyGold),
    LB_BIND_CONTROL(BuyGold, lblTitle),
    LB_BIND_CONTROL(BuyGold, lblCoin),
    LB_BIND_CONTROL(BuyGold, picDiamond),
    LB_BIND_CONTROL(BuyGold, picDiamond2),
    LB_BIND_CONTROL(BuyGold, picGold),
    LB_BIND_CONTROL(BuyGold, picGold2),
    LB_BIND_CONTROL(BuyGold, btnClose),
    LB_BIND_CONTROL(BuyGold, btnClose2),
    LB_BIND_CONTROL(BuyGold, picMask),
    LB_BIND_CONTROL(BuyGold, m_btnBuyGold),
    LB_BIND_CONTROL(BuyGold, m_lblBuyGold),
    LB_BIND_CONTROL(BuyGold, m_btnDiamondExchange),
    LB_BIND_CONTROL(BuyGold, m_lblDiamondExchange),
    LB_BIND_CONTROL(BuyGold, m_btnSelectClose),
};

// The offer template's parts that start hidden; picGold and lblCoin follow
// them in the template and are shown by every offer.
const char* const kOfferParts[] = {"picSC1", "picSC2", "picPresentDiamond", "picSong", "picEnergy",
                                   "picDiamond", "lblSC3", "lblSC2", "lblSC1", "lblSong",
                                   "lblCount", "lblX", "LabelDesc", "btnBuy", "pnlCoin"};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::DirectChild;

void MoveX(MYUI::Control* c, int32_t x) {
  // An unchanged position returns early and spares a needless new layout.
  if (c == nullptr || c->Position.x == x) return;
  c->Position.x = x;
  c->InvalidateLayout();
}

// A missing control counts as width 0, so the arrange methods can calculate without testing each
// one.
int32_t WidthOf(const MYUI::Control* c) { return c ? c->CurrentSize.width : 0; }

void SetButtonText(MYUI::Button* b, int32_t textId) {
  if (b) b->SetText(Config()->GetTableTextW(textId));
}

}  // namespace

// [SECTION] layout class

void BuyGold::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // The offers run side by side.
  if (lstExchange) {
    // Dragging is limited to the direction in which the offers run.
    lstExchange->Vertical = false;
    lstExchange->SetDragScrollX(true);
    lstExchange->SetDragScrollY(false);
  }
}

std::span<const MYUI::ControlBinding<BuyGold>> BuyGold::Bindings() { return kBindings; }

MYUI::Window* BuyGold::Create() { return ScreenKit::CreateScreen<BuyGoldImpl>("BuyGold"); }

// [SECTION] behaviour

BuyGoldImpl* BuyGoldImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new BuyGoldImpl();
}

BuyGoldImpl::BuyGoldImpl() {
  AddSpriteSet("BuyGold");
  // The window is registered with both the event manager and the message dispatcher. The
  // destructor has to undo both, or they would keep a pointer to a deleted window.
  EventManager::GetInstance()->AddHandler(this);
  m_msgIds = {MsgId::kSubMessage};
  GamePlay::MessageDispatcher::GetInstance()->RegisterHandler(this);
}

BuyGoldImpl::~BuyGoldImpl() {
  EventManager::GetInstance()->RemoveHandler(this);
  GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(this);
}

// The gold amount is the first int32 of the row's value block, at bytes 0 to 3.
int32_t BuyGoldImpl::GoldOf(const BuyNewRow& row) {
  return lb::ByteReader(row.b135.data(), row.b135.size()).I32At(0);
}

int32_t BuyGoldImpl::DiamondsOf(const BuyNewRow& row) {
  // Byte 12 is the start of the fourth int32 (3 * 4 = 12). The energy popup takes its price from
  // byte 4 instead, so the two kinds of row do not share a price field.
  return lb::ByteReader(row.b135.data(), row.b135.size()).I32At(12);
}

void BuyGoldImpl::Open(int32_t tab) {
  // Set before Refresh, which chooses the layout by it.
  tab_ = tab;
  Refresh();
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Sent on each opening, even when the window was already visible.
  GamePlay::MessageManager::GetInstance()->SendFollowUps();
}

void BuyGoldImpl::Refresh() {
  ScreenKit::SetShown(m_pnlSelect, false);
  ScreenKit::SetShown(pnlWindow, true);
  // Only this tab builds a list; the other one just switches the titles, the currency pictures and
  // the balance label.
  if (tab_ == kExchangeTab) {
    ScreenKit::SetShown(pnlBuyTitle, false);
    ScreenKit::SetShown(pnlExchangeTitle, true);
    ArrangeForExchange();
    BuildExchangeList();
    return;
  }
  ScreenKit::SetShown(pnlBuyTitle, true);
  ScreenKit::SetShown(pnlExchangeTitle, false);
  ScreenKit::SetShown(picGold, false);
  ScreenKit::SetShown(picGold2, false);
  ScreenKit::SetShown(picDiamond, true);
  ScreenKit::SetShown(picDiamond2, true);
  ScreenKit::SetText(lblTitle, TextId::kTopUpBuy);
  PlayerDataUpdater::GetInstance()->BindLabel(PlayerDataUpdater::kDiamonds, lblCoin);
}

// The exchange header first, the selection mark centred under it.
void BuyGoldImpl::ArrangeForExchange() {
  // With btnExchange 200 wide and the mark 40 wide, btnExchange sits at 0, the mark at (200 - 40)
  // / 2 = 80 and btnBuy at 200.
  MoveX(btnExchange, 0);
  MoveX(picSelect, (WidthOf(btnExchange) - WidthOf(picSelect)) / 2);
  MoveX(btnBuy, WidthOf(btnExchange));
  SetButtonText(btnBuy, TextId::kTopUpDiamondsTab);
  SetButtonText(btnExchange, TextId::kTopUpExchangeTab);
}

// The two header buttons trade places, but the captions stay with the place: the left one reads
// the exchange text and the right one the diamonds text in both arrangements. With btnBuy 180,
// btnExchange 200 and the mark 40 wide, btnExchange moves to 180 and the mark to 180 + 80 = 260.
// btnBuy is therefore always the tab that is not selected, which is why OnClick switches tabs on
// btnBuy alone.
void BuyGoldImpl::ArrangeForDiamonds() {
  MoveX(btnExchange, WidthOf(btnBuy));
  MoveX(picSelect, WidthOf(btnBuy) + (WidthOf(btnExchange) - WidthOf(picSelect)) / 2);
  MoveX(btnBuy, 0);
  SetButtonText(btnBuy, TextId::kTopUpExchangeTab);
  SetButtonText(btnExchange, TextId::kTopUpDiamondsTab);
}

void BuyGoldImpl::BuildExchangeList() {
  // The other list is hidden even when the exchange list is missing from the layout.
  ScreenKit::SetShown(lstBuyGold, false);
  if (lstExchange == nullptr) return;
  ScreenKit::SetShown(lstExchange, true);
  lstExchange->RemoveAllChildren(1);
  lstExchange->InvalidateLayout();
  // A rebuilt list starts at its first offer again, wherever the player had scrolled before.
  lstExchange->SetScrollX(0);
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<BuyNewRow>() : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const BuyNewRow* row = tables->Row<BuyNewRow>(i);
    // Energy packages and other kinds live in the same table and are skipped.
    if (row == nullptr || row->itemKind != kExchangeKind) continue;
    AddExchangeItem(GoldOf(*row), DiamondsOf(*row), row->entryId);
  }
}

void BuyGoldImpl::AddExchangeItem(int32_t gold, int32_t diamonds, int32_t key) {
  MYUI::Control* offer = lstExchange ? lstExchange->AddItem() : nullptr;
  if (offer == nullptr) return;
  // Hides the template's optional parts first, so that only what an exchange needs is switched on
  // below. A part added to the template and not listed in kOfferParts would show on these offers.
  for (const char* part : kOfferParts) ScreenKit::SetShown(DirectChild(offer, part), false);
  auto* buy = MYUI::ControlAs<MYUI::Button>(DirectChild(offer, "btnBuy"));
  auto* count = MYUI::ControlAs<MYUI::Label>(DirectChild(offer, "lblCount"));
  if (buy == nullptr || count == nullptr) {
    // An offer without its amount or its button would sell blind.
    LB_LOG("BuyGoldImpl::AddExchangeItem...the offer template lacks btnBuy or lblCount: offer %d left out", key);
    lstExchange->RemoveChild(offer, 1);
    return;
  }
  // The row's entry id travels in the button; AskExchange uses it to find the row again.
  buy->UserValue = key;
  ScreenKit::SetShown(DirectChild(offer, "picGold"), true);
  count->SetText(TextUtil::IntToWString(gold));
  count->SetVisible(true);
  ScreenKit::SetShown(DirectChild(offer, "pnlCoin"), true);
  if (auto* price = MYUI::ControlAs<MYUI::Label>(DirectChild(offer, "lblCoin"))) {
    price->SetText(TextUtil::IntToWString(diamonds));
    price->SetVisible(true);
  }
  buy->SetText(Config()->GetTableTextW(TextId::kTopUpBuy));
  // btnBuy was hidden with the other parts above, so it has to be shown again once it is filled.
  buy->SetVisible(true);
}

void BuyGoldImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  // All three controls close the window and release its art, but only the two buttons make a
  // sound.
  if (s == btnClose || s == btnClose2 || s == picMask) {
    if (Visible) {
      SetVisible(false);
      ReleaseSpriteSets();
    }
    if (s != picMask) ScreenKit::PlayButtonSound();
  }
  if (btnBuy != nullptr && s == btnBuy) {
    ScreenKit::PlayButtonSound();
    // The mark's position serves as the record of the selected tab. With the widths 180, 200 and
    // 40, the mark at 80 is below 200 and means exchange, so the click goes to diamonds; at 260 it
    // means diamonds, so the click goes back. Widths that put the diamonds position below
    // btnExchange's width would break this test.
    if (picSelect && picSelect->Position.x < WidthOf(btnExchange)) {
      ArrangeForDiamonds();
    } else {
      ArrangeForExchange();
      BuildExchangeList();
    }
  }
  // Offer buttons are recognised by name, since each offer has its own copy; those inside
  // lstBuyGold are not exchanges and are left out.
  if (s->name == "btnBuy" && !(lstBuyGold && lstBuyGold->ContainsDescendant(s))) AskExchange(s);
}

void BuyGoldImpl::AskExchange(MYUI::Control* sender) {
  ScreenKit::PlayButtonSound();
  const int32_t key = sender->UserValue;
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // The amounts are read from the table again, not from the labels, and an id without a row ends
  // here without a question.
  const BuyNewRow* row = tables ? tables->Find<BuyNewRow>(key) : nullptr;
  if (row == nullptr) return;
  const GamePlay::GameConfig* config = Config();
  const int32_t price = DiamondsOf(*row);
  // A balance equal to the price is enough: with a price of 100, 99 diamonds are refused and 100
  // go on to the question.
  if (PlayerDataUpdater::GetInstance()->GetValue(PlayerDataUpdater::kDiamonds) < price) {
    ShowConfirmAlert(kNoDiamondAlert, "", config->GetTableText(TextId::kNotEnoughDiamonds),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
    return;
  }
  // A downloaded text: filled only when it asks for the two numbers.
  const std::string message =
      lb::FormatTextIfKinds(config->GetTableText(TextId::kTopUpExchangeAsk), "dd", {price, GoldOf(*row)});
  // Stored before the alert goes up, so that the answer finds its offer in OnEvent.
  pendingKey_ = key;
  ShowConfirmAlert(kExchangeAlert, "", message, config->GetTableText(TextId::kConfirmOk),
                   config->GetTableText(TextId::kConfirmCancel));
}

void BuyGoldImpl::OnEvent(int eventId) {
  // Answers to other alerts, such as the one for too few diamonds, pass by untouched.
  if (gGame == nullptr || gGame->currentAlertId != kExchangeAlert) return;
  if (eventId != GameEvent::kAlertConfirmed && eventId != GameEvent::kAlertCancelled) return;
  // Only the copy that asked holds the offer; the others leave the answer
  // alone.
  if (pendingKey_ == 0) return;
  const int32_t key = pendingKey_;
  // The key and the alert id are cleared before anything is sent, on a cancel as well, so a second
  // event for the same alert cannot start another exchange.
  pendingKey_ = 0;
  gGame->currentAlertId = 0;
  if (eventId != GameEvent::kAlertConfirmed) return;
  // Diamonds for gold: one exchange per confirmation, under the wait box,
  // and the same serial when the player asks again after a time-out.
  ScreenKit::SendConfirmedAccountRequest([&] {
    // The lambda refers to the local key, so it has to run before OnEvent returns.
    GamePlay::MessageManager::GetInstance()->SendBuyGoods(key, 0);
    // Set only when the request is really made, so HanderMessage waits for an answer only then.
    exchangeOnItsWay_ = true;
  });
}

void BuyGoldImpl::HanderMessage(const MessageRecord* record) {
  // Energy purchases are answered with the same sub id, so the flag decides whether this answer
  // belongs to an exchange from this window.
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage || record->subId != SubId::kBuyGoodsResponse ||
      !exchangeOnItsWay_)
    return;
  // Cleared on the first answer, so a repeated one cannot take down a loading that someone else
  // has raised. The result itself is not read here.
  exchangeOnItsWay_ = false;
  HideLoading();
}

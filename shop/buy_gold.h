// The top-up window: the diamond view (the player's diamonds) and the
// exchange view, whose offers of the buy list turn diamonds into gold.
//
// Every screen that offers gold keeps its own copy (the top bar, the PaPa,
// floor and guild screens). Each copy listens for the alert answers, but
// only the copy that raised the exchange confirmation holds a pending offer,
// so only that one sends the exchange.
#pragma once

#include <cstdint>
#include <span>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct BuyNewRow;
}

// Layout class of "Tap/BuyGold.uilayout".
class BuyGold : public MYUI::PopupWindow {
 public:
  MYUI::Panel* pnlWindow = nullptr;
  MYUI::Panel* m_pnlSelect = nullptr;
  MYUI::Panel* pnlExchangeTitle = nullptr;
  MYUI::Panel* pnlBuyTitle = nullptr;
  MYUI::Button* btnExchange = nullptr;
  MYUI::Button* btnBuy = nullptr;
  MYUI::Picture* picSelect = nullptr;
  MYUI::ListBoxAdv* lstExchange = nullptr;
  MYUI::ListBoxAdv* lstBuyGold = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Picture* picDiamond = nullptr;
  MYUI::Picture* picDiamond2 = nullptr;
  MYUI::Picture* picGold = nullptr;
  MYUI::Picture* picGold2 = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Button* btnClose2 = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Button* m_btnBuyGold = nullptr;
  MYUI::Label* m_lblBuyGold = nullptr;
  MYUI::Button* m_btnDiamondExchange = nullptr;
  MYUI::Label* m_lblDiamondExchange = nullptr;
  MYUI::Button* m_btnSelectClose = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<BuyGold>> Bindings();
  // The window, built from its layout, appended to the UI root, hidden.
  static MYUI::Window* Create();
};

class BuyGoldImpl : public BuyGold, public EventManagerHandler, public GamePlay::MsgHander {
 public:
  static constexpr int32_t kExchangeTab = 2;
  static constexpr int32_t kDiamondTab = 3;
  // The exchange's confirmation, and the one that offers diamonds when
  // there are too few (the top bar answers it).
  static constexpr int32_t kExchangeAlert = 44;
  static constexpr int32_t kNoDiamondAlert = 43;
  // The buy list's kind of a diamond-to-gold offer.
  static constexpr uint8_t kExchangeKind = 1;

  static BuyGoldImpl* Create();
  BuyGoldImpl();
  ~BuyGoldImpl() override;

  // Sets the tab, refreshes, shows the window and asks the server for the
  // gold and diamond balances.
  void Open(int32_t tab);
  void Refresh();
  void BuildExchangeList();
  void AddExchangeItem(int32_t gold, int32_t diamonds, int32_t key);

  void OnClick(MYUI::UIEventArgs* args) override;
  void OnEvent(int eventId) override;
  // The exchange's answer takes down the wait box this copy raised; what
  // it shows is the player data's (PlayerDataUpdater).
  void HanderMessage(const MessageRecord* record) override;

  int32_t GetTab() const { return tab_; }
  int32_t GetPendingKey() const { return pendingKey_; }

  // The gold an offer gives and its price in diamonds.
  static int32_t GoldOf(const GamePlay::BuyNewRow& row);
  static int32_t DiamondsOf(const GamePlay::BuyNewRow& row);

 private:
  void ArrangeForExchange();
  void ArrangeForDiamonds();
  void AskExchange(MYUI::Control* sender);

  int32_t tab_ = kDiamondTab;
  int32_t pendingKey_ = 0;
  bool exchangeOnItsWay_ = false;
};

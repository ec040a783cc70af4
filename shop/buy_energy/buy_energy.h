// The energy packages' popup, opened by the top bar's energy "+": one row
// per package of the buy list (its energy points and its price in gold at
// the server's energy price rate) and the player's gold. A row's buy button
// remembers the package and asks for a confirmation (alert 5); the energy
// purchase handler sends the purchase when the player confirms. The popup
// is made once and shown again; every refresh rebuilds the rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

class BuyEnergyUIImpl;

// Layout class of "Tap/BuyEnergy.uilayout".
class BuyEnergy : public MYUI::PopupWindow {
 public:
  MYUI::ListBoxAdv* lstBuyEnergy = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<BuyEnergy>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static BuyEnergyUIImpl* Create();
};

class BuyEnergyUIImpl : public BuyEnergy {
 public:
  // The confirmation the energy purchase handler answers.
  static constexpr int32_t kBuyAlert = 5;
  // The buy list's kind of an energy package.
  static constexpr uint8_t kEnergyKind = 2;

  static BuyEnergyUIImpl* Create();
  BuyEnergyUIImpl();

  // Title, the gold balance (kept current from then on) and the rows.
  void Refresh();
  void BuildList();
  // What the confirmation says for the package of a buy button: built by
  // joining texts, so no downloaded text is ever a format. Empty when the
  // button is not in the list.
  std::string BuildConfirmText(MYUI::Control* button) const;

  // A package's price shown at `ratePercent`: single precision,
  // truncated toward zero, held within int32.
  static int32_t RatedPrice(int32_t price, int32_t ratePercent);

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

  // The goods id of the package whose buy button was pressed last; 0
  // before any. The energy purchase sends it once confirmed.
  int32_t selectedGoodsId = 0;

  // The Buy button of the package `goodsId` in the list; nullptr when the
  // list has none.
  MYUI::Control* BuyButtonOf(int32_t goodsId) const;
};

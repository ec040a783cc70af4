// The buy-energy popup: the energy packages the player can buy with gold.
// It records the package whose buy button was tapped and asks for
// confirmation (alert 5); BuyEnergyStage sends the purchase.
//
// BuyEnergy is the layout class of "Tap/BuyEnergy.uilayout"; BuyEnergyUIImpl
// fills it. Until the popup is built, Create answers null and the energy
// purchase shows nothing.
#pragma once

#include <cstdint>

#include "ui/window.h"

class BuyEnergyUIImpl;

class BuyEnergy : public MYUI::PopupWindow {
 public:
  // The popup, built from its layout, added to the UI root and hidden; null
  // when it cannot be made.
  static BuyEnergyUIImpl* Create();
};

class BuyEnergyUIImpl : public BuyEnergy {
 public:
  // Title, gold balance and the package list at the current energy price rate.
  void Refresh();

  // The goods id of the package whose buy button was tapped last (0: none).
  int32_t selectedGoodsId = 0;
};

// The top-up window: buying gold with diamonds (tab 2) and the other
// top-up tabs. The top bar owns the one window.
#pragma once

#include <cstdint>

#include "ui/window.h"

// Layout class of "Tap/BuyGold.uilayout".
class BuyGold : public MYUI::PopupWindow {
 public:
  // The window, built from its layout, appended to the UI root, hidden.
  static MYUI::Window* Create();
};

class BuyGoldImpl : public BuyGold {
 public:
  static constexpr int32_t kExchangeTab = 2;

  static BuyGoldImpl* Create();
  BuyGoldImpl();

  // Opens the window on `tab`, refreshed.
  void Open(int32_t tab);
  void Refresh();
  int32_t GetTab() const { return tab_; }

 private:
  int32_t tab_ = 0;
};

// What the main page and its top bar ask of the shop's popups over them:
// the daily stars, the wheel of fortune and the login-reward popup. The
// shop answers (shop/shop_ports.h); bootstrap plugs it in. Every default
// logs once that it is not wired and answers "nothing new", so a screen
// runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace GamePlay {

class ShopPopupPort {
 public:
  virtual ~ShopPopupPort() = default;

  virtual int32_t CountReceivableStarTasks();
  virtual void ShowStarDailyUI();
  virtual void EnterWheelFortune();
  virtual bool IsWheelFortuneOpen();
  virtual bool IsWheelFortuneReady();
  virtual void RefreshActiveLoginPopup();
  // Closes the wheel and the daily stars.
  virtual void CloseMainPagePopups();
};

// Not owned; null restores the defaults.
void SetShopPopupPort(ShopPopupPort* port);
ShopPopupPort& ShopPopups();

}  // namespace GamePlay

/*
 * Holds the slot through which the main page reaches the shop's popups, with ShopPopupPort's own
 * methods as logged, do-nothing answers: no tasks to receive and a wheel neither open nor ready.
 */
#include "screens/kit/shop_popup_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

int32_t ShopPopupPort::CountReceivableStarTasks() {
  lb::LogUnwired("ShopPopupPort::CountReceivableStarTasks");
  return 0;
}
void ShopPopupPort::ShowStarDailyUI() { lb::LogUnwired("ShopPopupPort::ShowStarDailyUI"); }
void ShopPopupPort::EnterWheelFortune() { lb::LogUnwired("ShopPopupPort::EnterWheelFortune"); }
bool ShopPopupPort::IsWheelFortuneOpen() {
  lb::LogUnwired("ShopPopupPort::IsWheelFortuneOpen");
  return false;
}
bool ShopPopupPort::IsWheelFortuneReady() {
  lb::LogUnwired("ShopPopupPort::IsWheelFortuneReady");
  return false;
}
void ShopPopupPort::RefreshActiveLoginPopup() { lb::LogUnwired("ShopPopupPort::RefreshActiveLoginPopup"); }
void ShopPopupPort::CloseMainPagePopups() { lb::LogUnwired("ShopPopupPort::CloseMainPagePopups"); }

namespace {
// constinit guarantees initialization at compile time, so the slot is already set up if another
// file's static initializer calls SetShopPopupPort or ShopPopups.
constinit PortSlot<ShopPopupPort> gSlot;
}  // namespace

void SetShopPopupPort(ShopPopupPort* port) { gSlot.Set(port); }
ShopPopupPort& ShopPopups() { return gSlot.Get(); }

}  // namespace GamePlay

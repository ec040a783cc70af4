/*
 * Holds the top-up port in use and the defaults that stand in for it.
 */
#include "screens/kit/top_up_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

// Callers must be ready for null, as OpenSongStart is when it skips the refresh.
MYUI::Window* TopUpPort::CreateBuyGold() {
  lb::LogUnwired("TopUpPort::CreateBuyGold");
  return nullptr;
}
void TopUpPort::OpenBuyGold(MYUI::Window*, int32_t) { lb::LogUnwired("TopUpPort::OpenBuyGold"); }
void TopUpPort::RefreshBuyGold(MYUI::Window*) { lb::LogUnwired("TopUpPort::RefreshBuyGold"); }

namespace {
constinit PortSlot<TopUpPort> gSlot;
}  // namespace

void SetTopUpPort(TopUpPort* port) { gSlot.Set(port); }
TopUpPort& TopUp() { return gSlot.Get(); }

}  // namespace GamePlay

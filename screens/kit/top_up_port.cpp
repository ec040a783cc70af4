#include "screens/kit/top_up_port.h"

#include "platform/gaps.h"

namespace GamePlay {

MYUI::Window* TopUpPort::CreateBuyGold() {
  lb::LogUnwired("TopUpPort::CreateBuyGold");
  return nullptr;
}
void TopUpPort::OpenBuyGold(MYUI::Window*, int32_t) { lb::LogUnwired("TopUpPort::OpenBuyGold"); }
void TopUpPort::RefreshBuyGold(MYUI::Window*) { lb::LogUnwired("TopUpPort::RefreshBuyGold"); }

namespace {
TopUpPort gDefaults;
TopUpPort* gPort = &gDefaults;
}  // namespace

void SetTopUpPort(TopUpPort* port) { gPort = port ? port : &gDefaults; }
TopUpPort& TopUp() { return *gPort; }

}  // namespace GamePlay

/*
 * Holds the membership and noble defaults and the slot that swaps them for a real port. The
 * queries answer false or 0, which leaves membership signs, noble gifts and privileges off, and
 * the two popup calls do nothing but log.
 */
#include "screens/kit/privilege_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

void PrivilegePort::ShowVipUI() { lb::LogUnwired("PrivilegePort::ShowVipUI"); }
bool PrivilegePort::VipSignsOn() {
  lb::LogUnwired("PrivilegePort::VipSignsOn");
  return false;
}
int32_t PrivilegePort::GetOwnVipKind() {
  lb::LogUnwired("PrivilegePort::GetOwnVipKind");
  return 0;
}
// The type goes unread: 0 stands for no noble level whichever privilege is asked.
int32_t PrivilegePort::GetBestPrivilegeNobleLevel(int32_t) {
  lb::LogUnwired("PrivilegePort::GetBestPrivilegeNobleLevel");
  return 0;
}
bool PrivilegePort::IsNobleEnabled() {
  lb::LogUnwired("PrivilegePort::IsNobleEnabled");
  return false;
}
bool PrivilegePort::HasUnreceivedNobleGift() {
  lb::LogUnwired("PrivilegePort::HasUnreceivedNobleGift");
  return false;
}
void PrivilegePort::ShowNobleUI() { lb::LogUnwired("PrivilegePort::ShowNobleUI"); }

namespace {
constinit PortSlot<PrivilegePort> gSlot;
}  // namespace

void SetPrivilegePort(PrivilegePort* port) { gSlot.Set(port); }
PrivilegePort& Privileges() { return gSlot.Get(); }

}  // namespace GamePlay

/*
 * Supplies logging fallbacks for the floor mode and the slot behind Floors(), so screens can call
 * the port before one is installed.
 */
#include "screens/kit/floor_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool FloorPort::IsShortFloorStart() {
  lb::LogUnwired("FloorPort::IsShortFloorStart");
  // The fallbacks that return a value describe a state without a floor: no short floor start here,
  // and an empty goal text below.
  return false;
}
std::wstring FloorPort::GetFloorGoalText() {
  lb::LogUnwired("FloorPort::GetFloorGoalText");
  return {};
}
void FloorPort::SetFloorRefetch(bool) { lb::LogUnwired("FloorPort::SetFloorRefetch"); }
void FloorPort::SetFloorClosed(bool) { lb::LogUnwired("FloorPort::SetFloorClosed"); }
void FloorPort::ShowFriendsFloorInvite() { lb::LogUnwired("FloorPort::ShowFriendsFloorInvite"); }
void FloorPort::OpenVersusRewardBox() { lb::LogUnwired("FloorPort::OpenVersusRewardBox"); }

namespace {
constinit PortSlot<FloorPort> gSlot;
}  // namespace

void SetFloorPort(FloorPort* port) { gSlot.Set(port); }
FloorPort& Floors() { return gSlot.Get(); }

}  // namespace GamePlay

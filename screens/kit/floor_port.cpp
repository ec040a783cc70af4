#include "screens/kit/floor_port.h"

#include "platform/gaps.h"

namespace GamePlay {

bool FloorPort::IsShortFloorStart() {
  lb::LogUnwired("FloorPort::IsShortFloorStart");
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
FloorPort gDefaults;
FloorPort* gPort = &gDefaults;
}  // namespace

void SetFloorPort(FloorPort* port) { gPort = port ? port : &gDefaults; }
FloorPort& Floors() { return *gPort; }

}  // namespace GamePlay

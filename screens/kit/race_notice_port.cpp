/*
 * Says there are no race notices and no window for them until SetRaceNoticePort installs a port;
 * the two answers agree, so a caller that checks HasRaceNotices first does not reach the null.
 */
#include "screens/kit/race_notice_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool RaceNoticePort::HasRaceNotices() {
  lb::LogUnwired("RaceNoticePort::HasRaceNotices");
  return false;
}
MYUI::Window* RaceNoticePort::GetRaceNoticeWindow() {
  lb::LogUnwired("RaceNoticePort::GetRaceNoticeWindow");
  return nullptr;
}

namespace {
constinit PortSlot<RaceNoticePort> gSlot;
}  // namespace

void SetRaceNoticePort(RaceNoticePort* port) { gSlot.Set(port); }
RaceNoticePort& RaceNotices() { return gSlot.Get(); }

}  // namespace GamePlay

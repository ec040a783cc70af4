/*
 * Holds the fallback answers of the notice port and the slot through which Notices reaches the
 * installed one.
 */
#include "screens/kit/notice_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool NoticePort::HasNewInnerNotices() {
  lb::LogUnwired("NoticePort::HasNewInnerNotices");
  return false;
}
MYUI::Window* NoticePort::GetPublicNoticeWindow() {
  lb::LogUnwired("NoticePort::GetPublicNoticeWindow");
  return nullptr;
}
void NoticePort::SendFetchMessageCount() { lb::LogUnwired("NoticePort::SendFetchMessageCount"); }
void NoticePort::CloseMainPagePopups() { lb::LogUnwired("NoticePort::CloseMainPagePopups"); }

namespace {
// Initialised at compile time, so SetNoticePort may run even during the start-up of other static
// objects.
constinit PortSlot<NoticePort> gSlot;
}  // namespace

void SetNoticePort(NoticePort* port) { gSlot.Set(port); }
NoticePort& Notices() { return gSlot.Get(); }

}  // namespace GamePlay

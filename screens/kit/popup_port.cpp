/*
 * Answers for the main page's popups when no manager is plugged in: flags are false, the count is
 * 0, windows are null and the actions only log. Popups() returns whichever port the slot holds at
 * that moment, so the answer can change between two calls.
 */
#include "screens/kit/popup_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool PopupPort::HasNewInnerNotices() {
  lb::LogUnwired("PopupPort::HasNewInnerNotices");
  return false;
}
// RaceNoticePort asks the same question through its own slot, so a port installed here does not
// change what RaceNotices() answers.
bool PopupPort::HasRaceNotices() {
  lb::LogUnwired("PopupPort::HasRaceNotices");
  return false;
}
// Callers have to test the result before using it, as null is a normal answer here.
MYUI::Window* PopupPort::GetRaceNoticeWindow() {
  lb::LogUnwired("PopupPort::GetRaceNoticeWindow");
  return nullptr;
}
MYUI::Window* PopupPort::GetPublicNoticeWindow() {
  lb::LogUnwired("PopupPort::GetPublicNoticeWindow");
  return nullptr;
}
int32_t PopupPort::CountReceivableStarTasks() {
  lb::LogUnwired("PopupPort::CountReceivableStarTasks");
  return 0;
}
void PopupPort::ShowStarDailyUI() { lb::LogUnwired("PopupPort::ShowStarDailyUI"); }
void PopupPort::EnterWheelFortune() { lb::LogUnwired("PopupPort::EnterWheelFortune"); }
bool PopupPort::IsWheelFortuneOpen() {
  lb::LogUnwired("PopupPort::IsWheelFortuneOpen");
  return false;
}
bool PopupPort::IsWheelFortuneReady() {
  lb::LogUnwired("PopupPort::IsWheelFortuneReady");
  return false;
}
void PopupPort::CloseMainPagePopups() { lb::LogUnwired("PopupPort::CloseMainPagePopups"); }
void PopupPort::RefreshActiveLoginPopup() { lb::LogUnwired("PopupPort::RefreshActiveLoginPopup"); }
void PopupPort::SendFetchMessageCount() { lb::LogUnwired("PopupPort::SendFetchMessageCount"); }

namespace {
constinit PortSlot<PopupPort> gSlot;
}  // namespace

void SetPopupPort(PopupPort* port) { gSlot.Set(port); }
PopupPort& Popups() { return gSlot.Get(); }

}  // namespace GamePlay

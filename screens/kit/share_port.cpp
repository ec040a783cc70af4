/*
 * Holds the slot through which screens reach the sharing feature, and the answers SharePort gives
 * by itself: it logs the call, refuses shares and creates no share views. SetSharePort fills the
 * slot and Shares() reads it.
 */
#include "screens/kit/share_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool SharePort::CanShare(int32_t) {
  lb::LogUnwired("SharePort::CanShare");
  return false;
}
void SharePort::ResetShareState(int32_t) { lb::LogUnwired("SharePort::ResetShareState"); }
void SharePort::OpenShareBoard(int32_t, IShareHandler*, int32_t) { lb::LogUnwired("SharePort::OpenShareBoard"); }
void SharePort::ShareFromMainPage(int32_t, int32_t, const std::string&) {
  lb::LogUnwired("SharePort::ShareFromMainPage");
}
void SharePort::ClearShareRecords() { lb::LogUnwired("SharePort::ClearShareRecords"); }
void SharePort::SendShareReport() { lb::LogUnwired("SharePort::SendShareReport"); }
// Null is a regular answer here and in CreateFloorSumShare, so callers test it before using the
// view.
RankChangeShareView* SharePort::CreateRankChangeShare() {
  lb::LogUnwired("SharePort::CreateRankChangeShare");
  return nullptr;
}
FloorSumShareView* SharePort::CreateFloorSumShare() {
  lb::LogUnwired("SharePort::CreateFloorSumShare");
  return nullptr;
}

namespace {
constinit PortSlot<SharePort> gSlot;
}  // namespace

void SetSharePort(SharePort* port) { gSlot.Set(port); }
SharePort& Shares() { return gSlot.Get(); }

}  // namespace GamePlay

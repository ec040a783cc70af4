/*
 * Holds the winner port in use; with the defaults both requests only log, so no stage change comes
 * from them.
 */
#include "screens/kit/winner_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

void WinnerPort::ShowWinnerNotice(int32_t, int32_t) { lb::LogUnwired("WinnerPort::ShowWinnerNotice"); }
void WinnerPort::ShowWinnerRewardDesc() { lb::LogUnwired("WinnerPort::ShowWinnerRewardDesc"); }

namespace {
constinit PortSlot<WinnerPort> gSlot;
}  // namespace

void SetWinnerPort(WinnerPort* port) { gSlot.Set(port); }
WinnerPort& Winners() { return gSlot.Get(); }

}  // namespace GamePlay

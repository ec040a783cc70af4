#include "screens/kit/start_lock_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool StartLockPort::IsClickLocked(int32_t) {
  lb::LogUnwired("StartLockPort::IsClickLocked");
  return false;
}

namespace {
constinit PortSlot<StartLockPort> gSlot;
}  // namespace

void SetStartLockPort(StartLockPort* port) { gSlot.Set(port); }
StartLockPort& StartLocks() { return gSlot.Get(); }

}  // namespace GamePlay

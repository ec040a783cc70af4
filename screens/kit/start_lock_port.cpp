#include "screens/kit/start_lock_port.h"

#include "platform/gaps.h"

namespace GamePlay {

bool StartLockPort::IsClickLocked(int32_t) {
  lb::LogUnwired("StartLockPort::IsClickLocked");
  return false;
}

namespace {
StartLockPort gDefaults;
StartLockPort* gPort = &gDefaults;
}  // namespace

void SetStartLockPort(StartLockPort* port) { gPort = port ? port : &gDefaults; }
StartLockPort& StartLocks() { return *gPort; }

}  // namespace GamePlay

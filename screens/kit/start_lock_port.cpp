/*
 * Answers whether a start screen is locked by asking the stage itself, and holds the port through
 * which this is asked.
 */
#include "screens/kit/start_lock_port.h"

#include "app/game.h"
#include "core/stage.h"
#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool StartLockPort::IsClickLocked(int32_t) {
  lb::LogUnwired("StartLockPort::IsClickLocked");
  return false;
}

bool StageStartLocks::IsClickLocked(int32_t stageId) {
  const Game* game = Game::GetInstance();
  // A cast of null gives null, so no game, no such stage and a stage of another class all end as
  // "not locked".
  const auto* start = dynamic_cast<const LockingStart*>(game ? game->FindStage(stageId) : nullptr);
  return start != nullptr && start->IsStartLocked();
}

namespace {
constinit PortSlot<StartLockPort> gSlot;
}  // namespace

void SetStartLockPort(StartLockPort* port) { gSlot.Set(port); }
StartLockPort& StartLocks() { return gSlot.Get(); }

}  // namespace GamePlay

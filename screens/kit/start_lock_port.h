// What the top bar asks of the start screens of other features (music
// info, floors, friends' floors, guild songs, PaPa): whether a start is
// under way. Each start stage answers; bootstrap wires it. The default logs
// once that it is not wired and answers "not locked", so a screen runs
// without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace GamePlay {

class StartLockPort {
 public:
  virtual ~StartLockPort() = default;

  // The click lock of a start screen, by its stage id: set by its start
  // button, cleared once more than 3,000 ms have passed.
  virtual bool IsClickLocked(int32_t stageId);
};

// Not owned; null restores the defaults.
void SetStartLockPort(StartLockPort* port);
StartLockPort& StartLocks();

}  // namespace GamePlay

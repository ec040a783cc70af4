// What the top bar asks of the start screens of other features (music
// info, floors, friends' floors, guild songs, PaPa): whether a start is
// under way. Each such start stage is a `LockingStart` and answers for
// itself; `StageStartLocks` asks the game's stage of the id, so no list of
// start screens is kept anywhere. The port's default logs once that it is
// not wired and answers "not locked", so a screen runs without it and a
// test installs a double (tests/fakes/).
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

// A start stage whose start button locks its screen and the top bar's
// back for a while.
class LockingStart {
 public:
  virtual bool IsStartLocked() const = 0;

 protected:
  ~LockingStart() = default;
};

// The shipped answer: the lock of the stage of that id when it is a
// `LockingStart`; any other screen has no start to wait for.
class StageStartLocks : public StartLockPort {
 public:
  bool IsClickLocked(int32_t stageId) override;
};

// Not owned; null restores the defaults.
void SetStartLockPort(StartLockPort* port);
StartLockPort& StartLocks();

}  // namespace GamePlay

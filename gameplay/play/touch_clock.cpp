#include "gameplay/play/touch_clock.h"

#include "engine/touch_screen.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace GamePlay {

int32_t JudgeClockAtStamp(int32_t frameClock, uint32_t movedAt, uint32_t runsSince, uint32_t stamp, const char* who) {
  const int32_t since = static_cast<int32_t>(stamp - movedAt);
  const int64_t earliest = -int64_t{kTouchStampLimitMs} - int64_t{lb::ElapsedMs(runsSince, movedAt)};
  // A stamp is never later than now (the touch screen refuses those), so
  // however long ago the clock moved, a later stamp is this play's.
  if (since < earliest) {
    LB_LOG("%s: a touch stamped %d ms from its frame is judged at the frame's clock %d", who, since, frameClock);
    return frameClock;
  }
  return frameClock + since;
}

int32_t JudgeClockAtTouch(int32_t frameClock, uint32_t movedAt, uint32_t runsSince, bool running, const char* who) {
  uint32_t at = 0;
  if (!running || !gTouchScreen || !gTouchScreen->InputTime(&at)) return frameClock;
  return JudgeClockAtStamp(frameClock, movedAt, runsSince, at, who);
}

}  // namespace GamePlay

// The game's clocks.
//
// GetTimeMs is the millisecond clock of the whole game: a 32-bit value that
// wraps, read from the monotonic clock so that it never jumps with the wall
// clock. Only differences of two readings mean anything; compare them with
// the wrap-safe helpers below. Wall-clock time is for dates shown or sent.
#pragma once

#include <cstdint>
#include <functional>

uint32_t GetTimeMs();

namespace lb {

// Milliseconds from `earlier` to `later`, correct across one wrap of the
// 32-bit clock. A clock that went back (later before earlier by less than
// half the range) gives 0, never a huge delta.
inline uint32_t ElapsedMs(uint32_t earlier, uint32_t later) {
  uint32_t d = later - earlier;
  return static_cast<int32_t>(d) < 0 ? 0u : d;
}

// True when `a` is strictly after `b` on the wrapping clock.
inline bool TimeAfter(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// Seconds since the Unix epoch, from the wall clock.
int64_t WallClockSeconds();
// Milliseconds since the Unix epoch, from the wall clock.
int64_t WallClockMs();

// Tests replace the millisecond clock; pass nullptr to restore it.
void SetTimeSourceForTesting(std::function<uint32_t()> source);

// A run that must play the same on a loaded machine as on a quiet one:
// from UseSteppedClock on, GetTimeMs moves only by AdvanceSteppedClock
// (the frame loop's fixed step), whatever time really passes.
void UseSteppedClock();
void AdvanceSteppedClock(uint32_t ms);
// How far the stepped clock has run ahead of the real one (0 when behind or
// not stepped). A run that waits this out before each frame never gives a
// peer less real time than the game's own waits promise it.
uint32_t SteppedClockLeadMs();
// False while GetTimeMs is not the time that really passes (stepped, or a
// test's source): what runs on its own time, a sound device, cannot be
// compared with it.
bool IsClockReal();

}  // namespace lb

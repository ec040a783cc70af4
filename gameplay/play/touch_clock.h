// The judge clock at the moment of a touch: the one rule by which both play
// modes (the key lanes and PaPa) judge every finger.
//
// A play stage moves its judge clock once a frame and notes when it did so
// on the game's millisecond clock (`movedAt`). A touch that comes with a
// stamp (the window's event time; an autoplay's due moment) happened
// `stamp - movedAt` after that, so it is judged at `clock + (stamp -
// movedAt)`: the moment the finger landed, whatever the length of the
// frames around it. The frame's clock stands in, with a log line, when:
// - the touch has no stamp (a script's tap) or the clock is not running
//   (no log line: there is nothing better);
// - the stamp lies more than kTouchStampLimitMs before the clock began to
//   run (a minute-old event, another clock). However long the frames were
//   since the clock last moved, a stamp within them is judged where it
//   happened: what the fingers did while the game stalled is judged in the
//   stall, never at the thaw, where it would take notes due long after it;
// - the touch screen refused the stamp: one in the future, one earlier
//   than the stamp before it, a second touch-down on an id already down
//   (TouchScreen::HandleTouch).
// A touch judged at the frame's clock is judged once like any other: the
// rule only picks the moment, never adds a touch. A touch of the game's own
// player (the development autoplay) carries its moment itself
// (TouchScreen::HandleTouchAtMoment): it is judged there.
#pragma once

#include <cstdint>

namespace GamePlay {

// How far before the clock began to run a touch's stamp may lie; a stamp
// older than that is not this play's.
inline constexpr int32_t kTouchStampLimitMs = 1000;

// The longest step the judging of both play stages takes: a short frame's.
// A longer frame is judged as the short frames it stands for.
inline constexpr int32_t kJudgeStepMs = 20;

// The judge clock at the moment of the touch the touch screen is handing
// out now. `frameClock` is the judge clock as the last frame left it,
// `movedAt` the game's clock when it did and `runsSince` the game's clock
// when it began to run without a stop; `who` names the mode in the log.
int32_t JudgeClockAtTouch(int32_t frameClock, uint32_t movedAt, uint32_t runsSince, bool running, const char* who);

// The same for a stamp already in hand (a table of cases, a replay).
int32_t JudgeClockAtStamp(int32_t frameClock, uint32_t movedAt, uint32_t runsSince, uint32_t stamp, const char* who);

}  // namespace GamePlay

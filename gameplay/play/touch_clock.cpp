#include "gameplay/play/touch_clock.h"

#include <algorithm>

#include "engine/touch_screen.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace GamePlay {

void JudgingClock::Begin(int32_t clock, int32_t end) {
  frame_ = begin_ = clock;
  end_ = std::max(end, clock);
  running_ = ranOn_ = judging_ = false;
  inPlay_ = true;
}

void JudgingClock::Stop() {
  inPlay_ = running_ = ranOn_ = false;
  source_ = nullptr;
}

void JudgingClock::Shift(int32_t by) {
  frame_ += by;
  begin_ += by;
}

void JudgingClock::Stand() {
  ranOn_ = running_;
  running_ = false;
}

void JudgingClock::RunFrame(int32_t step, uint32_t frameAt) {
  if (!ranOn_) runsSince_ = frameAt;
  running_ = true;
  int32_t horizon = frame_;
  if (source_ && inPlay_) {
    horizon = frame_ + std::max(step, 0);
    source_->FeedTo(horizon);
  }
  JudgeUpTo(horizon, true);
  frame_ = std::max(frame_ + std::max(step, 0), steps_.JudgedTo());
  movedAt_ = frameAt;
}

void JudgingClock::JudgeUpTo(int32_t moment, bool once) {
  if (!inPlay_ || judging_) return;
  judging_ = true;
  for (int32_t at = steps_.JudgedTo(); at < moment || once; at = steps_.JudgedTo()) {
    once = false;
    steps_.JudgeStep(at + std::clamp(moment - at, 0, kJudgeStepMs));
  }
  judging_ = false;
}

int32_t JudgingClock::MomentOfStamp(int32_t frame, uint32_t movedAt, uint32_t runsSince, uint32_t stamp,
                                    const char* who) {
  const int32_t since = static_cast<int32_t>(stamp - movedAt);
  const int64_t earliest = -int64_t{kTouchStampLimitMs} - int64_t{lb::ElapsedMs(runsSince, movedAt)};
  // A stamp is never later than now (the touch screen refuses those), so
  // however long ago the clock moved, a later stamp is this play's.
  if (since < earliest) {
    LB_LOG("%s: a touch stamped %d ms from its frame is judged at the frame's clock %d", who, since, frame);
    return frame;
  }
  return frame + since;
}

JudgingClock::Moment JudgingClock::Settle(int32_t raw, bool judge) {
  if (!inPlay_) return {frame_, false};
  Moment m{raw, true};
  if (raw < begin_ || raw > end_) {
    LB_LOG("%s: a touch at %d, %s, is no touch of the play", who_, raw,
           raw < begin_ ? "before the play began" : "after the play's end");
    m.ofThePlay = false;
  }
  m.at = std::clamp(m.at, begin_, end_);
  // Judging does not go back: a touch heard after judging passed its
  // moment finds the notes and the other fingers as they stand there, and
  // is itself judged at its own moment.
  if (!judge) return m;
  const int32_t judged = steps_.JudgedTo();
  if (m.at < judged && m.ofThePlay)
    LB_LOG("%s: a touch at %d heard after judging passed it, at %d", who_, m.at, judged);
  // Up to just before it: what falls due at its moment is judged with it.
  JudgeUpTo(m.at - 1);
  return m;
}

int32_t JudgingClock::InputMoment() const {
  if (!running_ || !gTouchScreen) return frame_;
  int32_t moment = 0;
  if (gTouchScreen->InputMoment(&moment)) return moment;
  uint32_t at = 0;
  if (!gTouchScreen->InputTime(&at)) return frame_;
  return MomentOfStamp(frame_, movedAt_, runsSince_, at, who_);
}

JudgingClock::Moment JudgingClock::TouchMoment() { return Settle(InputMoment(), false); }

JudgingClock::Moment JudgingClock::JudgeToTouch() { return Settle(InputMoment(), true); }

JudgingClock::Moment JudgingClock::JudgeToStamp(uint32_t stamp) {
  return Settle(running_ ? MomentOfStamp(frame_, movedAt_, runsSince_, stamp, who_) : frame_, true);
}

}  // namespace GamePlay

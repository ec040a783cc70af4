#include "app/sound/heard_position.h"

#include <algorithm>

void HeardPosition::Reset() {
  anchored_ = false;
  count_ = 0;
}

void HeardPosition::StartAnew(double reportedMs, double nowMs) {
  Reset();
  anchored_ = true;
  lastReport_ = reportedMs;
  readAt_ = nowMs;
}

void HeardPosition::AddBound(double reportMs, double startMs) {
  while (count_ > 0 && At(count_ - 1).startMs >= startMs) --count_;
  while (count_ > 0 && At(0).reportMs < reportMs - kMemoryMs) {
    first_ = (first_ + 1) % kBounds;
    --count_;
  }
  if (count_ == kBounds) {
    first_ = (first_ + 1) % kBounds;
    --count_;
  }
  At(count_++) = {reportMs, startMs};
  // The earliest start the last kFollowWindowMs of reports bound is the
  // first of them (the bounds rise from the first to the last).
  size_t recent = 0;
  while (recent < count_ && At(recent).reportMs < reportMs - kFollowWindowMs) ++recent;
  if (recent > 0 && recent < count_ && At(recent).startMs >= At(0).startMs + kFollowMs) {
    first_ = (first_ + recent) % kBounds;
    count_ -= recent;
  }
}

double HeardPosition::Read(double reportedMs, double nowMs) {
  if (!anchored_ || nowMs < readAt_ || reportedMs < lastReport_ - kJumpMs) {
    // A first report (its mix time unknown: a source just started stands at
    // its first sample until the mixer reaches it), a track moved back, or
    // a clock that went back: nothing to bound the start with yet.
    StartAnew(reportedMs, nowMs);
    return reportedMs;
  }
  readAt_ = nowMs;
  if (count_ > 0 && reportedMs > nowMs - At(0).startMs + kJumpMs) {
    // Further on than any mix could carry it: the track was moved on.
    StartAnew(reportedMs, nowMs);
    return reportedMs;
  }
  if (count_ > 0 && reportedMs > lastReport_ && reportedMs < nowMs - At(0).startMs - kLostMs) {
    // The mixer ran and still stands far behind: the time was lost (an
    // underrun), not owed, and the music goes on from here.
    StartAnew(reportedMs, nowMs);
    return reportedMs;
  }
  // A report a little behind the last one (a device whose offset and
  // latency disagree by a sample or a period) says nothing new: the start
  // stays as the earlier reports bound it.
  if (reportedMs > lastReport_) {
    lastReport_ = reportedMs;
    AddBound(reportedMs, nowMs - reportedMs);
  }
  if (count_ == 0) return lastReport_;
  return std::max(nowMs - At(0).startMs, lastReport_);
}

#include "platform/late_start.h"

#include <utility>

#include "platform/frame_driver.h"
#include "platform/log.h"

namespace lb {

LateStart& LateStart::Main() {
  static LateStart late;
  return late;
}

void LateStart::Add(std::string name, std::function<void()> start) {
  if (start) steps_.push_back(Step{std::move(name), std::move(start)});
}

void LateStart::RunNext() {
  if (next_ >= steps_.size()) return;
  // Taken out first: a step may add another.
  Step step = std::move(steps_[next_++]);
  const int64_t from = MonotonicMicros();
  step.start();
  LB_LOG("start-up: %s on frame %ld, %lld ms", step.name.c_str(), frame_,
         static_cast<long long>((MonotonicMicros() - from) / 1000));
  if (next_ == steps_.size()) {
    steps_.clear();
    next_ = 0;
  }
}

void LateStart::FramePresented() {
  ++frame_;
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    return;
  }
  RunNext();
}

void LateStart::ResetForTesting() {
  steps_.clear();
  next_ = 0;
  firstFrameShown_ = false;
  frame_ = 0;
}

}  // namespace lb

#include "platform/frame_driver.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace lb {

int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

FrameDriver::FrameDriver(int hz) : intervalUs_(1000000 / (hz > 0 ? hz : 60)) {}

void FrameDriver::Start() {
  if (running_) return;
  running_ = true;
  nextDueUs_ = MonotonicMicros();
}

void FrameDriver::Stop() { running_ = false; }

void FrameDriver::WaitNextFrame() {
  int64_t nowUs = MonotonicMicros();
  if (nextDueUs_ > nowUs) {
    std::this_thread::sleep_for(std::chrono::microseconds(nextDueUs_ - nowUs));
    nowUs = nextDueUs_;
  }
  nextDueUs_ += intervalUs_;
  // Behind by more than a frame: start counting again from now.
  if (nextDueUs_ < nowUs) nextDueUs_ = nowUs + intervalUs_;
}

}  // namespace lb

// Paces the frame loop: at the display's refresh when presenting waits for
// it (vsync), else on a steady 60 Hz timer. Frames run only while started.
#pragma once

#include <cstdint>

namespace lb {

class FrameDriver {
 public:
  // `vsync`: presenting already waits for the display, so no timer runs.
  explicit FrameDriver(bool vsync, int hz = 60);

  void Start();
  void Stop();
  bool IsRunning() const { return running_; }

  // Blocks until the next frame is due; with vsync returns at once. Frames
  // missed by a slow frame are dropped, not caught up.
  void WaitNextFrame();
  // Milliseconds between two timer frames (ceil of 1000 / hz for ints).
  double IntervalMs() const { return intervalUs_ / 1000.0; }

 private:
  bool vsync_;
  bool running_ = false;
  int64_t intervalUs_;
  int64_t nextDueUs_ = 0;
};

// Microseconds of the monotonic clock.
int64_t MonotonicMicros();

}  // namespace lb

// Paces the frame loop at the display's refresh rate (60 Hz when unknown or
// headless). Where presenting waits for the display (vsync) the wait here
// is already over by the time it is asked; frames that present nothing
// (every second one outside play) are paced by this timer alone.
#pragma once

#include <cstdint>
#include <functional>

namespace lb {

class FrameDriver {
 public:
  explicit FrameDriver(int hz = 60);

  // Every call runs the start hook (the view clears to its background
  // there); the clock itself starts once.
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }
  void SetStartHook(std::function<void()> hook) { startHook_ = std::move(hook); }

  // One frame every `refreshes` display refreshes; values below 1 are
  // ignored. A running clock takes the new interval from now on.
  void SetFrameInterval(int refreshes);
  int FrameInterval() const { return frameInterval_; }

  // Blocks until the next frame is due. A late frame is not caught up:
  // counting starts again from now.
  void WaitNextFrame();
  int64_t IntervalUs() const { return intervalUs_; }

 private:
  bool running_ = false;
  int hz_;
  int frameInterval_ = 1;
  int64_t intervalUs_;
  int64_t nextDueUs_ = 0;
  std::function<void()> startHook_;
};

// Microseconds of the monotonic clock.
int64_t MonotonicMicros();

// Milliseconds since the kernel started this process (to its clock tick,
// usually 10 ms); -1 when the start time cannot be read.
int64_t MillisSinceProcessStart();

}  // namespace lb

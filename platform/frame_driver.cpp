#include "platform/frame_driver.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace lb {

int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t MillisSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start in clock ticks since boot;
  // the command name before it may hold spaces, so count from its ')'.
  char buf[1024];
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  const char* p = std::strrchr(buf, ')');
  unsigned long long ticks = 0;
  // After ')' come fields 3 to 21, then the start time.
  if (!p || std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                        &ticks) != 1)
    return -1;
  const long hz = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  const int64_t nowMs = static_cast<int64_t>(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
  return nowMs - static_cast<int64_t>(ticks * 1000 / static_cast<unsigned long long>(hz));
}

FrameDriver::FrameDriver(int hz) : hz_(hz > 0 ? hz : 60), intervalUs_(1000000 / hz_) {}

void FrameDriver::Start() {
  if (startHook_) startHook_();
  if (running_) return;
  running_ = true;
  nextDueUs_ = MonotonicMicros();
}

void FrameDriver::SetFrameInterval(int refreshes) {
  if (refreshes < 1) return;
  frameInterval_ = refreshes;
  intervalUs_ = int64_t{1000000} * refreshes / hz_;
  if (running_) nextDueUs_ = MonotonicMicros();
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

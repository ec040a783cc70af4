/*
 * Supplies the game's millisecond time from one of three sources: the stepped counter once
 * UseSteppedClock has run, else a test's function, else the monotonic clock. The stepped counter
 * starts at the current reading and moves only by AdvanceSteppedClock, while RealTimeMs goes on
 * underneath so that the lead can be measured.
 */
#include "platform/clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

namespace {
std::function<uint32_t()>& TestSource() {
  static std::function<uint32_t()> source;
  return source;
}
std::mutex& TestSourceMutex() {
  static std::mutex m;
  return m;
}
std::atomic<bool> gHasTestSource{false};
std::atomic<bool> gStepped{false};
std::atomic<uint32_t> gSteppedNow{0};

// The clock as it really runs (or as a test sets it), stepped or not.
uint32_t RealTimeMs() {
  if (gHasTestSource) {
    std::lock_guard<std::mutex> lock(TestSourceMutex());
    // Asked again under the lock, as the source may have been cleared since the flag was read. It
    // runs with the mutex held, so it must not call SetTimeSourceForTesting.
    if (TestSource()) return TestSource()();
  }
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the value wraps after about 49.7 days.
  return static_cast<uint32_t>(ms);
}
}  // namespace

uint32_t GetTimeMs() { return gStepped ? gSteppedNow.load() : RealTimeMs(); }

namespace lb {

int64_t WallClockSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

int64_t WallClockMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void UseSteppedClock() {
  if (gStepped) return;
  // Where the real clock stands, so readings taken before go on from there.
  gSteppedNow = GetTimeMs();
  gStepped = true;
}

void AdvanceSteppedClock(uint32_t ms) { gSteppedNow += ms; }

uint32_t SteppedClockLeadMs() {
  if (!gStepped) return 0;
  // The signed view of the difference stays right across the wrap: stepped 5 and real 4294967294
  // give a lead of 7.
  const int32_t lead = static_cast<int32_t>(gSteppedNow - RealTimeMs());
  return lead > 0 ? static_cast<uint32_t>(lead) : 0u;
}

bool IsClockReal() { return !gStepped && !gHasTestSource; }

void SetTimeSourceForTesting(std::function<uint32_t()> source) {
  std::lock_guard<std::mutex> lock(TestSourceMutex());
  gHasTestSource = static_cast<bool>(source);
  TestSource() = std::move(source);
}

}  // namespace lb

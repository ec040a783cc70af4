// Repeating timers and delayed calls of the main thread.
//
// Nothing runs by itself: the frame loop calls Run once per frame, so every
// call lands on the main thread between frames, where the game's own code
// expects it. The clock is injectable (milliseconds, monotonic) so tests
// step time instead of waiting for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace lb {

class Timers {
 public:
  using Clock = std::function<int64_t()>;
  using Call = std::function<void()>;

  // The main thread's timers, run by the frame loop.
  static Timers& Main();

  Timers();
  // Null restores the monotonic clock.
  void SetClock(Clock clock);
  int64_t Now() const;

  // Runs `call` once at the first Run at or after now + delayMs (0: the
  // next Run). Returns an id for Cancel.
  int After(int64_t delayMs, Call call);
  // Runs `call` every `intervalMs` (at least 1); the first time at once
  // (the next Run) when `fireNow`, else after one interval. A late Run
  // fires once and keeps the timer's own beat.
  int Every(int64_t intervalMs, Call call, bool fireNow);
  void Cancel(int id);
  // From any thread: `call` runs on the main thread at the next Run of the
  // main timers.
  static void PostToMain(Call call);
  bool IsScheduled(int id) const;
  // Every due call, in due order. A call may add or cancel timers; what it
  // adds runs at the next Run at the earliest.
  void Run();
  void Clear();
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    int64_t due = 0;
    int64_t interval = 0;  // 0: once
    Call call;
  };
  Clock clock_;
  int nextId_ = 1;
  std::map<int, Entry> entries_;
  std::vector<std::pair<int64_t, int>> due_;  // Run's list, kept for its room
};

}  // namespace lb

#include "platform/timers.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/frame_driver.h"

namespace lb {

Timers& Timers::Main() {
  static Timers timers;
  return timers;
}

Timers::Timers() {
  SetClock(nullptr);
  // Room for many timers falling due in one run (a long frame), so Run
  // does not allocate in a busy frame.
  due_.reserve(64);
}

void Timers::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock([] { return MonotonicMicros() / 1000; });
}

int64_t Timers::Now() const { return clock_(); }

int Timers::After(int64_t delayMs, Call call) {
  int id = nextId_++;
  entries_[id] = Entry{Now() + std::max<int64_t>(delayMs, 0), 0, std::move(call)};
  return id;
}

int Timers::Every(int64_t intervalMs, Call call, bool fireNow) {
  int64_t interval = std::max<int64_t>(intervalMs, 1);
  int id = nextId_++;
  entries_[id] = Entry{Now() + (fireNow ? 0 : interval), interval, std::move(call)};
  return id;
}

void Timers::Cancel(int id) { entries_.erase(id); }

bool Timers::IsScheduled(int id) const { return entries_.count(id) != 0; }

namespace {
std::mutex& InboxMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<Timers::Call>& Inbox() {
  static auto* inbox = new std::vector<Timers::Call>();
  return *inbox;
}
}  // namespace

void Timers::PostToMain(Call call) {
  std::lock_guard<std::mutex> guard(InboxMutex());
  Inbox().push_back(std::move(call));
}

void Timers::Run() {
  if (this == &Main()) {
    std::vector<Call> posted;
    {
      std::lock_guard<std::mutex> guard(InboxMutex());
      posted.swap(Inbox());
    }
    for (auto& call : posted) After(0, std::move(call));
  }
  const int64_t now = Now();
  // Taken first, so calls added while running wait for the next Run. The
  // list keeps its room from run to run: a repeating timer costs no
  // allocation a frame.
  std::vector<std::pair<int64_t, int>> due;
  due.swap(due_);
  due.clear();
  for (const auto& [id, e] : entries_) {
    if (e.due <= now) due.emplace_back(e.due, id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;  // cancelled by an earlier call
    Call call = it->second.call;
    if (it->second.interval == 0) {
      entries_.erase(it);
    } else {
      Entry& e = it->second;
      // Keep the beat; a Run that came late fires once, not once per miss.
      while (e.due <= now) e.due += e.interval;
    }
    call();
  }
  // A call that ran Run again left its own list behind; this one is kept.
  due_.swap(due);
}

void Timers::Clear() { entries_.clear(); }

}  // namespace lb

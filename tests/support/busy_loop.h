// A busy loop on every core this process may run on (or as many loops as
// asked), while it lives: the load a shared machine puts on a test. The
// cores are the process's own affinity (taskset, a container's limit), so a
// test started on two cores loads those two and leaves the rest of the
// machine alone.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace lbtest {

class BusyLoop {
 public:
  // One loop a core, or `loops` of them.
  explicit BusyLoop(unsigned loops = 0) {
    const unsigned count = loops > 0 ? loops : Cores();
    for (unsigned i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        volatile uint64_t n = 0;
        while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
      });
  }
  ~BusyLoop() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  BusyLoop(const BusyLoop&) = delete;
  BusyLoop& operator=(const BusyLoop&) = delete;

  size_t cores() const { return threads_.size(); }
  // The cores this process may run on.
  static unsigned Cores() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    return sched_getaffinity(0, sizeof mine, &mine) == 0 ? static_cast<unsigned>(std::max(1, CPU_COUNT(&mine)))
                                                         : std::max(1u, std::thread::hardware_concurrency());
  }
  // The processor time the loop's threads took: a test that bounds its own
  // work by the process's processor time takes this off.
  double CpuSeconds() {
    double total = 0;
    for (std::thread& t : threads_) {
      clockid_t clock;
      timespec ts{};
      if (pthread_getcpuclockid(t.native_handle(), &clock) == 0 && clock_gettime(clock, &ts) == 0)
        total += static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
    return total;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace lbtest

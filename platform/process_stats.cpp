/*
 * Asks the kernel and the C library's heap for this process's memory and processor figures afresh
 * on each call; the one thing kept between calls is the worker queue that trims the heap away from
 * the calling thread.
 */
#include "platform/process_stats.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "platform/serial_queue.h"

namespace lb {

int64_t ResidentKiB() {
  // The second field of statm is the resident set in pages.
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  // Pages times KiB per page: with 4096-byte pages, 300 resident pages give 300 * 4 = 1200.
  return read && page > 0 ? static_cast<int64_t>(resident) * (page / 1024) : 0;
}

int64_t PeakResidentKiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

void ReturnFreeMemory() { malloc_trim(0); }

void ReturnFreeMemoryOffTheFrame() {
  static SerialQueue* queue = new SerialQueue("memory");  // outlives the exit handlers
  queue->Async([] { malloc_trim(0); });
}

int64_t ProcessCpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto ms = [](const timeval& t) { return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace lb

/*
 * Counts failed checks, keeps the newest condition text under a mutex and writes the log lines.
 */
#include "sdk/push/hv_wex_report.h"

#include <atomic>
#include <mutex>

#include "platform/log.h"

namespace {
std::atomic<unsigned> gReports{0};
std::mutex gLastMutex;
std::string gLast;
}  // namespace

void HVWexReport(const char* operation, int line, const char* condition) {
  ++gReports;
  {
    std::lock_guard<std::mutex> lock(gLastMutex);
    gLast = condition;
  }
  LB_LOG("[hvpush]exception.name= KilnSerializableException");
  LB_LOG("[hvpush]exception.reason= %s, %d: assert(%s) fail!", operation, line, condition);
}

unsigned HVWexReportCount() { return gReports; }

const std::string& HVWexLastReportCondition() {
  // Each thread has its own copy, so the reference stays usable after unlocking, until that thread
  // calls again.
  static thread_local std::string copy;
  std::lock_guard<std::mutex> lock(gLastMutex);
  copy = gLast;
  return copy;
}

#include "platform/log.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace lb {
namespace {
std::atomic<bool> gMuted{false};
std::atomic<unsigned> gCount{0};
std::mutex gWriteMutex;
}  // namespace

void LogV(const char* fmt, va_list args) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  if (gMuted.load(std::memory_order_relaxed)) return;
  char buf[2048];
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  if (n < 0) return;
  size_t len = static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1;
  std::lock_guard<std::mutex> lock(gWriteMutex);
  std::fwrite(buf, 1, len, stdout);
  if (len == 0 || buf[len - 1] != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  LogV(fmt, args);
  va_end(args);
}

bool SetLogMuted(bool muted) { return gMuted.exchange(muted); }
unsigned LogLineCount() { return gCount.load(); }

}  // namespace lb

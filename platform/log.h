// Logging and fail-and-return checks.
//
// Log lines go to standard output and begin with the class and method
// ("MessageManager::OpenConnect...Clear"); callers pass the whole line.
// LB_FAIL_IF keeps decoders and loaders to one line per check: when the
// condition holds it logs where and why, then returns the given value.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace lb {

// printf-style line on standard output; thread-safe (one write per line).
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void LogV(const char* fmt, va_list args);

// Tests silence expected error lines; the count still advances so a test
// can check that a failure was reported. Returns the previous setting.
bool SetLogMuted(bool muted);
unsigned LogLineCount();

}  // namespace lb

#define LB_LOG(...) ::lb::Log(__VA_ARGS__)

#define LB_FAIL_IF(cond, ret, ...)                      \
  do {                                                  \
    if (cond) {                                         \
      ::lb::Log(__VA_ARGS__);                           \
      return ret;                                       \
    }                                                   \
  } while (0)

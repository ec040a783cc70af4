// The game SDK's log writer: every SDK line goes into the first analytics
// SDK's app-log file (Library/Caches/orvik.log, 0600) and, when the
// "orvikLogDisenabled" default is YES, to the console too. A line carries
// the local time, the SDK version, the Lumo app id and the player's open
// id. No SDK line carries a secret: callers log lengths of tokens and keys.
#pragma once

#include <ctime>
#include <functional>
#include <mutex>
#include <string>

class OrvikLogger {
 public:
  static constexpr const char* kVersion = "2.3.5i";

  static OrvikLogger* sharedInstance();

  // Empty messages are ignored. By convention a message starts with the
  // calling operation's name and "*** ".
  void orvikLog(const std::string& message);
  // The line orvikLog would write for `message` at `now`.
  static std::string FormatLine(const std::string& message, std::time_t now);
  static std::string LogPath();

  // Tests: a fixed clock (null restores the system's).
  void SetClockForTesting(std::function<std::time_t()> clock);

 private:
  OrvikLogger() = default;
  std::mutex mutex_;
  std::function<std::time_t()> clock_;
};

// printf-style SDK line; `fmt` is the code's own text, never outside data.
void OrvikLogf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

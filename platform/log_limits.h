// Bounds on what the game logs: lines one source may write a second, and
// the size of the log files the game keeps. Written by platform/log.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace lb {

// Lines of one source (a page) held to `perSecond` a second. What goes
// past is counted, and the first line let through once the second has
// passed is preceded by one that says how many were left out.
// One thread (its owner's).
class LogThrottle {
 public:
  explicit LogThrottle(int perSecond) : perSecond_(perSecond) {}
  // What the count line names ("the page of example.com").
  void SetSource(std::string source);
  // Whether a line may be written now (counted as written when so).
  bool Allow();
  void Line(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

 private:
  int perSecond_;
  std::string source_ = "a page";
  int64_t secondMs_ = -1000000;
  int lines_ = 0, leftOut_ = 0;
};

// The log files the game keeps (the game SDK's app log, written through
// sdk/analytics1): each line appended whole (0600), a file held to
// kMaxBytes. A line that would take it past the cap first moves it to
// NAME.1 (the one before goes), so a log never holds more than twice the
// cap on disk. A file that cannot be written (a full disk, a folder taken
// away) costs each line one failed call and is said once on standard
// output, until it can be written again.
class LogFiles {
 public:
  static constexpr uint64_t kMaxBytes = 1u << 20;
  static LogFiles& Get();
  // True when the line is in the file.
  bool Append(const std::string& path, const std::string& line);
  // Tests: a smaller cap (0 restores kMaxBytes), and the failures forgotten.
  void SetMaxBytesForTesting(uint64_t maxBytes);

 private:
  struct File {
    bool failed = false;
  };
  std::mutex mutex_;
  std::map<std::string, File> files_;
  uint64_t maxBytes_ = kMaxBytes;
};

}  // namespace lb

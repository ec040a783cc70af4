/*
 * Turns SDK messages into "#"-separated records and hands them to the analytics app-log call, with
 * an optional echo to stdout. OrvikLogf expands the printf arguments into a buffer and passes the
 * text to orvikLog, which takes the time, has FormatLine build the record and sends it on. The
 * mutex covers that whole sequence and the replaceable clock, so records from several threads go
 * out one after another.
 */
#include "sdk/game/orvik_logger.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log_text.h"
#include "platform/paths.h"
#include "sdk/analytics1/analytics_interface.h"

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop forever. The searched text must not be empty, as it would match at every position.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

std::string Sharp(std::string s) {
  ReplaceAll(s, "#", "*SHARP*");
  return s;
}

}  // namespace

OrvikLogger* OrvikLogger::sharedInstance() {
  static OrvikLogger* logger = new OrvikLogger();
  return logger;
}

void OrvikLogger::SetClockForTesting(std::function<std::time_t()> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ = std::move(clock);
}

std::string OrvikLogger::LogPath() { return GetCachesPath() + "/orvik.log"; }

std::string OrvikLogger::FormatLine(const std::string& message, std::time_t now) {
  std::tm local{};
  // The _r form fills the caller's own struct; FormatLine is public and may run without the mutex,
  // where localtime's shared buffer could be overwritten.
  localtime_r(&now, &local);
  char time[32];
  std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
  // The field separator of the line is "#": none may come from the values.
  // One message is one line whatever it holds: control bytes, newlines and
  // broken UTF-8 in it, or in the open id, are written escaped.
  const std::string appId = Sharp(lb::EscapeLogText(lb::AppInfo::String("LumoAppID").value_or("NULL")));
  const std::string openId =
      Sharp(lb::EscapeLogText(lb::Defaults::Standard().GetString("current_openid").value_or("NULL")));
  std::string text = Sharp(lb::EscapeLogText(message));
  // Must follow Sharp, which would otherwise escape the separator made here. "-[A b]*** count #3"
  // first becomes "-[A b]*** count *SHARP*3", then "-[A b]# count *SHARP*3".
  ReplaceAll(text, "***", "#");
  return "LogReportStart#" + std::string(time) + "#1#" + kVersion + "#" + appId + "#" + openId + "#NULL#" + text +
         "#LogReportEnd";
}

void OrvikLogger::orvikLog(const std::string& message) {
  if (message.empty()) return;
  // The mutex is not recursive: nothing called while it is held may log through OrvikLogf on the
  // same thread.
  std::lock_guard<std::mutex> lock(mutex_);
  const std::time_t now = clock_ ? clock_() : std::time(nullptr);
  const std::string line = FormatLine(message, now);
  lb::Defaults& defaults = lb::Defaults::Standard();
  const bool console = defaults.GetBool("orvikLogDisenabled");
  const bool realTime = defaults.GetBool("LQLocalLogReport");
  AnalyticsInterface::onAppLogUploadAction(line, realTime, LogPath());
  // The switch reads inverted: YES adds the console.
  if (console) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void OrvikLogf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
  // second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // The measured length leaves out the closing zero: "abc" gives 3 and needs 4 bytes. A failed or
  // empty format leaves a single zero byte, an empty message that orvikLog ignores.
  std::vector<char> buf(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(buf.data(), buf.size(), fmt, args);
  va_end(args);
  OrvikLogger::sharedInstance()->orvikLog(buf.data());
}

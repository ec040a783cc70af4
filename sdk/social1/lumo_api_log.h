// The Lumo share SDK's own log: every line goes to standard output and to
// Documents/"LumoApi.log", stamped to the millisecond and tagged with the
// source file's base name and line.
//
// The file is opened at the first line of a process; a file then larger
// than 1 MiB is first cut to its last 512 KiB (through "LumoApiTemp.log"
// beside it), and so is one that a run's lines take past 1.5 MiB. The log
// never fails its caller: a file that cannot be opened leaves the line on
// standard output (said once until it opens) and is tried again at the
// next line.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <string>

#define LUMO_API_LOG(...) ::LumoApiLog(__FILE__, __LINE__, __VA_ARGS__)

void LumoApiLog(const char* sourcePath, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

namespace lumoapilog {

constexpr size_t kCutAbove = 1048576;
constexpr size_t kKeepBytes = 524288;
constexpr size_t kRunCutAbove = kCutAbove + kKeepBytes;
constexpr const char* kFileName = "LumoApi.log";
constexpr const char* kTempName = "LumoApiTemp.log";

// The "%s:%d " part's base name: after the last "/", at most 63 bytes.
std::string BaseName(const char* path);
// Closes the file so the next line opens it again (tests, a new data folder).
void ResetForTesting();

}  // namespace lumoapilog

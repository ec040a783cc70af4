#include "sdk/social1/lumo_api_log.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/log.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

FILE* gFile = nullptr;

std::string Stamp() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm local{};
  localtime_r(&tv.tv_sec, &local);
  char out[64];
  std::snprintf(out, sizeof out, "%.4d-%.2d-%.2d:%.2d:%.2d:%.2d:%.3d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 1000));
  return out;
}

// Keeps the last kKeepBytes of a log that grew past kCutAbove. Any failure
// leaves the log as it was.
void CutDown(const std::string& log, const std::string& temp) {
  std::error_code ec;
  const auto size = fs::file_size(log, ec);
  if (ec || size <= lumoapilog::kCutAbove) return;
  fs::remove(temp, ec);
  FILE* in = std::fopen(log.c_str(), "rb");
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (in == nullptr || out == nullptr) {
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    return;
  }
  std::fseek(in, -static_cast<long>(lumoapilog::kKeepBytes), SEEK_END);
  std::vector<char> buffer(16384);
  bool ok = true;
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
    ok = ok && std::fwrite(buffer.data(), 1, n, out) == n;
  std::fclose(in);
  ok = std::fclose(out) == 0 && ok;
  if (!ok || !fs::remove(log, ec)) {
    fs::remove(temp, ec);
    return;
  }
  fs::rename(temp, log, ec);
}

// Whether the file could not be opened last, and whether this process
// began its part of the file.
bool gFailed = false;
bool gBegun = false;

void Open() {
  const std::string folder = GetDocumentsPath();
  std::error_code ec;
  fs::create_directories(folder, ec);  // a tool may log before the game made its folders
  const std::string log = folder + "/" + lumoapilog::kFileName;
  CutDown(log, folder + "/" + lumoapilog::kTempName);
  gFile = std::fopen(log.c_str(), "a+");
  if (gFile == nullptr) {
    if (!gFailed) LB_LOG("LumoApiLog: %s cannot be written; its lines go to standard output only", log.c_str());
    gFailed = true;
    return;
  }
  gFailed = false;
  // Once a process: a file opened again after its cut goes on as it was.
  if (gBegun) return;
  gBegun = true;
  const time_t wall = std::time(nullptr);
  tm local{};
  localtime_r(&wall, &local);
  std::fprintf(gFile, "\n\n\n\n\n********** BEGIN LOG ON %04d-%02d-%02d %02d:%02d:%02d **********\n",
               local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::fflush(gFile);
}

}  // namespace

namespace lumoapilog {

std::string BaseName(const char* path) {
  const std::string p = path != nullptr ? path : "";
  const size_t slash = p.rfind('/');
  return (slash == std::string::npos ? p : p.substr(slash + 1)).substr(0, 63);
}

void ResetForTesting() {
  if (gFile != nullptr) std::fclose(gFile);
  gFile = nullptr;
  gFailed = false;
  gBegun = false;
}

}  // namespace lumoapilog

void LumoApiLog(const char* sourcePath, int line, const char* format, ...) {
  if (format == nullptr) return;
  va_list args;
  va_start(args, format);
  char stackBuffer[1024];
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
  va_end(copy);
  std::string message;
  if (needed >= static_cast<int>(sizeof stackBuffer)) {
    message.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(message.data(), message.size(), format, args);
    message.resize(static_cast<size_t>(needed));
  } else if (needed > 0) {
    message = stackBuffer;
  }
  va_end(args);

  const std::string base = lumoapilog::BaseName(sourcePath);
  std::string where;
  if (!base.empty()) where = base + ":" + std::to_string(line) + " ";
  const std::string stamp = Stamp();
  LB_LOG("%s -LUMOAPI- %s%s", stamp.c_str(), where.c_str(), message.c_str());
  if (gFile == nullptr) Open();
  if (gFile == nullptr) return;
  std::fprintf(gFile, "%s-LUMOAPI- %s%s\n", stamp.c_str(), where.c_str(), message.c_str());
  std::fflush(gFile);
  // A run that logs without end cuts its file as a new run would, once it
  // has grown by the part a cut keeps. Opening it again cuts it first
  // (the run's banner is not written twice).
  if (std::ftell(gFile) > static_cast<long>(lumoapilog::kRunCutAbove)) {
    std::fclose(gFile);
    gFile = nullptr;
    Open();
  }
}

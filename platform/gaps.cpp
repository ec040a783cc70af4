#include "platform/gaps.h"

#include <algorithm>
#include <mutex>

#include "platform/log.h"

namespace lb {
namespace {
std::mutex gMutex;
std::vector<std::string> gNotBuilt;
std::vector<std::string> gUnwired;

// True when `name` was not in `list` (it is added).
bool AddOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) != list.end()) return false;
  list.push_back(name);
  return true;
}
}  // namespace

void LogNotBuilt(const char* where, const char* missing) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!AddOnce(gNotBuilt, missing ? missing : "")) return;
  }
  Log("%s: %s is not built yet", where ? where : "", missing ? missing : "");
}

std::vector<std::string> NotBuiltReported() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gNotBuilt;
}

void LogUnwired(const char* hook) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!AddOnce(gUnwired, hook ? hook : "")) return;
  }
  Log("%s is not wired", hook ? hook : "");
}

std::vector<std::string> UnwiredHooksReached() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gUnwired;
}

void ClearUnwiredHooks() {
  std::lock_guard<std::mutex> lock(gMutex);
  gUnwired.clear();
}

}  // namespace lb

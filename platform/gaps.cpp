/*
 * Keeps one process-wide list of hook names behind gMutex: a name new to the list is logged, and a
 * repeat stays silent until the list is cleared.
 */
#include "platform/gaps.h"

#include <algorithm>
#include <mutex>

#include "platform/log.h"

namespace lb {
namespace {
std::mutex gMutex;
std::vector<std::string> gUnwired;

// True when `name` was not in `list` (it is added).
bool AddOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) != list.end()) return false;
  list.push_back(name);
  return true;
}
}  // namespace

void LogUnwired(const char* hook) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!AddOnce(gUnwired, hook ? hook : "")) return;
  }
  // Logged after the inner block has released gMutex, so this call does not hold up other threads.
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

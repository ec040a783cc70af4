#include "platform/named_lock.h"

#include <map>
#include <memory>

namespace lb {

std::recursive_mutex& NamedLock::Get(const std::string& name) {
  static std::mutex tableMutex;
  // Never destroyed: a lock may still be taken by a thread during exit.
  static auto* table = new std::map<std::string, std::unique_ptr<std::recursive_mutex>>();
  std::lock_guard<std::mutex> guard(tableMutex);
  auto& slot = (*table)[name];
  if (!slot) slot = std::make_unique<std::recursive_mutex>();
  return *slot;
}

}  // namespace lb

// Process-wide locks known by name, so two libraries that never see each
// other's code (the push store and the analytics store on one database
// file) still serialise on the same object.
#pragma once

#include <mutex>
#include <string>

namespace lb {

class NamedLock {
 public:
  // The same name always gives the same lock, for the life of the process.
  static std::recursive_mutex& Get(const std::string& name);
};

}  // namespace lb

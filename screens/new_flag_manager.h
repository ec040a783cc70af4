// The "new" markers of screens.
#pragma once

#include <cstdint>

namespace GamePlay {

class NewFlagManager {
 public:
  static NewFlagManager* GetInstance();

 private:
  NewFlagManager() = default;
};

}  // namespace GamePlay

// Role data.
#pragma once

#include <cstdint>

namespace GamePlay {

class RoleDataManager {
 public:
  static RoleDataManager* GetInstance();

 private:
  RoleDataManager() = default;
};

}  // namespace GamePlay

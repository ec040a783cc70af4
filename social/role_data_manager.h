// Role data.
#pragma once

#include <cstdint>

#include "gameplay/play/play_context.h"

namespace GamePlay {

class RoleDataManager : public PlayRoleView {
 public:
  static RoleDataManager* GetInstance();

  // The play rules' view of the current role. The player's roles are not
  // read from the server yet, so there is none.
  bool HasCurrentRole() const override { return false; }
  int32_t GetCurrentRoleProperty(int32_t type) const override;

 private:
  RoleDataManager() = default;
};

}  // namespace GamePlay

// Role data.
#pragma once

#include <cstdint>

#include "data/icon_manager.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

class RoleDataManager : public PlayRoleView, public IconRoleView {
 public:
  static RoleDataManager* GetInstance();

  // The play rules' view of the current role. The player's roles are not
  // read from the server yet, so there is none.
  bool HasCurrentRole() const override { return false; }
  int32_t GetCurrentRoleProperty(int32_t type) const override;
  // The current role's level; 0 without a current role.
  int32_t GetCurrentRoleLevel() const { return 0; }

  // The icons' view of the roles: none owned, and no picture ids until the
  // character table is read.
  bool FindOwnRolePictureId(int32_t, int32_t&) const override { return false; }
  int32_t GetRolePictureId(int32_t) const override { return 0; }

 private:
  RoleDataManager() = default;
};

}  // namespace GamePlay

// Role data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/icon_manager.h"
#include "gameplay/play/play_context.h"
#include "social/role_detail_info.h"

namespace GamePlay {

struct CharacterRow;
struct TimeLimitCharacterRow;

class RoleDataManager : public PlayRoleView, public IconRoleView {
 public:
  static RoleDataManager* GetInstance();

  // The play rules' view of the current role. The player's roles are not
  // read from the server yet: a role is current only once one is set.
  bool HasCurrentRole() const override { return current_ != nullptr; }
  int32_t GetCurrentRoleProperty(int32_t type) const override;
  std::wstring GetCurrentRoleName() const override;
  std::vector<int32_t> GetPropertyTypes(int32_t group) const override;

  // The current role (null: none), owned from here on.
  const RoleDetailInfo* GetCurrentRole() const { return current_.get(); }
  void SetCurrentRole(std::unique_ptr<RoleDetailInfo> role) { current_ = std::move(role); }
  // The current role's level; 0 without a current role.
  int32_t GetCurrentRoleLevel() const { return 0; }
  // An owned role by its id, or null. Only the current role is known until
  // the role list is read from the server.
  const RoleDetailInfo* FindRole(int32_t roleId) const;
  // The time-limited role of that id (table 28), or null.
  const TimeLimitCharacterRow* FindTimeLimitRoleRow(int32_t id) const;

  // The role's row of the character table (24), a time-limited role's
  // through its base role; null when there is none.
  const CharacterRow* GetCharacterRow(int32_t roleId) const;

  // The icons' view of the roles: none owned yet; the picture id is the
  // character row's, 0 without a row.
  bool FindOwnRolePictureId(int32_t, int32_t&) const override { return false; }
  int32_t GetRolePictureId(int32_t roleId) const override;

 private:
  RoleDataManager() = default;
  std::unique_ptr<RoleDetailInfo> current_;
};

}  // namespace GamePlay

// The roles the server lists for the player and which of them is current.
// It applies the role list, the answers to buying, upgrading and choosing a
// role and the server's pushes; after each it posts event 23.
//
// Records are shared (std::shared_ptr, see role_detail_info.h): a screen
// that keeps a role keeps it alive; one that keeps only the id looks it up
// again with FindRole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_hander.h"
#include "gameplay/play/play_context.h"
#include "screenbase/icon_manager.h"
#include "social/role_detail_info.h"

struct RoleList;

namespace GamePlay {

struct CharacterRow;
struct TimeLimitCharacterRow;

using RolePtr = std::shared_ptr<RoleDetailInfo>;

class RoleDataManager : public MsgHander, public PlayRoleView, public IconRoleView {
 public:
  static constexpr size_t kMaxRoles = 40;
  // A role list asked for and not come yet blocks another request this long.
  static constexpr uint32_t kFetchRetryMs = 10000;

  static RoleDataManager* GetInstance();
  void HanderMessage(const MessageRecord* record) override;

  const std::vector<RolePtr>& GetRoles() const { return roles_; }
  // `id` becomes the current role id, whether or not a listed role has it.
  void SetCurrentRole(int32_t id);
  // A missing or run-out current role falls back to the default role
  // (system parameter 105) and the list is asked for again.
  void CheckCurrentRole();
  // Null in the novice mode (no role plays there) or with no current role.
  RolePtr GetCurrentRole();
  int32_t GetCurrentRoleId();
  int32_t GetCurrentRolePictureId();
  RolePtr FindRole(int32_t id) const;
  bool IsDefaultRole(const RoleDetailInfo* role) const;
  // value × (100 + bonus property 14) / 100 of the stored current role (or
  // of role `roleId`), clamped to the int range.
  int32_t ApplyBonusPercent(int32_t value, bool useCurrent, int32_t roleId) const;
  const CharacterRow* FindCharacterRow(int32_t id) const;
  const TimeLimitCharacterRow* FindTimeLimitRoleRow(int32_t id) const;
  // The catalogue row of a role, through its lent form for a time-limited
  // one; works for roles of other players.
  const CharacterRow* GetCharacterRow(int32_t id) const;
  int32_t GetRolePictureId(int32_t id) const override;
  // The current role's level; 0 without a current role.
  int32_t GetCurrentRoleLevel();

  // PlayRoleView: the play rules' reading of the current role. Reading it
  // still runs the check, which may re-select and ask the server.
  bool HasCurrentRole() const override;
  int32_t GetCurrentRoleProperty(int32_t type) const override;
  int32_t GetCurrentRoleId() const override;
  std::wstring GetCurrentRoleName() const override;
  int32_t GetCurrentRolePictureId() const override;
  int GetNotePictureNames(std::string names[3]) const override;
  bool IsDefaultRole() const override;
  bool GetPropertyTexts(int32_t type, std::wstring& name, std::wstring& value) const override;
  std::vector<int32_t> GetPropertyTypes(int32_t group) const override;

  // IconRoleView.
  bool FindOwnRolePictureId(int32_t roleId, int32_t& pictureId) const override;

  // Tests start from an empty manager, or from roles of their own.
  void ResetForTesting();
  void SetRolesForTesting(std::vector<RolePtr> roles, int32_t currentId);

 private:
  RoleDataManager();
  RoleDataManager* Self() const { return const_cast<RoleDataManager*>(this); }
  void ApplyRoleList(const RoleList& list);
  void RequestRoles();

  std::vector<RolePtr> roles_;
  RolePtr current_;
  int32_t currentId_ = 0;
  bool fetchPending_ = false;
  uint32_t fetchSentAt_ = 0;
  bool fallbackLogged_ = false;
};

}  // namespace GamePlay

#include "social/role_data_manager.h"

#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/utf8.h"

namespace GamePlay {

RoleDataManager* RoleDataManager::GetInstance() {
  static RoleDataManager* instance = new RoleDataManager();
  return instance;
}

int32_t RoleDataManager::GetCurrentRoleProperty(int32_t type) const {
  const RolePropertyInfo* p = current_ ? current_->FindProperty(type) : nullptr;
  return p ? p->Value : 0;
}

std::wstring RoleDataManager::GetCurrentRoleName() const {
  return current_ ? Utf8ToWString(current_->Name) : std::wstring();
}

std::vector<int32_t> RoleDataManager::GetPropertyTypes(int32_t group) const {
  std::vector<int32_t> types;
  if (!current_) return types;
  std::vector<const RolePropertyInfo*> props;
  current_->GetProperties(props, group);
  for (const RolePropertyInfo* p : props) types.push_back(p->Type);
  return types;
}

const RoleDetailInfo* RoleDataManager::FindRole(int32_t roleId) const {
  return current_ && current_->RoleId == roleId ? current_.get() : nullptr;
}

const CharacterRow* RoleDataManager::GetCharacterRow(int32_t roleId) const {
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return nullptr;
  if (const TimeLimitCharacterRow* lent = FindTimeLimitRoleRow(roleId)) roleId = lent->baseRoleId;
  return tables->Find<CharacterRow>(roleId);
}

int32_t RoleDataManager::GetRolePictureId(int32_t roleId) const {
  const CharacterRow* row = GetCharacterRow(roleId);
  return row ? row->f2 : 0;
}

const TimeLimitCharacterRow* RoleDataManager::FindTimeLimitRoleRow(int32_t id) const {
  const TableReader* tables = TableReader::GetInstance();
  return tables ? tables->Find<TimeLimitCharacterRow>(id) : nullptr;
}

}  // namespace GamePlay

#include "social/role_detail_info.h"

#include "data/table_helper.h"

namespace GamePlay {

const CharacterPropertyRow* RolePropertyInfo::FindPropertyRow() const {
  return TableHelper::GetInstance()->FindCharacterProperty(Type);
}

void RoleDetailInfo::GetProperties(std::vector<const RolePropertyInfo*>& out, int32_t group) const {
  out.clear();
  for (const RolePropertyInfo& p : Properties)
    if (p.Group == group) out.push_back(&p);
}

const RolePropertyInfo* RoleDetailInfo::FindProperty(int32_t type) const {
  for (const RolePropertyInfo& p : Properties)
    if (p.Type == type) return &p;
  return nullptr;
}

}  // namespace GamePlay

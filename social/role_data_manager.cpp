#include "social/role_data_manager.h"

namespace GamePlay {

RoleDataManager* RoleDataManager::GetInstance() {
  static RoleDataManager* instance = new RoleDataManager();
  return instance;
}

int32_t RoleDataManager::GetCurrentRoleProperty(int32_t type) const {
  (void)type;
  return 0;
}

}  // namespace GamePlay

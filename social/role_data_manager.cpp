#include "social/role_data_manager.h"

namespace GamePlay {

RoleDataManager* RoleDataManager::GetInstance() {
  static RoleDataManager* instance = new RoleDataManager();
  return instance;
}


}  // namespace GamePlay

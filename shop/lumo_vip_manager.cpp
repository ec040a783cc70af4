#include "shop/lumo_vip_manager.h"

namespace GamePlay {

LumoVIPManager* LumoVIPManager::GetInstance() {
  static LumoVIPManager* instance = new LumoVIPManager();
  return instance;
}

void LumoVIPManager::Init() {}

}  // namespace GamePlay

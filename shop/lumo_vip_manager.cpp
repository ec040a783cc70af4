#include "shop/lumo_vip_manager.h"

#include "app/login_platform.h"
#include "data/table_helper.h"
#include "platform/gaps.h"

namespace {
constexpr int32_t kSignsParam = 194;
}

namespace GamePlay {

LumoVIPManager* LumoVIPManager::GetInstance() {
  static LumoVIPManager* instance = new LumoVIPManager();
  return instance;
}

void LumoVIPManager::Init() {}

bool LumoVIPManager::VIPEnabled() const {
  return GetLoginPlatform() == kPlatformLumo && TableHelper::GetInstance()->GetSysParam(kSignsParam) > 0;
}

void LumoVIPManager::ShowVIPUI() { lb::LogNotBuilt("LumoVIPManager::ShowVIPUI", "the platform membership popup"); }

}  // namespace GamePlay

#include "shop/noble_ui_manager.h"

#include "platform/gaps.h"

namespace GamePlay {

NobleUIManager* NobleUIManager::GetInstance() {
  static NobleUIManager* instance = new NobleUIManager();
  return instance;
}

void NobleUIManager::ShowNobleUI() {
  ++showCount;
  lb::LogNotBuilt("NobleUIManager::ShowNobleUI", "the noble window");
}

}  // namespace GamePlay

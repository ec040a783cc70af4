#include "shop/noble_data_manager.h"

namespace GamePlay {

NobleDataManager* NobleDataManager::GetInstance() {
  static NobleDataManager* instance = new NobleDataManager();
  return instance;
}

void NobleDataManager::Init() {}

void NobleDataManager::Tick(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "shop/wheel_fortune_manager.h"

namespace GamePlay {

WheelFortuneManager* WheelFortuneManager::GetInstance() {
  static WheelFortuneManager* instance = new WheelFortuneManager();
  return instance;
}

void WheelFortuneManager::Init() {}

void WheelFortuneManager::Tick(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

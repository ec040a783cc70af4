#include "shop/wheel_fortune_manager.h"

namespace GamePlay {

WheelFortuneManager* WheelFortuneManager::GetInstance() {
  static WheelFortuneManager* instance = new WheelFortuneManager();
  return instance;
}

void WheelFortuneManager::Init() {}

void WheelFortuneManager::Tick(int elapsedMs) { (void)elapsedMs; }

// The wheel's popup and its time come with the wheel of fortune; until
// then no wheel time is ever left, so no notice is due.
void WheelFortuneManager::Enter() { ++enterCount; }
void WheelFortuneManager::ScheduleReadyNotice() {}

}  // namespace GamePlay

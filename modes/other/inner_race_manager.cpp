#include "modes/other/inner_race_manager.h"

namespace GamePlay {

InnerRaceManager* InnerRaceManager::GetInstance() {
  static InnerRaceManager* instance = new InnerRaceManager();
  return instance;
}

void InnerRaceManager::Init() {}

void InnerRaceManager::Update(float elapsedMs) { (void)elapsedMs; }

// The popup comes with the notices themselves.
void InnerRaceManager::ShowNotices() { ++shownCount; }

}  // namespace GamePlay

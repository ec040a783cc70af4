#include "shop/star_manager.h"

#include "platform/gaps.h"

namespace GamePlay {

StarManager* StarManager::GetInstance() {
  static StarManager* instance = new StarManager();
  return instance;
}

void StarManager::Init() {}

void StarManager::ShowStarDailyUI() { lb::LogNotBuilt("StarManager::ShowStarDailyUI", "the daily-task popup"); }

// Nothing shows the popup yet.
void StarManager::HideStarDailyUI() {}

}  // namespace GamePlay

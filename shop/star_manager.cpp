#include "shop/star_manager.h"

namespace GamePlay {

StarManager* StarManager::GetInstance() {
  static StarManager* instance = new StarManager();
  return instance;
}

void StarManager::Init() {}

}  // namespace GamePlay

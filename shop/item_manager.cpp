#include "shop/item_manager.h"

namespace GamePlay {

ItemManager* ItemManager::GetInstance() {
  static ItemManager* instance = new ItemManager();
  return instance;
}

void ItemManager::Init() {}

void ItemManager::Update(uint32_t nowMs) { (void)nowMs; }

}  // namespace GamePlay

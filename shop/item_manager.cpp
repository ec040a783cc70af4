#include "shop/item_manager.h"

namespace GamePlay {

ItemManager* ItemManager::GetInstance() {
  static ItemManager* instance = new ItemManager();
  return instance;
}

void ItemManager::Init() {}

void ItemManager::Update(uint32_t nowMs) { (void)nowMs; }

bool ItemManager::UseItem(int32_t itemId) {
  (void)itemId;
  return false;
}

int ItemManager::ApplyProtectItems(int grade, int lane) {
  (void)lane;
  return grade;
}

int ItemManager::ApplyUpgradeItems(int grade) { return grade; }

}  // namespace GamePlay

#include "shop/key_buy_manager.h"

namespace GamePlay {

KeyBuyManager* KeyBuyManager::GetInstance() {
  static KeyBuyManager* instance = new KeyBuyManager();
  return instance;
}

void KeyBuyManager::Init() {}

void KeyBuyManager::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

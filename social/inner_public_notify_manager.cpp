#include "social/inner_public_notify_manager.h"

namespace GamePlay {

InnerPublicNotifyManager* InnerPublicNotifyManager::GetInstance() {
  static InnerPublicNotifyManager* instance = new InnerPublicNotifyManager();
  return instance;
}

void InnerPublicNotifyManager::Init() {}

void InnerPublicNotifyManager::Update(float elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

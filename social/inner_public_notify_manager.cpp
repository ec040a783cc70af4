#include "social/inner_public_notify_manager.h"

namespace GamePlay {

InnerPublicNotifyManager* InnerPublicNotifyManager::GetInstance() {
  static InnerPublicNotifyManager* instance = new InnerPublicNotifyManager();
  return instance;
}

void InnerPublicNotifyManager::Init() {}

void InnerPublicNotifyManager::Update(float elapsedMs) { (void)elapsedMs; }

// The popup comes with the notices themselves.
void InnerPublicNotifyManager::ShowNotices() { ++shownCount; }

}  // namespace GamePlay

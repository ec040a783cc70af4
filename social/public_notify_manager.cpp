#include "social/public_notify_manager.h"

#include "platform/gaps.h"

namespace GamePlay {

PublicNotifyManager* PublicNotifyManager::GetInstance() {
  static PublicNotifyManager* instance = new PublicNotifyManager();
  return instance;
}

void PublicNotifyManager::Init() {}

void PublicNotifyManager::Update(float elapsedMs) { (void)elapsedMs; }

MYUI::Window* PublicNotifyManager::GetWindow() {
  lb::LogNotBuilt("PublicNotifyManager::GetWindow", "the public notice popup");
  return nullptr;
}

}  // namespace GamePlay

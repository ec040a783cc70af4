#include "social/public_notify_manager.h"

namespace GamePlay {

PublicNotifyManager* PublicNotifyManager::GetInstance() {
  static PublicNotifyManager* instance = new PublicNotifyManager();
  return instance;
}

void PublicNotifyManager::Init() {}

void PublicNotifyManager::Update(float elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "ranks/last_week_rank_manager.h"

namespace GamePlay {

LastWeekRankManager* LastWeekRankManager::GetInstance() {
  static LastWeekRankManager* instance = new LastWeekRankManager();
  return instance;
}

void LastWeekRankManager::Init() {}

void LastWeekRankManager::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

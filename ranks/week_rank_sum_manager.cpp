#include "ranks/week_rank_sum_manager.h"

namespace GamePlay {

WeekRankSumManager* WeekRankSumManager::GetInstance() {
  static WeekRankSumManager* instance = new WeekRankSumManager();
  return instance;
}

void WeekRankSumManager::HideSummary() { ++hideCount; }

}  // namespace GamePlay

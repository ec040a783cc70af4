#include "pvp/pvp_rank_level_stage.h"

namespace GamePlay {

PvpRankLevelStage::PvpRankLevelStage(Game* game) : IStage(game) {}

void PvpRankLevelStage::Enter() {}

void PvpRankLevelStage::Leave() {}

void PvpRankLevelStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

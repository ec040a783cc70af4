#include "ranks/rank_stage.h"

namespace GamePlay {

RankStage::RankStage(Game* game) : IStage(game) {}

void RankStage::Enter() {}

void RankStage::Leave() {}

void RankStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

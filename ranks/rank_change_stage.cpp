#include "ranks/rank_change_stage.h"

namespace GamePlay {

RankChangeStage::RankChangeStage(Game* game) : IStage(game) {}

void RankChangeStage::Enter() {}

void RankChangeStage::Leave() {}

void RankChangeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "ranks/rank_stage.h"

namespace GamePlay {

int RankStage::returnStage = 0;

RankStage::RankStage(Game* game) : IStage(game) {}

void RankStage::Enter() {}

void RankStage::Leave() {}

void RankStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void RankStage::RetryRequest() { ++foregroundCount; }

}  // namespace GamePlay

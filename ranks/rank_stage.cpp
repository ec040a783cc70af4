#include "ranks/rank_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

int RankStage::returnStage = 0;

RankStage::RankStage(Game* game) : IStage(game) {}

void RankStage::Enter() { ScreenKit::EnterNotBuilt("Ranks"); }

void RankStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void RankStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void RankStage::RetryRequest() { ++foregroundCount; }

}  // namespace GamePlay

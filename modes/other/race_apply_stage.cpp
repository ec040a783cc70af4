/*
 * Gives the race application stage its three stage calls, none of which does anything.
 */
#include "modes/other/race_apply_stage.h"

namespace GamePlay {

RaceApplyStage::RaceApplyStage(Game* game) : IStage(game) {}

void RaceApplyStage::Enter() {}

void RaceApplyStage::Leave() {}

void RaceApplyStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

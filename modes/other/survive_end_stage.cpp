/*
 * Passes the game to IStage and gives the three overridden hooks empty bodies.
 */
#include "modes/other/survive_end_stage.h"

namespace GamePlay {

SurviveEndStage::SurviveEndStage(Game* game) : IStage(game) {}

void SurviveEndStage::Enter() {}

void SurviveEndStage::Leave() {}

void SurviveEndStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

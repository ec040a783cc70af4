#include "modes/other/survive_begin_stage.h"

namespace GamePlay {

SurviveBeginStage::SurviveBeginStage(Game* game) : IStage(game) {}

void SurviveBeginStage::Enter() {}

void SurviveBeginStage::Leave() {}

void SurviveBeginStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

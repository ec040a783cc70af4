/*
 * Brings up the shared not-built screen on entry, passing it the name Survival, and ends it on
 * leaving; updates do nothing.
 */
#include "modes/other/survive_begin_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

SurviveBeginStage::SurviveBeginStage(Game* game) : IStage(game) {}

void SurviveBeginStage::Enter() { ScreenKit::EnterNotBuilt("Survival"); }

void SurviveBeginStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void SurviveBeginStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

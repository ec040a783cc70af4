/*
 * Gives the logo stage empty steps: entering, leaving and updating change nothing.
 */
#include "screens/logo_stage.h"

namespace GamePlay {

LogoStage::LogoStage(Game* game) : IStage(game) {}

void LogoStage::Enter() {}

void LogoStage::Leave() {}

void LogoStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

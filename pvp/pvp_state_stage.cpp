#include "pvp/pvp_state_stage.h"

namespace GamePlay {

PvpStateStage::PvpStateStage(Game* game) : IStage(game) {}

void PvpStateStage::Enter() {}

void PvpStateStage::Leave() {}

void PvpStateStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void PvpStateStage::OnAppBecomeActive() { ++foregroundCount; }

}  // namespace GamePlay

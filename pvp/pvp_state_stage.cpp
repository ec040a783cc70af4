#include "pvp/pvp_state_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PvpStateStage::PvpStateStage(Game* game) : IStage(game) {}

void PvpStateStage::Enter() { ScreenKit::EnterNotBuilt("Versus match"); }

void PvpStateStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PvpStateStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void PvpStateStage::OnAppBecomeActive() { ++foregroundCount; }

}  // namespace GamePlay

#include "screens/select_mode_stage.h"

namespace GamePlay {

SelectModeStage::SelectModeStage(Game* game) : IStage(game) {}

void SelectModeStage::Enter() {}

void SelectModeStage::Leave() {}

void SelectModeStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void SelectModeStage::OnAppActive() { ++foregroundCount; }

}  // namespace GamePlay

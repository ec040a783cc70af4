#include "screens/select_mode_stage.h"

namespace GamePlay {

SelectModeStage::SelectModeStage(Game* game) : IStage(game) {}

void SelectModeStage::Enter() {}

void SelectModeStage::Leave() {}

void SelectModeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

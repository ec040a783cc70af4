#include "modes/floor/short_floor_mode_stage.h"

namespace GamePlay {

ShortFloorModeStage::ShortFloorModeStage(Game* game) : IStage(game) {}

void ShortFloorModeStage::Enter() {}

void ShortFloorModeStage::Leave() {}

void ShortFloorModeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

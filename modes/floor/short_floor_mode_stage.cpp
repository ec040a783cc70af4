#include "modes/floor/short_floor_mode_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

ShortFloorModeStage::ShortFloorModeStage(Game* game) : IStage(game) {}

void ShortFloorModeStage::Enter() { ScreenKit::EnterNotBuilt("Short floors"); }

void ShortFloorModeStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void ShortFloorModeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

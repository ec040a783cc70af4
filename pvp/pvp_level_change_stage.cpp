#include "pvp/pvp_level_change_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PvpLevelChangeStage::PvpLevelChangeStage(Game* game) : IStage(game) {}

void PvpLevelChangeStage::Enter() { ScreenKit::EnterNotBuilt("Versus level change"); }

void PvpLevelChangeStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PvpLevelChangeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "pvp/pvp_main_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PvpMainStage::PvpMainStage(Game* game) : IStage(game) {}

void PvpMainStage::Enter() { ScreenKit::EnterNotBuilt("Versus"); }

void PvpMainStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PvpMainStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

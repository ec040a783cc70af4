#include "pvp/pvp_compare_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PvpCompareStage::PvpCompareStage(Game* game) : IStage(game) {}

void PvpCompareStage::Enter() { ScreenKit::EnterNotBuilt("Versus comparison"); }

void PvpCompareStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PvpCompareStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

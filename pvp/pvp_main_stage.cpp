#include "pvp/pvp_main_stage.h"

namespace GamePlay {

PvpMainStage::PvpMainStage(Game* game) : IStage(game) {}

void PvpMainStage::Enter() {}

void PvpMainStage::Leave() {}

void PvpMainStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "pvp/pvp_compare_stage.h"

namespace GamePlay {

PvpCompareStage::PvpCompareStage(Game* game) : IStage(game) {}

void PvpCompareStage::Enter() {}

void PvpCompareStage::Leave() {}

void PvpCompareStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

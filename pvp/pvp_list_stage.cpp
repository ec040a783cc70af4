#include "pvp/pvp_list_stage.h"

namespace GamePlay {

PvpListStage::PvpListStage(Game* game) : IStage(game) {}

void PvpListStage::Enter() {}

void PvpListStage::Leave() {}

void PvpListStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

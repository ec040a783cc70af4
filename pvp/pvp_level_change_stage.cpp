#include "pvp/pvp_level_change_stage.h"

namespace GamePlay {

PvpLevelChangeStage::PvpLevelChangeStage(Game* game) : IStage(game) {}

void PvpLevelChangeStage::Enter() {}

void PvpLevelChangeStage::Leave() {}

void PvpLevelChangeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

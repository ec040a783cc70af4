#include "pvp/pvp_state_stage.h"

namespace GamePlay {

PvpStateStage::PvpStateStage(Game* game) : IStage(game) {}

void PvpStateStage::Enter() {}

void PvpStateStage::Leave() {}

void PvpStateStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

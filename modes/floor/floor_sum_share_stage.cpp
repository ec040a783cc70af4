#include "modes/floor/floor_sum_share_stage.h"

namespace GamePlay {

FloorSumShareStage::FloorSumShareStage(Game* game) : IStage(game) {}

void FloorSumShareStage::Enter() {}

void FloorSumShareStage::Leave() {}

void FloorSumShareStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

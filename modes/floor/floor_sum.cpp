#include "modes/floor/floor_sum.h"

namespace GamePlay {

FloorSum::FloorSum(Game* game) : IStage(game) {}

void FloorSum::Enter() {}

void FloorSum::Leave() {}

void FloorSum::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "modes/floor/floor_rank.h"

namespace GamePlay {

FloorRank::FloorRank(Game* game) : IStage(game) {}

void FloorRank::Enter() {}

void FloorRank::Leave() {}

void FloorRank::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

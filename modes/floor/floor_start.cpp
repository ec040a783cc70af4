#include "modes/floor/floor_start.h"

namespace GamePlay {

FloorStart::FloorStart(Game* game) : IStage(game) {}

void FloorStart::Enter() {}

void FloorStart::Leave() {}

void FloorStart::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

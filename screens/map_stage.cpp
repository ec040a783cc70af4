#include "screens/map_stage.h"

namespace GamePlay {

MapStage::MapStage(Game* game) : IStage(game) {}

void MapStage::Enter() {}

void MapStage::Leave() {}

void MapStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

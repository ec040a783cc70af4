#include "screens/map_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

MapStage::MapStage(Game* game) : IStage(game) {}

void MapStage::Enter() { ScreenKit::EnterNotBuilt("Map"); }

void MapStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void MapStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

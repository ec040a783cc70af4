#include "modes/floor/floor_start.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

namespace {
FloorStart* gFloorStart = nullptr;
}  // namespace

FloorStart::FloorStart(Game* game) : IStage(game) { gFloorStart = this; }
FloorStart::~FloorStart() {
  if (gFloorStart == this) gFloorStart = nullptr;
}
FloorStart* FloorStart::Current() { return gFloorStart; }

void FloorStart::Enter() {
  refetch = false;
  ScreenKit::EnterNotBuilt("Floor challenge");
}

void FloorStart::Leave() { ScreenKit::LeaveNotBuilt(); }

void FloorStart::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "modes/floor/reward_box_stage.h"

#include "app/game.h"
#include "modes/floor/floor_start.h"
#include "platform/gaps.h"

namespace GamePlay {

RewardBoxStage::RewardBoxStage(Game* game) : IStage(game) {}

void RewardBoxStage::Enter() { entered_ = true; }

void RewardBoxStage::Leave() { entered_ = false; }

// Without the screen nothing opens the box: back to the floor start on the
// first frame, which fetches the floor again.
void RewardBoxStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (!entered_ || game == nullptr) return;
  entered_ = false;
  lb::LogNotBuilt("RewardBoxStage::Update", "the reward box screen");
  if (FloorStart* floor = FloorStart::Current()) floor->fetchOnEnter = true;
  game->ChangeStage(StageId::kFloorStart);
}

}  // namespace GamePlay

#include "modes/floor/reward_box_stage.h"

namespace GamePlay {

RewardBoxStage::RewardBoxStage(Game* game) : IStage(game) {}

void RewardBoxStage::Enter() {}

void RewardBoxStage::Leave() {}

void RewardBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

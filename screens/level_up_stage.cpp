#include "screens/level_up_stage.h"

namespace GamePlay {

LevelUpStage::LevelUpStage(Game* game) : IStage(game) {}

void LevelUpStage::Enter() {}

void LevelUpStage::Leave() {}

void LevelUpStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

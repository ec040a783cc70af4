#include "modes/other/learn_stage.h"

namespace GamePlay {

LearnStage::LearnStage(Game* game) : IStage(game) {}

void LearnStage::Enter() {}

void LearnStage::Leave() {}

void LearnStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

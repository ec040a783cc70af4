#include "data/loading_stage.h"

namespace GamePlay {

LoadingStage::LoadingStage(Game* game) : IStage(game) {}

void LoadingStage::Enter() {}

void LoadingStage::Leave() {}

void LoadingStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

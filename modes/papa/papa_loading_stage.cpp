#include "modes/papa/papa_loading_stage.h"

namespace GamePlay {

PaPaLoadingStage::PaPaLoadingStage(Game* game) : IStage(game) {}

void PaPaLoadingStage::Enter() {}

void PaPaLoadingStage::Leave() {}

void PaPaLoadingStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

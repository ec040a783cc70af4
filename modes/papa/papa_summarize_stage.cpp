#include "modes/papa/papa_summarize_stage.h"

namespace GamePlay {

PaPaSummarizeStage::PaPaSummarizeStage(Game* game) : IStage(game) {}

void PaPaSummarizeStage::Enter() {}

void PaPaSummarizeStage::Leave() {}

void PaPaSummarizeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "gameplay/summarize_stage.h"

namespace GamePlay {

SummarizeStage::SummarizeStage(Game* game) : IStage(game) {}

void SummarizeStage::Enter() {}

void SummarizeStage::Leave() {}

void SummarizeStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "social/summarize_share_stage.h"

namespace GamePlay {

SummarizeShareStage::SummarizeShareStage(Game* game) : IStage(game) {}

void SummarizeShareStage::Enter() {}

void SummarizeShareStage::Leave() {}

void SummarizeShareStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

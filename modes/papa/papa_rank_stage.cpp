#include "modes/papa/papa_rank_stage.h"

namespace GamePlay {

PaPaRankStage::PaPaRankStage(Game* game) : IStage(game) {}

void PaPaRankStage::Enter() {}

void PaPaRankStage::Leave() {}

void PaPaRankStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "pvp/pvp_score_stage.h"

namespace GamePlay {

PvpScoreStage::PvpScoreStage(Game* game) : IStage(game) {}

void PvpScoreStage::Enter() {}

void PvpScoreStage::Leave() {}

void PvpScoreStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

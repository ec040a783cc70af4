#include "pvp/pvp_score_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PvpScoreStage::PvpScoreStage(Game* game) : IStage(game) {}

void PvpScoreStage::Enter() { ScreenKit::EnterNotBuilt("Versus scores"); }

void PvpScoreStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PvpScoreStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

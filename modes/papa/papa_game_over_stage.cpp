#include "modes/papa/papa_game_over_stage.h"

namespace GamePlay {

PaPaGameOverStage::PaPaGameOverStage(Game* game) : IStage(game) {}

void PaPaGameOverStage::Enter() {}

void PaPaGameOverStage::Leave() {}

void PaPaGameOverStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

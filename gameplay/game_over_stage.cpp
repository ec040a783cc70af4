#include "gameplay/game_over_stage.h"

namespace GamePlay {

GameOverStage::GameOverStage(Game* game) : IStage(game) {}

void GameOverStage::Enter() {}

void GameOverStage::Leave() {}

void GameOverStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

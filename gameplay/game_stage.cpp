#include "gameplay/game_stage.h"

namespace GamePlay {

GameStage::GameStage(Game* game) : IStage(game) {}

void GameStage::Enter() {}

void GameStage::Leave() {}

void GameStage::Update(int elapsedMs) { (void)elapsedMs; }

void GameStage::Pause(int reason, bool forced) {
  (void)reason;
  (void)forced;
}

void GameStage::Resume() {}

void GameStage::ResetReportedCount() {}

void GameStage::OnMiss() {}

}  // namespace GamePlay

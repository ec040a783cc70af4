#include "modes/papa/papa_game_stage.h"

namespace GamePlay {

PaPaGameStage::PaPaGameStage(Game* game) : IStage(game) {}

void PaPaGameStage::Enter() {}

void PaPaGameStage::Leave() {}

void PaPaGameStage::Update(int elapsedMs) { (void)elapsedMs; }

void PaPaGameStage::Pause(int reason, bool forced) {
  (void)reason;
  (void)forced;
}

void PaPaGameStage::Resume() {}

}  // namespace GamePlay

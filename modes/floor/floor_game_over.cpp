#include "modes/floor/floor_game_over.h"

namespace GamePlay {

FloorGameOver::FloorGameOver(Game* game) : IStage(game) {}

void FloorGameOver::Enter() {}

void FloorGameOver::Leave() {}

void FloorGameOver::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

/*
 * Leaves entry, exit and updates empty, so these hooks change no state at all.
 */
#include "modes/other/test_game_over_stage.h"

namespace GamePlay {

TestGameOverStage::TestGameOverStage(Game* game) : IStage(game) {}

void TestGameOverStage::Enter() {}

void TestGameOverStage::Leave() {}

void TestGameOverStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

/*
 * Holds only empty stage hooks; the elapsed time passed in is discarded.
 */
#include "modes/other/test_stage.h"

namespace GamePlay {

TestStage::TestStage(Game* game) : IStage(game) {}

void TestStage::Enter() {}

void TestStage::Leave() {}

void TestStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

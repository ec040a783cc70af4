/*
 * Passes the game to the base stage; entering, leaving and updating do nothing.
 */
#include "screens/main_page_stage.h"

namespace GamePlay {

MainPageStage::MainPageStage(Game* game) : IStage(game) {}

void MainPageStage::Enter() {}

void MainPageStage::Leave() {}

void MainPageStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "shop/shopping_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

ShoppingStage::ShoppingStage(Game* game) : IStage(game) {}

void ShoppingStage::Enter() { ScreenKit::EnterNotBuilt("Shop"); }

void ShoppingStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void ShoppingStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

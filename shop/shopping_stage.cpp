#include "shop/shopping_stage.h"

namespace GamePlay {

ShoppingStage::ShoppingStage(Game* game) : IStage(game) {}

void ShoppingStage::Enter() {}

void ShoppingStage::Leave() {}

void ShoppingStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

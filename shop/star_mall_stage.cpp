#include "shop/star_mall_stage.h"

namespace GamePlay {

StarMallStage::StarMallStage(Game* game) : IStage(game) {}

void StarMallStage::Enter() {}

void StarMallStage::Leave() {}

void StarMallStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

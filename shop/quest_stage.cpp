#include "shop/quest_stage.h"

namespace GamePlay {

QuestStage::QuestStage(Game* game) : IStage(game) {}

void QuestStage::Enter() {}

void QuestStage::Leave() {}

void QuestStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "shop/quest_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

QuestStage::QuestStage(Game* game) : IStage(game) {}

void QuestStage::Enter() { ScreenKit::EnterNotBuilt("Quests"); }

void QuestStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void QuestStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

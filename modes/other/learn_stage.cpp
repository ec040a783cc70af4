#include "modes/other/learn_stage.h"

#include "app/game.h"
#include "platform/log.h"

namespace GamePlay {

LearnStage::LearnStage(Game* game) : IStage(game) {}

void LearnStage::Enter() {}

void LearnStage::Leave() {}

// The tutorial is not built: its first update hands the player back to the
// main page. Not in Enter, which already runs inside the main page's own
// entry.
void LearnStage::Update(int elapsedMs) {
  (void)elapsedMs;
  LB_LOG("LearnStage: the tutorial is not built; back to the main page");
  game->ChangeStage(StageId::kMainPage);
}

}  // namespace GamePlay

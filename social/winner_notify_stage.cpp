#include "social/winner_notify_stage.h"

#include "app/game.h"
#include "platform/gaps.h"

namespace GamePlay {

WinnerNotifyStage::WinnerNotifyStage(Game* game) : IStage(game) {}

void WinnerNotifyStage::Enter() { returnStage_ = 0; }

void WinnerNotifyStage::Leave() {}

void WinnerNotifyStage::ShowNotice(int32_t score, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  score_ = score;
  returnStage_ = returnStage;
}

void WinnerNotifyStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (returnStage_ <= 0 || game == nullptr) return;
  lb::LogNotBuilt("WinnerNotifyStage::Update", "the winner notice");
  game->ChangeStage(returnStage_);
}

}  // namespace GamePlay

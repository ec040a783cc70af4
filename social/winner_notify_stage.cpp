#include "social/winner_notify_stage.h"

namespace GamePlay {

WinnerNotifyStage::WinnerNotifyStage(Game* game) : IStage(game) {}

void WinnerNotifyStage::Enter() {}

void WinnerNotifyStage::Leave() {}

void WinnerNotifyStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

/*
 * Runs the installed step on entry and, if it succeeds, opens the play stage once the elapsed
 * update time reaches the delay; leaving earlier cancels the wait.
 */
#include "data/loading_stage.h"

#include "app/game.h"

namespace GamePlay {

namespace {
std::function<bool()>& ReadyStep() {
  static std::function<bool()> step;
  return step;
}
}  // namespace

LoadingStage::LoadingStage(Game* game) : IStage(game) {}

void LoadingStage::SetReadyStep(std::function<bool()> step) { ReadyStep() = std::move(step); }

void LoadingStage::Enter() {
  waited_ = 0;
  ready_ = ReadyStep() && ReadyStep()();
}

void LoadingStage::Leave() { ready_ = false; }

void LoadingStage::Update(int elapsedMs) {
  if (!ready_) return;
  waited_ += elapsedMs;
  if (waited_ < kReadyDelayMs || !game) return;
  // Cleared first, so a further Update cannot request the change again.
  ready_ = false;
  game->ChangeStage(StageId::kGame);
}

}  // namespace GamePlay

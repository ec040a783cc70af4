// The key-mode play stage; one of the two touch listeners.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GameStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGame;

  explicit GameStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Pauses play and shows the pause popup.
  void Pause(int reason, bool forced);
  // Resumes after a pause, with a count-down.
  void Resume();
  // Forgets how many judgements the play reports already carried.
  void ResetReportedCount();
  // The miss handler; it also lays the lane boards out again.
  void OnMiss();
};

}  // namespace GamePlay

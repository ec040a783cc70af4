// The PaPa game-over screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaGameOverStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaGameOver;

  explicit PaPaGameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

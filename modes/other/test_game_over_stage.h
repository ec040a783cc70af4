// The game-over screen of a trial song.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class TestGameOverStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kTestGameOver;

  explicit TestGameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

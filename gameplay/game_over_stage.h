// The key-mode game-over screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GameOverStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGameOver;

  explicit GameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

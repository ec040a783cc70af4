// The level-up screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class LevelUpStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLevelUp;

  explicit LevelUpStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// The reward box.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RewardBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRewardBox;

  explicit RewardBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

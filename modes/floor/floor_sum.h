// The summary of a floor challenge.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FloorSum : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorSum;

  explicit FloorSum(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

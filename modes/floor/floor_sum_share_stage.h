// Sharing a floor summary.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FloorSumShareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorSumShare;

  explicit FloorSumShareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

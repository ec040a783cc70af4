// The floor rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FloorRank : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorRank;

  explicit FloorRank(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

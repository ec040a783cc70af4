// The start screen of a floor challenge.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FloorStart : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorStart;

  explicit FloorStart(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

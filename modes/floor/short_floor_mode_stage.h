// Short floors.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class ShortFloorModeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kShortFloorMode;

  explicit ShortFloorModeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

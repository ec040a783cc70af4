// The PVP level change.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpLevelChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpLevelChange;

  explicit PvpLevelChangeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

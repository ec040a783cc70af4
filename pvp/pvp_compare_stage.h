// The PVP comparison.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpCompareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpCompare;

  explicit PvpCompareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

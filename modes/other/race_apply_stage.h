// Race application.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Stands for kRaceApply among the stages; GetStageId returns the same constant that the class
// offers without an object.
class RaceApplyStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRaceApply;

  explicit RaceApplyStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

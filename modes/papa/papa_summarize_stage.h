// The PaPa result summary.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaSummarizeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaSummarize;

  explicit PaPaSummarizeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

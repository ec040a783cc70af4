// Sharing a result summary.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class SummarizeShareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSummarizeShare;

  explicit SummarizeShareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// The result summary after a key-mode song.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class SummarizeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSummarize;

  explicit SummarizeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// PaPa loading.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaLoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaLoading;

  explicit PaPaLoadingStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

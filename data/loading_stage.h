// The loading stage: fetches what a song or a mode needs before it starts.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class LoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLoading;

  explicit LoadingStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

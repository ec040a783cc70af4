// Friend, world and weekly ranks.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRank;

  explicit RankStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The application came back to the front while this stage is current.
  void RetryRequest();
  int foregroundCount = 0;
  // Where the rank list's back button goes; callers set it before they
  // change to this stage.
  static int returnStage;
};

}  // namespace GamePlay

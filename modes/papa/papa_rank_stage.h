// The PaPa rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaRank;

  explicit PaPaRankStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// The PVP score exchange.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpScoreStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpScore;

  explicit PvpScoreStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

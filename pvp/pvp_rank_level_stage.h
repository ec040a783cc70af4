// The PVP rank level.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpRankLevelStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpRankLevel;

  explicit PvpRankLevelStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

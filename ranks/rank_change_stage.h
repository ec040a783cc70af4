// The rank change.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RankChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRankChange;

  explicit RankChangeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

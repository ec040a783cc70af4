// The star mall.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class StarMallStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kStarMall;

  explicit StarMallStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

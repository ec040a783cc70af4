// PVP lists.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpList;

  explicit PvpListStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// PaPa song information.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaMusicInfoStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaMusicInfo;

  explicit PaPaMusicInfoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

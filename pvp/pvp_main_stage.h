// The main screen of player-versus-player matches.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpMainStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpMain;

  explicit PvpMainStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// The role main screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RoleMainStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRoleMain;

  explicit RoleMainStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

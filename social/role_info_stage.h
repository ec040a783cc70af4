// Personal information.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RoleInfoStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRoleInfo;

  explicit RoleInfoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay

// The role list (stage 50), under the top bar with its back button. The
// rows follow the role data's answers while the stage is current: a
// refused choice shows why, a new current role, list or price redraws them.
#pragma once

#include "core/stage.h"

class RoleMainUIImpl;

namespace GamePlay {

class RoleMainStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRoleMain;

  explicit RoleMainStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  RoleMainUIImpl* Screen() const;
};

}  // namespace GamePlay

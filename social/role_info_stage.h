// The role detail (stage 51), under the top bar with its back button. The
// role list stores the role to show before changing here. Answers to
// buying and upgrading play their effects; the new values come with the
// role data's event 23, which redraws the role looked up again by its id.
#pragma once

#include "core/stage.h"
#include "social/role_data_manager.h"

class RoleInfoUIImpl;

namespace GamePlay {

class RoleInfoStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRoleInfo;

  explicit RoleInfoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  RoleInfoUIImpl* Screen() const;

  // Shared with the role data: a role that leaves the list stays readable
  // here until another is stored.
  RolePtr ShownRole;
};

}  // namespace GamePlay

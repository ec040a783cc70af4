// The floor mode's answer to the screens' floor port: the floor start stage
// of the moment (none outside a floor), the friends' floor invitations and
// the reward box stage.
#pragma once

#include "screens/kit/floor_port.h"

namespace GamePlay {

class FloorStagePort : public FloorPort {
 public:
  bool IsShortFloorStart() override;
  std::wstring GetFloorGoalText() override;
  void SetFloorRefetch(bool refetch) override;
  void SetFloorClosed(bool closed) override;
  void ShowFriendsFloorInvite() override;
  void OpenVersusRewardBox() override;
};

}  // namespace GamePlay

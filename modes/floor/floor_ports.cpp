/*
 * Passes the screens' floor requests on to the stages and managers of the floor mode. The floor
 * start stage is looked up on each call and may be null: questions then answer false or an empty
 * text, and the setters do nothing.
 */
#include "modes/floor/floor_ports.h"

#include "app/game.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/friends_floor_invite_manager.h"
#include "modes/floor/reward_box_stage.h"

namespace GamePlay {

bool FloorStagePort::IsShortFloorStart() {
  const FloorStart* floor = FloorStart::Current();
  return floor && floor->shortFloorId != 0;
}
std::wstring FloorStagePort::GetFloorGoalText() {
  const FloorStart* floor = FloorStart::Current();
  return floor ? floor->GetNodeGoalText() : std::wstring();
}
void FloorStagePort::SetFloorRefetch(bool refetch) {
  if (FloorStart* floor = FloorStart::Current()) floor->fetchOnEnter = refetch;
}
void FloorStagePort::SetFloorClosed(bool closed) {
  if (FloorStart* floor = FloorStart::Current()) floor->floorClosed = closed;
}
void FloorStagePort::ShowFriendsFloorInvite() { FriendsFloorInviteManager::GetInstance()->ShowInvitePopup(); }
void FloorStagePort::OpenVersusRewardBox() {
  Game* game = Game::GetInstance();
  if (game == nullptr) return;
  // The box type is set before the stage change, so the reward box stage has it when it is
  // entered.
  if (auto* box = dynamic_cast<RewardBoxStage*>(game->FindStage(StageId::kRewardBox)))
    box->SetBoxType(RewardBoxStage::kVersusBox);
  game->ChangeStage(StageId::kRewardBox);
}

}  // namespace GamePlay

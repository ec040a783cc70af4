#include "modes/floor/friends_floor_start_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

FriendsFloorStartStage::FriendsFloorStartStage(Game* game) : IStage(game) {}

void FriendsFloorStartStage::Enter() { ScreenKit::EnterNotBuilt("Friends' floor"); }

void FriendsFloorStartStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void FriendsFloorStartStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

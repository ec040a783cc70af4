#include "ranks/friend_floor_rank.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

FriendFloorRank::FriendFloorRank(Game* game) : IStage(game) {}

void FriendFloorRank::Enter() { ScreenKit::EnterNotBuilt("Friends' floor ranks"); }

void FriendFloorRank::Leave() { ScreenKit::LeaveNotBuilt(); }

void FriendFloorRank::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

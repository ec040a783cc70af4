#include "ranks/friend_floor_rank.h"

namespace GamePlay {

FriendFloorRank::FriendFloorRank(Game* game) : IStage(game) {}

void FriendFloorRank::Enter() {}

void FriendFloorRank::Leave() {}

void FriendFloorRank::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

#include "modes/floor/friends_floor_start_stage.h"

namespace GamePlay {

FriendsFloorStartStage::FriendsFloorStartStage(Game* game) : IStage(game) {}

void FriendsFloorStartStage::Enter() {}

void FriendsFloorStartStage::Leave() {}

void FriendsFloorStartStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

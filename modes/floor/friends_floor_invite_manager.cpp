#include "modes/floor/friends_floor_invite_manager.h"

#include "platform/gaps.h"

namespace GamePlay {

FriendsFloorInviteManager* FriendsFloorInviteManager::GetInstance() {
  static FriendsFloorInviteManager* instance = new FriendsFloorInviteManager();
  return instance;
}

void FriendsFloorInviteManager::ShowInvitePopup() {
  lb::LogNotBuilt("FriendsFloorInviteManager::ShowInvitePopup", "the friends' floor invitation popup");
}

}  // namespace GamePlay

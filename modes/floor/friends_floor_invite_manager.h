// The friends' floor invitations: a popup of friends to ask for help with a
// map step. The popup and its friend list are not built yet.
#pragma once

namespace GamePlay {

class FriendsFloorInviteManager {
 public:
  static FriendsFloorInviteManager* GetInstance();
  // Opens the popup and asks for the first page of friends.
  void ShowInvitePopup();

 private:
  FriendsFloorInviteManager() = default;
};

}  // namespace GamePlay

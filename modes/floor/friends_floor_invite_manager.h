// The friends' floor invitations: a popup of the player's friends, fetched
// 25 at a time (495 -> 496), each with an invite button (497, answered by
// 498). The friends' floor start and the map (its alert 52) open it.
//
// [SECTION] layout class
// [SECTION] behaviour class
// [SECTION] manager
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
}  // namespace MYUI

class FloorDetailUIImpl;

// [SECTION] layout class

// Layout class of "Tap/FriendsFloorInvite.uilayout".
class FriendsFloorInvite : public MYUI::PopupWindow {
 public:
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* lblInvite = nullptr;
  MYUI::Label* LblTip = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::ListBoxAdv* ListInviteFriends = nullptr;
  MYUI::Label* LabelDone = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Button* btnHelp = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FriendsFloorInvite>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class FriendsFloorInviteImpl : public FriendsFloorInvite {
 public:
  static constexpr int32_t kShareId = 122;
  static constexpr int32_t kDoneFadeMs = 3000;
  static constexpr float kDoneAlpha = 0.8f;

  static FriendsFloorInviteImpl* Create();
  FriendsFloorInviteImpl() = default;

  void InitTexts();
  void Show();
  void Close();
  void ClearFriendList();
  void AddFriendRow(const std::string& openId, const std::string& nickname, bool invited, int32_t kind);
  int32_t GetFriendCount() const;
  // The server's answer to an invitation of `openId`: a refusal gives the
  // row its button back.
  void OnInviteAnswer(const std::string& openId, int32_t result);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  FloorDetailUIImpl* rulesPopup = nullptr;
  int32_t pullOffset = -1;

 private:
  MYUI::Button* InviteButtonOf(const std::string& openId) const;
};

// [SECTION] manager

namespace GamePlay {

class FriendsFloorInviteManager : public MsgHander, public EventManagerHandler {
 public:
  static constexpr int32_t kPageSize = 25;

  static FriendsFloorInviteManager* GetInstance();
  // Opens the popup and asks for the first page of friends.
  void ShowInvitePopup();
  void RequestMoreFriends();
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override { (void)eventId; }

  FriendsFloorInviteImpl* GetPopup() const { return popup_; }
  int32_t friendTotal = 0;
  // Invitations sent and not answered yet, oldest first.
  std::vector<std::string> pendingInvites;

 private:
  FriendsFloorInviteManager();
  FriendsFloorInviteImpl* popup_ = nullptr;
};

}  // namespace GamePlay

// The member panel of the player's guild (kind 0): the members by role
// and vitality, and what the roles allow: the leader makes elites and
// members, hands the leadership to an elite and removes members, an elite
// removes members, and everyone but the leader leaves the guild. Every
// operation waits for the server; the list changes only with its answer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "core/task_msg.h"
#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

namespace GamePlay {
class GuildDetailInfo;
class GuildMemberInfo;
}  // namespace GamePlay

class IMyGuildMemberEvent {
 public:
  virtual void ChangeRole(const std::string& openId, const std::string& nickname, int32_t role) = 0;
  virtual void RemoveMember(const std::string& openId, const std::string& nickname) = 0;
  virtual void QuitGuild(const std::string& openId) = 0;
  virtual void OnTabClicked() = 0;

 protected:
  ~IMyGuildMemberEvent() = default;
};

class MyGuildMemberUIImpl {
 public:
  // Space at the strip's right edge and between its buttons.
  static constexpr int32_t kStripMargin = 10;

  virtual ~MyGuildMemberUIImpl() = default;
  void SetListener(IMyGuildMemberEvent* listener) { listener_ = listener; }
  void Init(MYUI::Control* window);
  void Show();
  void ShowQuitButton();
  void Hide();
  // One row per member in the details' order; the player's own row is
  // remembered. A row keeps its member's open id, never the record, so a
  // press always finds the member as the store has it now.
  void SetMembers(const GamePlay::GuildDetailInfo& details);
  void OnTouchUp(MYUI::UIEventArgs* args);
  void OnClick(MYUI::UIEventArgs* args);
  void OpenRow();
  void CloseRow(MYUI::Control* row);

  MYUI::Control* OwnRow() const { return ownRow_; }
  MYUI::Control* OpenedRow() const { return openRow_; }

  MYUI::Panel* PanelMember = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvMember = nullptr;
  MYUI::Button* ButtonQuit = nullptr;
  MYUI::Button* ButtonMember = nullptr;

 private:
  MYUI::Control* RowOf(MYUI::Control* control) const;
  // The store's record of the member a row shows, or null.
  const GamePlay::GuildMemberInfo* RecordOf(const MYUI::Control* row) const;

  IMyGuildMemberEvent* listener_ = nullptr;
  MYUI::Control* ownRow_ = nullptr;
  MYUI::Control* openRow_ = nullptr;
};

namespace GamePlay {

class MyGuildMemberManager : public IMyGuildMutexPanel,
                             public IMyGuildMemberEvent,
                             public MsgHander,
                             public EventManagerHandler,
                             public IMsgReciever {
 public:
  // The confirmation alerts.
  static constexpr int32_t kRemoveAlertId = 55;
  static constexpr int32_t kQuitAlertId = 56;
  static constexpr int32_t kHandOverAlertId = 57;
  // A confirmation is built in this much room, cut on a character.
  static constexpr size_t kConfirmBytes = 127;
  // What a pending entry holds for a removal or for leaving.
  static constexpr int32_t kLeaving = -1;

  MyGuildMemberManager() = default;
  ~MyGuildMemberManager() override;

  void Init(MYUI::Control* window) override;
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs* args) override;
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kMembers; }

  void ChangeRole(const std::string& openId, const std::string& nickname, int32_t role) override;
  void RemoveMember(const std::string& openId, const std::string& nickname) override;
  void QuitGuild(const std::string& openId) override;
  void OnTabClicked() override;

  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  void OnTaskMsg(TaskMsg* msg) override;

  void FetchMembers();
  void SendRoleChange(const std::string& openId, const std::string& nickname, int32_t role);
  void SendRemove();
  void SendQuit();

  // Members by role (leader first), then by total vitality, highest first.
  static void SortMembers(GuildDetailInfo& details);

  MyGuildMemberUIImpl* Panel() const { return panel_; }
  const std::map<std::string, int32_t>& Pending() const { return pending_; }

 private:
  bool CanSend(const std::string& openId) const;
  void ShowMembers();

  // The pending action on `openId` an answer ends; none (the action
  // forgotten and the refusal shown) when the server refused it, or when
  // nothing was pending for that member.
  std::optional<int32_t> AnsweredAction(const std::string& openId, int32_t result);

  std::map<std::string, int32_t> pending_;
  MyGuildMemberUIImpl* panel_ = nullptr;
  std::string targetOpenId_;
  std::string targetName_;
  IMyGuildMutexPanelEvent* listener_ = nullptr;
  bool reloadRequested_ = false;
  bool firstLoadPending_ = true;
  bool registered_ = false;
};

}  // namespace GamePlay

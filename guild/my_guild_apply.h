// The application panel of the player's guild (kind 1): the players who
// applied, page by page, accepted or rejected by the leader and elites; its
// settings button opens the join rule popup. The manager also answers every
// change of the guild's settings (521), from the popup or from the notice
// box of the screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
}

class GuildJoinSettingUIImpl;

class IMyGuildApplyEvent {
 public:
  virtual void RequestNextPage() = 0;
  // decision: 1 accept, 0 reject.
  virtual void ProcessApplication(uint32_t applyKey, int32_t decision, const std::string& openId) = 0;
  virtual void OpenJoinSetting() = 0;
  virtual void OnTabClicked() = 0;

 protected:
  ~IMyGuildApplyEvent() = default;
};

class MyGuidApplyUIImpl {
 public:
  static constexpr int32_t kRowHeight = 100;
  static constexpr int32_t kRowsInView = 5;

  virtual ~MyGuidApplyUIImpl() = default;
  void Init(MYUI::Control* window);
  void SetListener(IMyGuildApplyEvent* listener) { listener_ = listener; }
  void Show();
  void Hide();
  void ShowTab();
  void HideTab();
  // One row per application in list order. A row keeps the applicant's
  // open id, never the record, so a press finds the application as the
  // store has it now.
  void SetApplications(const GamePlay::GuildDetailInfo& details);
  void SetCount(int32_t total);
  void OnTouchUp(MYUI::UIEventArgs* args);
  void OnScrollY(MYUI::UIEventArgs* args);

  MYUI::Panel* PanelApplyList = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvApply = nullptr;
  MYUI::Button* ButtonApplySetting = nullptr;
  MYUI::Button* ButtonApply = nullptr;
  MYUI::Button* ButtonApplyNum = nullptr;

 private:
  IMyGuildApplyEvent* listener_ = nullptr;
  int32_t count_ = 0;  // the badge's, shown again with the tab
};

namespace GamePlay {

class MyGuildApplyManager : public IMyGuildMutexPanel,
                            public IMyGuildApplyEvent,
                            public MsgHander,
                            public IMsgReciever {
 public:
  static constexpr int32_t kPageSize = 20;

  MyGuildApplyManager() = default;
  ~MyGuildApplyManager() override;

  void Init(MYUI::Control* window) override;
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs*) override {}
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kApplications; }

  void RequestNextPage() override;
  void ProcessApplication(uint32_t applyKey, int32_t decision, const std::string& openId) override;
  void OpenJoinSetting() override;
  void OnTabClicked() override;

  // 513 pages, 515 decisions, 521 settings changes, in any stage.
  void HanderMessage(const MessageRecord* record) override;
  // Fresh details: the tab follows the player's role, and the leader and
  // elites get a page.
  void OnTaskMsg(TaskMsg* msg) override;

  MyGuidApplyUIImpl* Panel() const { return panel_; }
  GuildJoinSettingUIImpl* JoinSetting() const { return joinSetting_; }
  const std::map<std::string, int32_t>& Pending() const { return pending_; }
  int32_t Total() const { return total_; }

 private:
  std::map<std::string, int32_t> pending_;
  MyGuidApplyUIImpl* panel_ = nullptr;
  IMyGuildMutexPanelEvent* listener_ = nullptr;
  int32_t nextPage_ = 0;
  bool lastPage_ = false;
  bool pageUnderWay_ = false;
  int32_t total_ = 0;
  GuildJoinSettingUIImpl* joinSetting_ = nullptr;  // the window belongs to the UI root
  bool registered_ = false;
};

}  // namespace GamePlay

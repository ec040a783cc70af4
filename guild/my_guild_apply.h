// The application panel of the player's guild (kind 1), so far: its tab
// (shown to the leader and elites), its container, and the answer to a
// change of the guild's settings, which the notice box sends too. The
// application list itself is not built yet.
#pragma once

#include <cstdint>

#include "app/msg_hander.h"
#include "app/task_msg.h"
#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class Panel;
}  // namespace MYUI

namespace GamePlay {

class MyGuildApplyManager : public IMyGuildMutexPanel, public MsgHander, public IMsgReciever {
 public:
  MyGuildApplyManager() = default;
  ~MyGuildApplyManager() override;

  void Init(MYUI::Control* window) override;
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs*) override {}
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kApplications; }

  // 521: the loading indicator goes; a refusal is shown and the notice box
  // gets the stored notice back (event 37).
  void HanderMessage(const MessageRecord* record) override;
  // Fresh details: the tab follows the player's role.
  void OnTaskMsg(TaskMsg* msg) override;

 private:
  void ShowTabForRole();

  IMyGuildMutexPanelEvent* listener_ = nullptr;
  MYUI::Panel* panel_ = nullptr;
  MYUI::Button* tab_ = nullptr;
  bool registered_ = false;
};

}  // namespace GamePlay

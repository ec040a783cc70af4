// The activity panel of the player's guild (kind 2, shown first): the
// guild activities of table 38, locked above the guild's level, leading to
// the guild song and the guild match; the guild rank button and, for the
// leader and elites, the guild settings popup, whose answer the manager
// handles.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"
#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

class MyGuildModifyUIImpl;

class IMyGuildActivityEvent {
 public:
  virtual void OnTabClicked() = 0;
  virtual void OnRankClicked() = 0;
  virtual void OnSettingClicked() = 0;

 protected:
  ~IMyGuildActivityEvent() = default;
};

class MyGuildActivityUIImpl {
 public:
  // The activities that lead somewhere.
  static constexpr int32_t kGuildSong = 1;
  static constexpr int32_t kGuildMatch = 2;

  virtual ~MyGuildActivityUIImpl() = default;
  void Init(MYUI::Control* window);
  void Show();
  void Hide();
  void SetListener(IMyGuildActivityEvent* listener) { listener_ = listener; }
  void SetSettingVisible(bool visible);
  void OnTouchUp(MYUI::UIEventArgs* args);
  void OnClick(MYUI::UIEventArgs* args);
  // One row per listed activity, locked by the guild's level as stored now.
  void FillActivities();
  void OpenActivity(int32_t activityId);

  MYUI::Button* ButtonActivity = nullptr;
  MYUI::Button* ButtonRank = nullptr;
  MYUI::Button* ButtonSetting = nullptr;
  MYUI::Panel* PanelActivity = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvActivity = nullptr;

 private:
  bool AnyControl() const;
  IMyGuildActivityEvent* listener_ = nullptr;
};

namespace GamePlay {

class MyGuildActivityManager : public IMyGuildMutexPanel, public IMyGuildActivityEvent, public MsgHander {
 public:
  MyGuildActivityManager();
  ~MyGuildActivityManager() override;

  void Init(MYUI::Control* window) override;
  void Show() override;
  void Hide() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs* args) override;
  void SetListener(IMyGuildMutexPanelEvent* listener) override { listener_ = listener; }
  int32_t GetKind() override { return MyGuildPanelKind::kActivities; }

  void OnTabClicked() override;
  void OnRankClicked() override;
  void OnSettingClicked() override;

  // The guild settings answer (519), in any stage.
  void HanderMessage(const MessageRecord* record) override;

  MyGuildActivityUIImpl* Panel() const { return panel_; }
  MyGuildModifyUIImpl* ModifyPopup() const { return modify_; }

 private:
  IMyGuildMutexPanelEvent* listener_ = nullptr;
  MyGuildActivityUIImpl* panel_ = nullptr;
  MyGuildModifyUIImpl* modify_ = nullptr;
};

}  // namespace GamePlay

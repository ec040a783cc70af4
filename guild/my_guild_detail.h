// The detail panel of the player's guild: name, level and the activity
// towards the next, leader, member count and the rank in the guild's area,
// with the guild rules popup. The manager asks for the guild at every
// entry of the stage and whenever another panel reports a change, and
// tells the application panel when fresh details came.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"
#include "core/task_msg.h"
#include "guild/my_guild_panels.h"

namespace MYUI {
class Button;
class Label;
class ProgressBar;
class Window;
}  // namespace MYUI

namespace GamePlay {
class GuildDetailInfo;
}

class MyGuildDetailUIImpl {
 public:
  // The leader's nickname is cut to this many pixels.
  static constexpr int32_t kLeaderNameWidth = 190;

  virtual ~MyGuildDetailUIImpl();
  // Looks the eleven controls up inside `host`; a missing one, or one of
  // another class, stays null.
  void Init(MYUI::Control* host);
  // Nothing unless every control was found.
  void SetDetails(const GamePlay::GuildDetailInfo& details);
  void OnTouchUp(MYUI::UIEventArgs* args);
  bool HasAllControls() const;
  MYUI::Window* RulesPopup() const { return rules_; }
  // The bar's value: the activity towards the next level, 0 to 1 (0 when
  // the next level needs nothing).
  static float LevelProgress(int32_t activity, int32_t activityNext);

  MYUI::Label* LabelName = nullptr;
  MYUI::Label* LabelLevel = nullptr;
  MYUI::ProgressBar* ProgressBarLevel = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* ButtonAsk = nullptr;
  MYUI::Label* LabelLeader = nullptr;
  MYUI::Label* lblLeader1 = nullptr;
  MYUI::Label* LabelNum = nullptr;
  MYUI::Label* lblNum1 = nullptr;
  MYUI::Label* LabelRank = nullptr;
  MYUI::Label* lblRank1 = nullptr;

 private:
  MYUI::Window* rules_ = nullptr;
};

namespace GamePlay {

class MyGuildDetailManager : public IMyGuildBasicPanel, public MsgHander, public IMsgReciever {
 public:
  static constexpr int32_t kGuildGoneAlertId = 54;

  MyGuildDetailManager();
  ~MyGuildDetailManager() override;

  void Init(MYUI::Control* host) override;
  // Asks for the player's guild (516).
  void Show() override;
  void Hide() override {}
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs*) override {}
  void OnClick(MYUI::UIEventArgs*) override {}

  void HanderMessage(const MessageRecord* record) override;
  void OnTaskMsg(TaskMsg* msg) override;
  // The guild's rank in its area (549); nothing while the line is down.
  void RequestAreaRank();

  MyGuildDetailUIImpl* Panel() const { return panel_; }

 private:
  MyGuildDetailUIImpl* panel_ = nullptr;
  bool registered_ = false;
};

}  // namespace GamePlay

// The window of the player's guild (stage 61, "Tap/MyGuild.uilayout"):
// the chat and back buttons, the notice (a label for members, an edit box
// for the leader and elites) and the containers and tabs the panels drive.
// What the player touches goes to the stage first, so every panel sees it.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

class IMyGuildUIEvent;

// Layout class; members in binding order.
class MyGuildUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* BtnMsgTip = nullptr;
  MYUI::Button* ButtonMsg = nullptr;
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Panel* PanelHero = nullptr;
  MYUI::Label* LabelHeroTip = nullptr;
  MYUI::Panel* PanelApplyList = nullptr;
  MYUI::Panel* PanelMember = nullptr;
  MYUI::Button* ButtonHero = nullptr;
  MYUI::Button* ButtonApply = nullptr;
  MYUI::Button* ButtonMember = nullptr;
  MYUI::Label* LabelAnnouncement = nullptr;
  MYUI::EditBox* EditBoxAnnoucement = nullptr;
  MYUI::Button* ButtonEdit = nullptr;
  MYUI::Label* LabelAnnoucementTtile = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<MyGuildUI>> Bindings();
  // The behaviour object, loaded, on the UI root and hidden.
  static MYUI::Window* Create();
};

class MyGuildUIImpl : public MyGuildUI {
 public:
  // The settings request carries this much of a notice at most.
  static constexpr size_t kNoticeBytes = 127;

  static MyGuildUIImpl* Create();
  MyGuildUIImpl();

  void Init();
  void SetListener(IMyGuildUIEvent* listener) { listener_ = listener; }
  void ClearListener() { listener_ = nullptr; }
  // The notice as the player's role allows, then the window and its two
  // loop animations.
  void Show();
  void Hide();
  void RestoreNotice();
  void SetMsgTipVisible(bool visible);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void OnInputBegin(MYUI::UIEventArgs*) override {}
  void OnInputEnd(MYUI::UIEventArgs* args) override;

 private:
  IMyGuildUIEvent* listener_ = nullptr;
};

// The popup that sets the guild's join rule (by permission, no rule, deny
// all), "Tap/GuildJoinSetting.uilayout". The application panel owns it,
// opens it and handles the answer to its request; the popup only shows the
// rule, lets the player pick another and sends it.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

class GuildJoinSettingUIImpl;

// Layout class; members in binding order.
class GuildJoinSettingUI : public MYUI::PopupWindow {
 public:
  MYUI::Picture* PictureDenyAllBG = nullptr;
  MYUI::Picture* PictureDenyAll = nullptr;
  MYUI::Picture* PictureNoRuleBG = nullptr;
  MYUI::Picture* PictureNoRule = nullptr;
  MYUI::Picture* PicturePermissBG = nullptr;
  MYUI::Picture* PicturePermiss = nullptr;
  MYUI::Button* btnCancel = nullptr;
  MYUI::Button* btnOK = nullptr;
  MYUI::Label* LabelNoRule = nullptr;
  MYUI::Label* LabelPermiss = nullptr;
  MYUI::Label* LabelDeny = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildJoinSettingUI>> Bindings();
  // The popup, loaded, on the UI root and hidden.
  static GuildJoinSettingUIImpl* Create();
};

class GuildJoinSettingUIImpl : public GuildJoinSettingUI {
 public:
  // Join rules; any other value marks none of the three.
  static constexpr uint32_t kByPermission = 1;
  static constexpr uint32_t kNoRule = 2;
  static constexpr uint32_t kDenyAll = 3;
  // A stored rule from here on leaves the marks of the last opening.
  static constexpr uint32_t kFirstUnmarked = 5;

  static GuildJoinSettingUIImpl* Create();
  GuildJoinSettingUIImpl();

  void Init();
  // Starts from the guild's stored rule, so an unconfirmed choice is
  // forgotten.
  void Show();
  void Hide();
  void SetMode(uint32_t rule);
  // After the server accepted the choice.
  void ApplyMode();
  uint32_t ChosenRule() const { return chosen_; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void Choose(uint32_t rule);

  uint32_t chosen_ = 0;
};

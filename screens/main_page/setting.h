// The settings screen over the main page: music, vibration, rotation, the
// note and use-role switches, the song download window, the operator's
// pages, the two tutorials, the logout, the version and the login
// platform. It has no stage: the main page creates it once and shows it.
#pragma once

#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

// Layout class of "Tap/Setting.uilayout".
class Setting : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelVersion = nullptr;
  MYUI::Button* BtnPaPa = nullptr;
  MYUI::Button* ButtonNormal = nullptr;
  MYUI::Label* LabelService = nullptr;
  MYUI::Label* LabelPriacy = nullptr;
  MYUI::Label* LabelContract = nullptr;
  MYUI::MultiPicture* MultiPictureUseRole = nullptr;
  MYUI::Label* LabelUseRole = nullptr;
  MYUI::MultiPicture* MultiPictureNote = nullptr;
  MYUI::Label* LabelNote = nullptr;
  MYUI::Label* LabelLogout = nullptr;
  MYUI::Label* LabelDownload = nullptr;
  MYUI::Button* ButtonLogout = nullptr;
  MYUI::Button* ButtonDown = nullptr;
  MYUI::MultiPicture* MultiPicRotate = nullptr;
  MYUI::Label* LabelShake = nullptr;
  MYUI::Label* LabelMusic = nullptr;
  MYUI::MultiPicture* MultiPicShake = nullptr;
  MYUI::MultiPicture* MultiPicMusic = nullptr;
  MYUI::Label* LabelRotate = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Button* BtnBack = nullptr;
  MYUI::Label* LabelBack = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<Setting>> Bindings();
  static MYUI::Window* Create();
};

class SettingImpl : public Setting {
 public:
  static SettingImpl* Create();
  SettingImpl();

  void Show();
  using Setting::Show;
  // Hides the screen and releases its textures.
  void Close();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void FillTexts();
  bool textsSet_ = false;
};

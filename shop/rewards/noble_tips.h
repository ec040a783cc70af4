// The two noble tips: the opened tip names a newly held level and leads to
// the noble window; the expiry tip tells how many days a held timed level
// has left and leads to the top-up popup. The noble window manager makes
// each on first use and shows it for a level 1 or 2.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Picture;
}  // namespace MYUI

class NobleOpenTipImpl;
class NobleExpireTipImpl;

// Layout class of "Tap/NobleOpen.uilayout".
class NobleOpenUI : public MYUI::PopupWindow {
 public:
  MYUI::MultiPicture* MPNobleText = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Button* ButtonOK = nullptr;
  MYUI::Label* LabelTip0 = nullptr;
  MYUI::MultiPicture* MPNobleIcon = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<NobleOpenUI>> Bindings();
  static NobleOpenTipImpl* Create();
};

class NobleOpenTipImpl : public NobleOpenUI {
 public:
  static NobleOpenTipImpl* Create();
  NobleOpenTipImpl();
  void SetTexts();
  void Show(int32_t level);
  void Hide();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};

// Layout class of "Tap/NobleExpire.uilayout".
class NobleExpireUI : public MYUI::PopupWindow {
 public:
  MYUI::Label* LabelTip2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Button* ButtonOK = nullptr;
  MYUI::Label* LabelTip1 = nullptr;
  MYUI::Label* LabelTip0 = nullptr;
  MYUI::MultiPicture* MPNobleIcon = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<NobleExpireUI>> Bindings();
  static NobleExpireTipImpl* Create();
};

class NobleExpireTipImpl : public NobleExpireUI {
 public:
  static NobleExpireTipImpl* Create();
  NobleExpireTipImpl();
  void SetTexts();
  // The level's pictures and its days left, then shown.
  void Show(int32_t level);
  void Hide();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // Whole days a level with `seconds` left shows, rounded up.
  static int32_t DaysLeft(int32_t seconds);
};

// The wheel of fortune's popup: the eight sectors with their labels and
// icons, the pointer, the spin panel (free spins, or the price and time of
// a paid one) and the prize panel. The layout class binds the controls; the
// wheel's behaviour drives them.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/WheelFortune.uilayout".
class WheelFortune : public MYUI::PopupWindow {
 public:
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Picture* picRewardEff = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Panel* plReward = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* lblLimit = nullptr;
  MYUI::Label* lblName = nullptr;
  MYUI::Picture* picReward = nullptr;
  MYUI::Button* btnContinue = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Panel* plReady = nullptr;
  MYUI::Panel* Panel9 = nullptr;
  MYUI::Panel* plFree = nullptr;
  MYUI::Label* lblFree = nullptr;
  MYUI::Panel* plCharge = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* lblMoney = nullptr;
  MYUI::Label* lblTime = nullptr;
  MYUI::Button* btnGetWF = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Button* BtnClose = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* picPoint = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<WheelFortune>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static MYUI::Window* Create();
};

// The wheel's behaviour. Until the wheel turns it only carries the layout.
class WheelFortuneImpl : public WheelFortune {
 public:
  static WheelFortuneImpl* Create();
};

#include "shop/rewards/wheel_fortune.h"

#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

const MYUI::ControlBinding<WheelFortune> kBindings[] = {
    LB_BIND_CONTROL(WheelFortune, Button2),
    LB_BIND_CONTROL(WheelFortune, Label12),
    LB_BIND_CONTROL(WheelFortune, picRewardEff),
    LB_BIND_CONTROL(WheelFortune, Picture11),
    LB_BIND_CONTROL(WheelFortune, plReward),
    LB_BIND_CONTROL(WheelFortune, Label11),
    LB_BIND_CONTROL(WheelFortune, lblLimit),
    LB_BIND_CONTROL(WheelFortune, lblName),
    LB_BIND_CONTROL(WheelFortune, picReward),
    LB_BIND_CONTROL(WheelFortune, btnContinue),
    LB_BIND_CONTROL(WheelFortune, Label10),
    LB_BIND_CONTROL(WheelFortune, Button1),
    LB_BIND_CONTROL(WheelFortune, plReady),
    LB_BIND_CONTROL(WheelFortune, Panel9),
    LB_BIND_CONTROL(WheelFortune, plFree),
    LB_BIND_CONTROL(WheelFortune, lblFree),
    LB_BIND_CONTROL(WheelFortune, plCharge),
    LB_BIND_CONTROL(WheelFortune, Label9),
    LB_BIND_CONTROL(WheelFortune, lblMoney),
    LB_BIND_CONTROL(WheelFortune, lblTime),
    LB_BIND_CONTROL(WheelFortune, btnGetWF),
    LB_BIND_CONTROL(WheelFortune, Picture12),
    LB_BIND_CONTROL(WheelFortune, BtnClose),
    LB_BIND_CONTROL(WheelFortune, Label1),
    LB_BIND_CONTROL(WheelFortune, Label2),
    LB_BIND_CONTROL(WheelFortune, Label3),
    LB_BIND_CONTROL(WheelFortune, Label4),
    LB_BIND_CONTROL(WheelFortune, Label5),
    LB_BIND_CONTROL(WheelFortune, Label6),
    LB_BIND_CONTROL(WheelFortune, Label7),
    LB_BIND_CONTROL(WheelFortune, Label8),
    LB_BIND_CONTROL(WheelFortune, Picture1),
    LB_BIND_CONTROL(WheelFortune, Picture2),
    LB_BIND_CONTROL(WheelFortune, Picture3),
    LB_BIND_CONTROL(WheelFortune, Picture4),
    LB_BIND_CONTROL(WheelFortune, Picture5),
    LB_BIND_CONTROL(WheelFortune, Picture6),
    LB_BIND_CONTROL(WheelFortune, Picture7),
    LB_BIND_CONTROL(WheelFortune, Picture8),
    LB_BIND_CONTROL(WheelFortune, picPoint),
    LB_BIND_CONTROL(WheelFortune, picMask),
};

}  // namespace

void WheelFortune::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<WheelFortune>> WheelFortune::Bindings() { return kBindings; }

MYUI::Window* WheelFortune::Create() { return ScreenKit::CreateScreen<WheelFortuneImpl>("WheelFortune"); }

WheelFortuneImpl* WheelFortuneImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new WheelFortuneImpl();
}

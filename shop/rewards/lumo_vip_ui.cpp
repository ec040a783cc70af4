#include "shop/rewards/lumo_vip_ui.h"

#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

const MYUI::ControlBinding<LumoVIPUI> kBindings[] = {
    LB_BIND_CONTROL(LumoVIPUI, lblTitle),
    LB_BIND_CONTROL(LumoVIPUI, LabelDesc),
    LB_BIND_CONTROL(LumoVIPUI, lblRight),
    LB_BIND_CONTROL(LumoVIPUI, lblVipTips2),
    LB_BIND_CONTROL(LumoVIPUI, btnOpenVIP),
    LB_BIND_CONTROL(LumoVIPUI, btnOpenHalo),
    LB_BIND_CONTROL(LumoVIPUI, btnGetVIP),
    LB_BIND_CONTROL(LumoVIPUI, btnGetHalo),
    LB_BIND_CONTROL(LumoVIPUI, Label6),
    LB_BIND_CONTROL(LumoVIPUI, LabelHaloGift),
    LB_BIND_CONTROL(LumoVIPUI, btnClose),
    LB_BIND_CONTROL(LumoVIPUI, pnlGift1),
    LB_BIND_CONTROL(LumoVIPUI, pnlGift2),
    LB_BIND_CONTROL(LumoVIPUI, pnlGift3),
    LB_BIND_CONTROL(LumoVIPUI, picGiftBkg1),
    LB_BIND_CONTROL(LumoVIPUI, Picture1),
    LB_BIND_CONTROL(LumoVIPUI, Picture3),
    LB_BIND_CONTROL(LumoVIPUI, picGift1),
    LB_BIND_CONTROL(LumoVIPUI, Picture2),
    LB_BIND_CONTROL(LumoVIPUI, Picture4),
    LB_BIND_CONTROL(LumoVIPUI, lblNum1),
    LB_BIND_CONTROL(LumoVIPUI, Label1),
    LB_BIND_CONTROL(LumoVIPUI, Label2),
    LB_BIND_CONTROL(LumoVIPUI, Panel4),
    LB_BIND_CONTROL(LumoVIPUI, Panel3),
    LB_BIND_CONTROL(LumoVIPUI, pnlHaloGift3),
    LB_BIND_CONTROL(LumoVIPUI, Picture9),
    LB_BIND_CONTROL(LumoVIPUI, Picture7),
    LB_BIND_CONTROL(LumoVIPUI, picHaloGiftBkg),
    LB_BIND_CONTROL(LumoVIPUI, Picture10),
    LB_BIND_CONTROL(LumoVIPUI, Picture8),
    LB_BIND_CONTROL(LumoVIPUI, Picture6),
    LB_BIND_CONTROL(LumoVIPUI, Label5),
    LB_BIND_CONTROL(LumoVIPUI, Label4),
    LB_BIND_CONTROL(LumoVIPUI, Label3),
    LB_BIND_CONTROL(LumoVIPUI, PictureBgSfx),
    LB_BIND_CONTROL(LumoVIPUI, PictureLightSfx),
};

template <class T>
T* SlotOf(T* const (&slots)[3], int slot) {
  return slot >= 0 && slot < 3 ? slots[slot] : nullptr;
}

}  // namespace

void LumoVIPUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<LumoVIPUI>> LumoVIPUI::Bindings() { return kBindings; }

MYUI::Picture* LumoVIPUI::MemberGiftIcon(int slot) const {
  MYUI::Picture* const slots[3] = {picGift1, Picture2, Picture4};
  return SlotOf(slots, slot);
}
MYUI::Label* LumoVIPUI::MemberGiftCount(int slot) const {
  MYUI::Label* const slots[3] = {lblNum1, Label1, Label2};
  return SlotOf(slots, slot);
}
MYUI::Picture* LumoVIPUI::HaloGiftIcon(int slot) const {
  MYUI::Picture* const slots[3] = {Picture10, Picture8, Picture6};
  return SlotOf(slots, slot);
}
MYUI::Label* LumoVIPUI::HaloGiftCount(int slot) const {
  MYUI::Label* const slots[3] = {Label5, Label4, Label3};
  return SlotOf(slots, slot);
}

MYUI::Window* LumoVIPUI::Create() { return ScreenKit::CreateScreen<LumoVIPUIImpl>("LumoVIP"); }

LumoVIPUIImpl* LumoVIPUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LumoVIPUIImpl();
}

LumoVIPUIImpl::LumoVIPUIImpl() { AddSpriteSet("LumoVIP.bsprite"); }

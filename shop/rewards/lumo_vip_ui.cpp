/*
 * Shows the membership popup with its two gift rows, one for the membership and one for the halo.
 * It keeps no gift data of its own: its owner pushes counts and states in through the setters, and
 * OnTouchUp passes button touches out to the listener. The slot getters hide the layout's
 * unordered control names from the setters. Show and Hide load and release the sprite sets, so
 * they belong in pairs.
 */
#include "shop/rewards/lumo_vip_ui.h"

#include "data/text_ids.h"
#include "platform/text_format.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

// Many names here say nothing of the control's role; the gift icons and counts get theirs from the
// slot getters below.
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

// Taking the array by reference fixes its length at three, so an array of another size does not
// compile. A slot outside 0 to 2 gives null.
template <class T>
T* SlotOf(T* const (&slots)[3], int slot) {
  return slot >= 0 && slot < 3 ? slots[slot] : nullptr;
}

}  // namespace

void LumoVIPUI::OnLoaded() {
  // The slot getters return null for every slot until the binding below has filled the pointers
  // they read.
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<LumoVIPUI>> LumoVIPUI::Bindings() { return kBindings; }

MYUI::Picture* LumoVIPUI::MemberGiftIcon(int slot) const {
  // The layout's numbers do not follow the slots: slot 1 is Picture2 and slot 2 is Picture4.
  MYUI::Picture* const slots[3] = {picGift1, Picture2, Picture4};
  return SlotOf(slots, slot);
}
MYUI::Label* LumoVIPUI::MemberGiftCount(int slot) const {
  MYUI::Label* const slots[3] = {lblNum1, Label1, Label2};
  return SlotOf(slots, slot);
}
MYUI::Picture* LumoVIPUI::HaloGiftIcon(int slot) const {
  // The halo row's numbers run backwards, from Picture10 for slot 0 down to Picture6 for slot 2.
  // The order must match HaloGiftCount, or an icon would stand beside another gift's number.
  MYUI::Picture* const slots[3] = {Picture10, Picture8, Picture6};
  return SlotOf(slots, slot);
}
MYUI::Label* LumoVIPUI::HaloGiftCount(int slot) const {
  // Backwards as well: slot 0 is Label5 and slot 2 is Label3.
  MYUI::Label* const slots[3] = {Label5, Label4, Label3};
  return SlotOf(slots, slot);
}

MYUI::Window* LumoVIPUI::Create() { return ScreenKit::CreateScreen<LumoVIPUIImpl>("LumoVIP"); }

LumoVIPUIImpl* LumoVIPUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LumoVIPUIImpl();
}

LumoVIPUIImpl::LumoVIPUIImpl() { AddSpriteSet("LumoVIP.bsprite"); }

// [SECTION] the behaviour

namespace {

// The null test is what makes a count for a slot outside the row harmless, as the getters return
// null for it.
void SetCount(MYUI::Label* label, int32_t count) {
  if (label) label->SetTextA(lb::FormatText("%d", {count}));
}

// One gift row's collect button and captions: the first gift of the row
// offers the membership, the second its renewal.
void SetRowState(MYUI::Button* collect, MYUI::Button* open, MYUI::Label* line, bool firstGift, int32_t state,
                 int32_t openFirst, int32_t openNext, int32_t lineFirst, int32_t lineNext) {
  // The button works in one state only, kCanCollect. A state that is neither that nor kCollected
  // still reads "collect", but on a disabled button.
  if (collect) {
    collect->SetEnabled(state == LumoVIPUIImpl::kCanCollect);
    ScreenKit::SetText(collect, state == LumoVIPUIImpl::kCollected ? TextId::kMembershipCollected
                                                                   : TextId::kMembershipCollect);
  }
  ScreenKit::SetText(open, firstGift ? openFirst : openNext);
  ScreenKit::SetText(line, firstGift ? lineFirst : lineNext);
}

}  // namespace

void LumoVIPUIImpl::SetTexts() {
  ScreenKit::SetText(lblTitle, TextId::kMembershipTitle);
  ScreenKit::SetText(LabelDesc, TextId::kMembershipDesc);
  ScreenKit::SetText(lblRight, TextId::kMembershipPrivileges);
  ScreenKit::SetText(lblVipTips2, TextId::kMembershipTip);
}

void LumoVIPUIImpl::Show() {
  // The sprites are loaded before the window becomes visible. The texts are set anew on each
  // showing, and Rise runs even if the window was already visible. The panel hidden at the end is
  // looked up by name because it is not in the binding table.
  LoadSpriteSets();
  SetTexts();
  if (!Visible) SetVisible(true);
  Rise();
  // The membership is bought on the platform, not here.
  if (MYUI::Control* open = FindControlByName("pnlOpen"); open && open->Visible) open->SetVisible(false);
}

void LumoVIPUIImpl::Hide() {
  // Show loads the sets again, so a hidden popup need not keep them.
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void LumoVIPUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Without a listener a touch does nothing at all, not even a sound.
  if (s == nullptr || listener_ == nullptr) return;
  // The branches only choose which event to call, so the sound and the call stand in one place for
  // all five buttons.
  void (LumoVIPUIImplEvent::*call)() = nullptr;
  if (s == btnOpenVIP) call = &LumoVIPUIImplEvent::OnOpenVip;
  else if (s == btnOpenHalo) call = &LumoVIPUIImplEvent::OnOpenHalo;
  else if (s == btnGetVIP) call = &LumoVIPUIImplEvent::OnReceiveVipGift;
  else if (s == btnGetHalo) call = &LumoVIPUIImplEvent::OnReceiveHaloGift;
  else if (s == btnClose) call = &LumoVIPUIImplEvent::OnClose;
  // Touches on any other control end here.
  if (call == nullptr) return;
  ScreenKit::PlayButtonSound();
  (listener_->*call)();
}

// The index counts from 0; an index of 3 finds no label and is ignored.
void LumoVIPUIImpl::SetVipGiftCount(int32_t index, int32_t count) { SetCount(MemberGiftCount(index), count); }

void LumoVIPUIImpl::SetHaloGiftCount(int32_t index, int32_t count) { SetCount(HaloGiftCount(index), count); }

// Any id other than kVipFirstGift counts as a renewal, so an unknown id gets the renewal texts.
void LumoVIPUIImpl::SetVipGiftState(int32_t giftId, int32_t state) {
  SetRowState(btnGetVIP, btnOpenVIP, Label6, giftId == kVipFirstGift, state, TextId::kMembershipOpenFirst,
              TextId::kMembershipOpenNext, TextId::kMembershipGiftFirst, TextId::kMembershipGiftNext);
}

// Works like the membership row, but compares with the halo's own first gift id and changes only
// the halo controls.
void LumoVIPUIImpl::SetHaloGiftState(int32_t giftId, int32_t state) {
  SetRowState(btnGetHalo, btnOpenHalo, LabelHaloGift, giftId == kHaloFirstGift, state, TextId::kHaloOpenFirst,
              TextId::kHaloOpenNext, TextId::kHaloGiftFirst, TextId::kHaloGiftNext);
}

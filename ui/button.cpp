/*
 * Implements the pressable controls: touch and click handlers change state, invalidate and send
 * events, and drawing picks its look from GetDrawState, where 2 means pressed and 3 disabled.
 * CheckBox and RadioBox clicks and the Toggle touch down call Control's handler directly, so
 * Button's click event and DNAnim are skipped there. State is stored before the event goes out, so
 * a handler reads the new value.
 */
#include "ui/button.h"

#include <algorithm>

#include "ui/attributes.h"
#include "ui/ui_manager.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(Button, "Button", Label);
ZRGL_DEFINE_CLASS(CheckBox, "CheckBox", Button);
ZRGL_DEFINE_CLASS(RadioBox, "RadioBox", CheckBox);
ZRGL_DEFINE_CLASS(Toggle, "Toggle", Button);

// ---------------------------------------------------------------- Button

Button::Button() : DownTextDetail(DefaultTextStyle()), UPAnim(new AnimationRef()), DNAnim(new AnimationRef()) {}

Button::~Button() {
  // The queue must not keep the references this button is about to free.
  AnimQueue.remove(UPAnim);
  AnimQueue.remove(DNAnim);
  // The base class destructors run after this body, so CurrentAnim must not be left pointing at a
  // released reference.
  if (CurrentAnim == UPAnim || CurrentAnim == DNAnim) CurrentAnim = nullptr;
  ZRGL::Release(UPAnim);
  ZRGL::Release(DNAnim);
}

LB_CONTROL_ATTRIBUTES(Button, Label,
    Attr<&Button::DownColor>("DownColor"),
    Attr<&Button::DownImageA>("DownImageA"),
    Attr<&Button::DownTextOffset>("DownTextOffset"),
    Attr<&Button::DownTextDetail>("DownTextDetail"),
    Attr<&Button::DownSE>("DownSE"),
    Attr<&Button::DNAnim>("DNAnim"),
    Attr<&Button::UPAnim>("UPAnim"))

void Button::TouchDown(UIEventArgs* a) {
  Control::TouchDown(a);
  Invalidate();
  // The queue gets the button's own reference, not a copy, which is why the destructor takes it
  // out again.
  if (DNAnim->HasPlayer()) AnimQueue.push_back(DNAnim);
}

void Button::TouchUp(UIEventArgs* a) {
  Control::TouchUp(a);
  Invalidate();
  if (UPAnim->HasPlayer()) AnimQueue.push_back(UPAnim);
}

void Button::Click(UIEventArgs* a) {
  Control::Click(a);
  if (a && a->Button == 1) SendEvent(UIEvent::kButtonClick, a);
}

int32_t Button::GetDrawState() {
  if (!Enable) return 3;
  if (Pressed[0] && UIManager::GetPressedControl() == this) return 2;
  return 0;
}

void Button::DrawBackground() {
  if (GetDrawState() != 2) {
    Control::DrawBackground();
    return;
  }
  const float alpha = std::clamp(TotalAlpha(), 0.0f, 1.0f);
  // The top byte of the field is overwritten with the total alpha: 0.5 gives 127, so 0xFFFFFFFF
  // becomes 0x7FFFFFFF.
  DownColor = (DownColor & 0x00FFFFFF) | (uint32_t(alpha * 255.0f) << 24);
  DrawImageWithOption(GetRect(), DownColor, DownImageA);
}

void Button::DrawContent() {
  if (Text.empty()) return;
  if (GetDrawState() != 2) {
    Label::DrawContent();
    return;
  }
  Rect box = GetInnerRect().Offset(DownTextOffset.x, DownTextOffset.y);
  DrawTextIn(box, DownTextDetail);
}

// ---------------------------------------------------------------- CheckBox

LB_CONTROL_ATTRIBUTES(CheckBox, Button,
    Attr<&CheckBox::CheckImage>("CheckImage"),
    Attr<&CheckBox::Checked>("Checked"))

void CheckBox::Refresh() {
  Label::Refresh();
  // SetChecked is virtual: a CheckBox that is already unchecked sends nothing, while a RadioBox
  // sends kRadioChecked even then.
  SetChecked(false, 1);
}

void CheckBox::Click(UIEventArgs* a) {
  Control::Click(a);
  if (a && a->Button == 1) SetChecked(!Checked, 1);
}

void CheckBox::SetChecked(bool checked, int32_t notify) {
  if (checked == Checked) return;
  Checked = checked;
  Invalidate();
  if (notify == 1) {
    UIEventArgs a = SenderRecord(this);
    SendEvent(UIEvent::kCheckChanged, &a);
  }
}

void CheckBox::DrawBackground() {
  Button::DrawBackground();
  if (Checked) DrawImageWithOption(GetInnerRect(), Enable ? BackColor : GrayColor, CheckImage);
}

void CheckBox::DrawContent() {
  if (Text.empty()) return;
  FontStyle& style = Enable ? BackTextDetail : GrayTextDetail;
  const int32_t width = FontImpl::GetInstance()->GetTextWidth(Text, TextFont, BackTextDetail);
  const Rect r = GetRect();
  // The caption is drawn outside the control, starting at its right edge; the box itself holds
  // just the check image.
  DrawTextIn({r.right, r.top, r.right + width, r.bottom}, style);
}

// ---------------------------------------------------------------- RadioBox

LB_CONTROL_ATTRIBUTES(RadioBox, CheckBox, Attr<&RadioBox::Group>("Group"))

void RadioBox::Click(UIEventArgs* a) {
  Control::Click(a);
  if (a && a->Button == 1 && !Checked) SetChecked(true, 1);
}

void RadioBox::SetChecked(bool checked, int32_t notify) {
  // There is no early return for an unchanged value. With three boxes in a group, checking one
  // with notify 1 sends three events: one from each unchecked sibling, then its own. The nested
  // calls pass false and so go no further.
  Checked = checked;
  Invalidate();
  if (checked && Parent) {
    // A copy: a handler may change the siblings.
    std::vector<Control*> siblings = Parent->Children;
    for (Control* c : siblings) {
      RadioBox* r = ControlAs<RadioBox>(c);
      if (r && r != this && r->Group == Group) r->SetChecked(false, 1);
    }
  }
  if (notify == 1) {
    UIEventArgs a = SenderRecord(this);
    SendEvent(UIEvent::kRadioChecked, &a);
  }
}

// ---------------------------------------------------------------- Toggle

LB_CONTROL_ATTRIBUTES(Toggle, Button, Attr<&Toggle::Pushed>("Pushed"))

void Toggle::TouchDown(UIEventArgs* a) {
  Control::TouchDown(a);
  SetChecked(!Pushed, 1);
}

// Pushed is tested first, so a pushed toggle keeps the pressed look even when it is disabled.
int32_t Toggle::GetDrawState() { return Pushed ? 2 : Button::GetDrawState(); }

int32_t Toggle::SetChecked(bool pushed, int32_t notify) {
  if (pushed == Pushed) return 0;
  Pushed = pushed;
  Invalidate();
  if (notify == 1) {
    UIEventArgs a = SenderRecord(this);
    SendEvent(UIEvent::kToggleChanged, &a);
  }
  return 1;
}

}  // namespace MYUI

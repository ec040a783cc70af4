/*
 * Carries out a text box's input and drawing on top of Label, calling the base method first in its
 * overrides of loading, press and input. Keyboard settings live in the box and are pushed into the
 * single shared KeyboardFocus, which later calls back with the OK press and keyboard height; those
 * become events sent from here. Drawing picks the box's text first and the hint only when there is
 * none.
 */
#include "ui/edit_box.h"

#include <algorithm>

#include "ui/attributes.h"
#include "ui/keyboard_focus.h"
#include "ui/text_util.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(EditBox, "EditBox", Label);

LB_CONTROL_ATTRIBUTES(EditBox, Label,
    Attr<&EditBox::MaxLength>("MaxLength"),
    Attr<&EditBox::Password>("Password"),
    ReadOnly<&EditBox::HintFont>("HintFont"),
    ReadOnly<&EditBox::HintTextKey>("HintTextKey"),
    ReadOnly<&EditBox::HintTextDetail>("HintTextDetail"))

// The keyboard holder keeps a plain pointer.
EditBox::~EditBox() { KeyboardFocus::GetInstance()->Forget(this); }

void EditBox::OnLoaded() {
  Label::OnLoaded();
  // The key replaces any HintText set earlier; with an empty key that text stays.
  if (!HintTextKey.empty()) HintText = StringToWString(HintTextKey);
}

void EditBox::CancelPress() {
  Label::CancelPress();
  KeyboardFocus::GetInstance()->KillFocus(this);
}

void EditBox::Char(UIEventArgs* args) {
  Label::Char(args);
  // Control characters, backspace included, stop here and never enter Text.
  if (!args || args->Value < 32) return;
  Text.push_back(wchar_t(args->Value));
  AutoFit(args);
}

void EditBox::TouchDown(UIEventArgs* args) {
  Label::TouchDown(args);
  KeyboardFocus* focus = KeyboardFocus::GetInstance();
  // The holder is shared by all boxes, so this box's button settings go in before it takes the
  // focus.
  focus->SetOkButtonWidth(OkButtonWidth);
  focus->SetOkButtonTitle(OkButtonTitle);
  focus->SetFocus(this);
}

void EditBox::Click(UIEventArgs* args) {
  Label::Click(args);
  if (args && args->Button == 1) SendEvent(UIEvent::kButtonClick, args);
}

void EditBox::DrawContent() {
  if (!Text.empty()) {
    std::wstring shown = Password ? std::wstring(Text.size(), L'*') : Text;
    const int32_t state = GetDrawState();
    if (state == 0) DrawTextIn(GetInnerRect(), BackTextDetail, shown);
    else if (state == 3) DrawTextIn(GetInnerRect(), GrayTextDetail, shown);
    return;
  }
  if (HintText.empty()) return;
  const float alpha = std::clamp(TotalAlpha(), 0.0f, 1.0f);
  // The control's opacity replaces the hint colour's own alpha byte: 0.5 gives 127, so 0x7F on top
  // of the unchanged colour.
  HintTextDetail.textColor = (HintTextDetail.textColor & 0x00FFFFFF) | (uint32_t(alpha * 255.0f) << 24);
  FontImpl* fonts = FontImpl::GetInstance();
  const Rect placed = fonts->MeasureText(HintText, HintFont, HintTextDetail, GetInnerRect(), TextSL, TextAlign);
  fonts->DrawText(HintText, HintFont, HintTextDetail, placed, TextSL, false, Rect{}, LineSpacing, TextAlign);
}

void EditBox::OnOkPressed() {
  // The record lives on the stack, so a handler must not keep its address after SendEvent returns.
  UIEventArgs a = SenderRecord(this);
  SendEvent(UIEvent::kInputEvent, &a);
}

void EditBox::OnKeyboardFrameChanged(int32_t height) {
  UIEventArgs a = SenderRecord(this);
  a.Value = height;
  SendEvent(UIEvent::kInputEvent2, &a);
}

void EditBox::SetHintText(const std::wstring& text) {
  HintText = text;
  Invalidate();
}

void EditBox::SetOkButtonWidth(int32_t width) {
  OkButtonWidth = width;
  KeyboardFocus::GetInstance()->SetOkButtonWidth(width);
}

void EditBox::SetOkButtonText(const std::wstring& title) {
  OkButtonTitle = title;
  KeyboardFocus::GetInstance()->SetOkButtonTitle(title);
}

void EditBox::SetInputText(const std::wstring& text) { KeyboardFocus::GetInstance()->SetInputText(text); }

void EditBox::CloseInputBar() { KeyboardFocus::GetInstance()->CloseKeyboard(); }

}  // namespace MYUI

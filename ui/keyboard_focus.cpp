/*
 * Hands the keyboard from one edit box to another and turns the bridge's callbacks into events of
 * the holder. When a change of holder raises an event, box_ is already updated, so handlers see
 * the new state.
 */
#include "ui/keyboard_focus.h"

#include "ui/edit_box.h"
#include "ui/ime_controller.h"

namespace {

// The record lives on this stack frame, so a handler must not keep its pointer.
void Raise(MYUI::EditBox* box, int32_t id) {
  MYUI::UIEventArgs a = MYUI::SenderRecord(box);
  box->SendEvent(id, &a);
}

}  // namespace

KeyboardFocus* KeyboardFocus::GetInstance() {
  static KeyboardFocus* instance = new KeyboardFocus();
  return instance;
}

void KeyboardFocus::SetFocus(MYUI::EditBox* box) {
  if (!box) return;
  if (box_ != box) {
    // The old box gets its end event while box_ is null, before the new one begins.
    if (box_) KillFocus(box_);
    box_ = box;
    Raise(box, MYUI::UIEvent::kInputBegin);
  }
  // Its handler may have moved the keyboard on.
  if (box_ == box) OpenImeKeyboard(box->Text, box->MaxLength);
}

void KeyboardFocus::KillFocus(MYUI::EditBox* box) {
  if (box && box != box_) return;
  ClearFocus();
}

void KeyboardFocus::ClearFocus() {
  MYUI::EditBox* box = box_;
  box_ = nullptr;
  if (box) Raise(box, MYUI::UIEvent::kInputEnd);
}

void KeyboardFocus::Forget(MYUI::EditBox* box) {
  if (!box || box != box_) return;
  // Emptied before the close, so the focus loss that follows finds no holder and raises nothing on
  // a dying box.
  box_ = nullptr;
  CloseImeKeyboard();
}

void KeyboardFocus::OnTextChanged(const std::wstring& text) {
  if (!box_) return;
  MYUI::EditBox* box = box_;
  box->SetText(text);
  Raise(box, MYUI::UIEvent::kInputTextChanged);
}

void KeyboardFocus::OnOkPressed() {
  if (box_) box_->OnOkPressed();
}

void KeyboardFocus::OnKeyboardHeight(int32_t height) {
  if (box_) box_->OnKeyboardFrameChanged(height);
}

void KeyboardFocus::CloseKeyboard() { CloseImeKeyboard(); }
void KeyboardFocus::SetOkButtonWidth(int32_t width) { LayoutImeOkButton(width); }
void KeyboardFocus::SetOkButtonTitle(const std::wstring& title) { SetImeOkTitle(title); }
void KeyboardFocus::SetInputText(const std::wstring& text) { SetImeText(text); }

// Which edit box has the keyboard, and the road between it and the
// keyboard bridge (ui/ime_controller.h): the bridge's callbacks become UI
// events of that box.
//
//   0x1501 the bridge's text was put into the box
//   0x1502 the box got the keyboard
//   0x1503 the box lost the keyboard
//   0x1504 the bridge's OK button was pressed
//   0x1505 the keyboard's height changed (always 0 here: no on-screen
//          keyboard covers the game)
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class EditBox;
}

class KeyboardFocus {
 public:
  static KeyboardFocus* GetInstance();

  bool HasFocus() const { return box_ != nullptr; }
  MYUI::EditBox* GetFocus() const { return box_; }

  // Null does nothing. Another box with the keyboard loses it; a new box
  // gets 0x1502. In every case the bridge opens with the box's text and
  // its length limit.
  void SetFocus(MYUI::EditBox* box);
  // Only for the focused box (or null, meaning whichever has it): it gets
  // 0x1503 and the holder is emptied.
  void KillFocus(MYUI::EditBox* box);
  // The keyboard hid: the focused box, if any, gets 0x1503.
  void ClearFocus();
  // A box that is being deleted leaves without an event; when it had the
  // keyboard, the keyboard closes.
  void Forget(MYUI::EditBox* box);

  // The bridge's text changed: the focused box takes it and gets 0x1501.
  void OnTextChanged(const std::wstring& text);
  // The bridge's OK button and keyboard height, for the focused box.
  void OnOkPressed();
  void OnKeyboardHeight(int32_t height);

  void CloseKeyboard();
  void SetOkButtonWidth(int32_t width);
  void SetOkButtonTitle(const std::wstring& title);
  void SetInputText(const std::wstring& text);

 private:
  KeyboardFocus() = default;
  MYUI::EditBox* box_ = nullptr;
};

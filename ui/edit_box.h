// A label the player can edit. Touching it hands it the keyboard
// (KeyboardFocus); while the player types, the keyboard bridge writes the
// text back and the box raises input events (0x1501-0x1505) that bubble to
// its window. Empty, it draws its hint in the hint's own font and style;
// as a password it draws one "*" per character.
#pragma once

#include <cstdint>
#include <string>

#include "ui/label.h"

namespace MYUI {

class EditBox : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  EditBox() = default;
  // A box that still has the keyboard leaves KeyboardFocus first.
  ~EditBox() override;

  int32_t MaxLength = 999;  // the bridge's limit, in weighted length
  bool Password = false;
  FontDesc HintFont;
  FontStyle HintTextDetail;
  std::string HintTextKey;
  std::wstring HintText;
  int32_t OkButtonWidth = 0;
  std::wstring OkButtonTitle;

  // The hint settings are read but never copied.
  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void OnLoaded() override;
  void CancelPress() override;
  void KeyDown(UIEventArgs*) override {}
  void Char(UIEventArgs* args) override;
  void TouchDown(UIEventArgs* args) override;
  void Click(UIEventArgs* args) override;
  void DrawContent() override;

  // From KeyboardFocus while this box has the keyboard.
  virtual void OnOkPressed();
  virtual void OnKeyboardFrameChanged(int32_t height);

  void SetHintText(const std::wstring& text);
  // The bridge's OK button width in design pixels, as its band is laid
  // out (a size in the keyboard's points is converted by the caller);
  // below 1 hides the button.
  void SetOkButtonWidth(int32_t width);
  void SetOkButtonText(const std::wstring& title);
  void SetInputText(const std::wstring& text);
  void CloseInputBar();
};

}  // namespace MYUI

// The keyboard bridge: text entry for the edit boxes.
//
// The game draws its own UI, so typing goes through a panel of its own: a
// white band across the top of the screen, above every window, with one
// text field ("txtInput", with a caret and the input method's composition
// underlined) and an OK button ("btnOK"), loaded from
// "Tap/ImePanel.uilayout". Text comes from the desktop's text input
// (platform/text_input.h): what the player types is refused over the edit
// box's limit, a committed composition or a paste is inserted and then
// trimmed back from the cursor; every change goes to the focused box
// through KeyboardFocus::OnTextChanged. Return or Escape hides the panel,
// and the box loses the keyboard.
//
// There is no on-screen keyboard: the keyboard's height is 0, reported
// once as the panel opens.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_input.h"
#include "ui/ime_text.h"
#include "ui/window.h"

namespace MYUI {

class Button;

class ImePanel : public FixedWindow {
  ZRGL_DECLARE_CLASS();

 public:
  static constexpr const char* kLayout = "Tap/ImePanel.uilayout";
  static constexpr int32_t kMargin = 4;

  Label* txtInput = nullptr;
  Button* btnOK = nullptr;

  void OnLoaded() override;
  void OnButtonClick(UIEventArgs* args) override;
  // The caret and the composition's underline, over the field.
  void DrawForeground() override;

  // The field's text as shown, the composition at `cursor`, and the caret
  // after it.
  void ShowText(const std::wstring& text, int32_t cursor, const std::wstring& composition, bool masked);
  // Width (design pixels, as the band) below 1: the field takes the whole
  // band and the button hides; otherwise the button of that width sits at
  // the right.
  void LayoutOkButton(int32_t width);

  ImageRef caretImage;
  int32_t caretIndex = 0;  // characters of the field's text before the caret
  int32_t compositionStart = 0;
  int32_t compositionLength = 0;
};

}  // namespace MYUI

class ImeController : public lb::TextInputSink {
 public:
  static ImeController* SharedInstance();

  // The text and limit the next opening takes.
  void SetInput(const std::wstring& text, float maxLength);
  // Shows the panel with that text and starts text input; when it is
  // already shown it only takes the new limit (and the text, when that
  // differs).
  void CallKeyboard();
  // The keyboard hides: text input stops, the focused box loses the
  // keyboard, the panel hides. Nothing when the panel is not shown.
  void CloseKeyboard();
  void LayoutOkButton(int32_t width);
  void SetOkTitle(const std::wstring& title);
  void SetText(const std::wstring& text);

  bool IsShown() const { return shown_; }
  const MYUI::ImeText& Field() const { return field_; }
  // The panel, made on first use under the UI manager (null without one).
  MYUI::ImePanel* Panel();
  // A touch that begins while the keyboard is open: true when it landed on
  // the panel (on its OK button, that is the OK action); any other touch
  // is the game's and closes the keyboard.
  bool TakeTouch(int32_t x, int32_t y);
  void OnOkPressed();

  // lb::TextInputSink
  void OnComposition(const std::string& utf8, int cursor) override;
  void OnTextCommitted(const std::string& utf8) override;
  void OnPaste(const std::string& utf8) override;
  void OnKey(lb::TextKey key) override;

 private:
  ImeController();
  void Changed();
  void Redraw();

  MYUI::ImeText field_;
  std::wstring inputed_;
  float maxLength_ = 999.0f;
  bool shown_ = false;
  int32_t okWidth_ = 0;
  std::wstring okTitle_;
  MYUI::ImePanel* panel_ = nullptr;  // owned by the UI manager
  int32_t destroyedToken_ = 0;
};

// The bridge's calls from KeyboardFocus.
void OpenImeKeyboard(const std::wstring& text, int32_t maxLength);
void CloseImeKeyboard();
void LayoutImeOkButton(int32_t width);
void SetImeOkTitle(const std::wstring& title);
void SetImeText(const std::wstring& text);

// While an edit box has the keyboard, a touch on the game only closes it;
// one on the panel is the panel's (the bootstrap installs this).
void InstallKeyboardTouchHooks();

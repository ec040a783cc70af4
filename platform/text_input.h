// Text entry from the desktop: SDL2's text input with its input methods,
// the editing keys and the clipboard, handed to one sink (the keyboard
// bridge above the toolkit installs itself).
//
// While text input is on, SDL reports the input method's composition as
// editing text and the committed text as text input; both arrive here as
// UTF-8. Without a window (headless runs, the script's `text` and `key`
// commands) the same calls are made through Deliver*, so a run without
// SDL takes the same road as a keyboard.
#pragma once

#include <string>

union SDL_Event;

namespace lb {

enum class TextKey { kNone, kBackspace, kDelete, kLeft, kRight, kHome, kEnd, kReturn, kEscape, kPaste };

class TextInputSink {
 public:
  virtual ~TextInputSink() = default;
  // The input method's text being composed; empty ends the composition.
  // `cursor` counts characters into it.
  virtual void OnComposition(const std::string& utf8, int cursor) = 0;
  // Text the player typed, or the composition the input method committed.
  virtual void OnTextCommitted(const std::string& utf8) = 0;
  // Text from the clipboard.
  virtual void OnPaste(const std::string& utf8) = 0;
  virtual void OnKey(TextKey key) = 0;
};

// Not owned; null stops delivery. Answers the sink it replaces.
TextInputSink* SetTextInputSink(TextInputSink* sink);

// Starts or stops text input (the input method's candidate window goes
// with it). Events arrive only while it is on.
void StartTextInput();
void StopTextInput();
bool IsTextInputActive();
// Where the input method shows its candidates, in design pixels.
void SetTextInputRect(int x, int y, int width, int height);

// Hands on an SDL text editing, text input or key-down event; false for
// any other event or while text input is off.
bool HandleTextInputEvent(const SDL_Event& e);

// The same road without SDL; each is dropped while text input is off.
void DeliverText(const std::string& utf8);
void DeliverComposition(const std::string& utf8, int cursor);
void DeliverKey(TextKey key);
// Ctrl+V: the clipboard's text, when there is any.
void DeliverPaste();

// "Backspace", "Delete", "Left", "Right", "Home", "End", "Return",
// "Enter", "Escape", "Ctrl+V" (any case); kNone for other names.
TextKey TextKeyFromName(const std::string& name);

}  // namespace lb

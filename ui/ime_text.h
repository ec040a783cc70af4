// The text of the keyboard bridge's field: what was committed, the cursor,
// and the input method's composition, with the length limit the edit box
// asks for.
//
// Lengths are weighted: a character of one or two UTF-8 bytes counts 1,
// a longer one (Chinese) counts 2, so a limit of 10 takes ten Latin
// letters or five Chinese characters. The composition is never counted:
// the player may compose past the limit, and what is committed is then
// trimmed back from the cursor, as a paste is.
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {

// The weighted length of UTF-8 text: below 0x80 one byte counting 1, a
// 110xxxxx lead two bytes counting 1, anything else three bytes counting
// 2. 0 for null or empty. A sequence cut short at the end still counts;
// the walk never reads past the text.
int32_t ImeWeightedLength(const char* utf8);
int32_t ImeWeightedLength(const std::string& utf8);
int32_t ImeWeightedLength(const std::wstring& text);

class ImeText {
 public:
  // Replaces the text; the cursor goes to its end, a composition is
  // dropped.
  void Set(const std::wstring& text);
  const std::wstring& Text() const { return text_; }
  // Characters before the cursor.
  int32_t Cursor() const { return cursor_; }
  const std::wstring& Composition() const { return composition_; }
  bool IsComposing() const { return !composition_.empty(); }

  void SetMaxLength(float maxLength) { maxLength_ = maxLength; }
  float MaxLength() const { return maxLength_; }

  // Typing: inserted at the cursor unless that would go over the limit.
  // False when refused (nothing changes).
  bool Type(const std::wstring& s);
  // A committed composition or a paste: inserted at the cursor (in place
  // of the composition), then trimmed. False when nothing was inserted.
  bool Insert(const std::wstring& s);
  // The input method's composition at the cursor, shown but not part of
  // the text; empty ends it.
  void Compose(const std::wstring& s) { composition_ = s; }

  // Editing keys; false when nothing changed. Deleting is never limited.
  bool Backspace();
  bool Delete();
  bool MoveLeft();
  bool MoveRight();
  bool MoveHome();
  bool MoveEnd();

  // While the text is over the limit, the character before the cursor
  // goes, until it fits or the cursor reaches the start. True when
  // something was removed.
  bool Trim();

 private:
  bool OverLimit() const { return float(ImeWeightedLength(text_)) > maxLength_; }

  std::wstring text_;
  std::wstring composition_;
  int32_t cursor_ = 0;
  float maxLength_ = 999.0f;
};

}  // namespace MYUI

/*
 * Edits a text around one cursor and holds it to a weighted length. Each edit leaves the cursor
 * between 0 and the text's size, which the inserts and erases depend on. Typing is measured before
 * anything changes; a commit or paste goes in first and is then cut back.
 */
#include "ui/ime_text.h"

#include <cstring>

#include "platform/utf8.h"

namespace MYUI {

int32_t ImeWeightedLength(const char* utf8) {
  if (utf8 == nullptr) return 0;
  const size_t n = std::strlen(utf8);
  int32_t count = 0;
  // Bounded by the length: a sequence cut at the end counts once and ends
  // the walk instead of stepping past the terminator.
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      i += 1;
      count += 1;
    } else if ((b & 0xE0) == 0xC0) {
      i += 2;
      count += 1;
    } else {
      i += 3;
      count += 2;
    }
  }
  return count;
}

int32_t ImeWeightedLength(const std::string& utf8) { return ImeWeightedLength(utf8.c_str()); }

int32_t ImeWeightedLength(const std::wstring& text) { return ImeWeightedLength(WStringToUtf8(text)); }

void ImeText::Set(const std::wstring& text) {
  text_ = text;
  cursor_ = int32_t(text_.size());
  composition_.clear();
}

bool ImeText::Type(const std::wstring& s) {
  const int32_t added = ImeWeightedLength(s);
  // With a limit of 10 and a weight of 9, a Latin letter makes 10 and goes in; a Chinese character
  // makes 11 and is refused.
  if (added > 0 && maxLength_ < float(ImeWeightedLength(text_) + added)) return false;
  text_.insert(size_t(cursor_), s);
  cursor_ += int32_t(s.size());
  return !s.empty();
}

bool ImeText::Insert(const std::wstring& s) {
  // Dropped before the empty check, so an empty commit still ends the composition.
  composition_.clear();
  if (s.empty()) return false;
  text_.insert(size_t(cursor_), s);
  cursor_ += int32_t(s.size());
  Trim();
  return true;
}

bool ImeText::Backspace() {
  if (cursor_ == 0) return false;
  text_.erase(size_t(--cursor_), 1);
  return true;
}

bool ImeText::Delete() {
  if (size_t(cursor_) >= text_.size()) return false;
  text_.erase(size_t(cursor_), 1);
  return true;
}

bool ImeText::MoveLeft() {
  if (cursor_ == 0) return false;
  --cursor_;
  return true;
}

bool ImeText::MoveRight() {
  if (size_t(cursor_) >= text_.size()) return false;
  ++cursor_;
  return true;
}

bool ImeText::MoveHome() {
  if (cursor_ == 0) return false;
  cursor_ = 0;
  return true;
}

bool ImeText::MoveEnd() {
  if (size_t(cursor_) == text_.size()) return false;
  cursor_ = int32_t(text_.size());
  return true;
}

bool ImeText::Trim() {
  bool trimmed = false;
  // Text after the cursor is never cut. With limit 4, "xy" pasted at 2 in "abcd" gives "abxycd"; y
  // and x go, leaving "abcd".
  while (OverLimit() && cursor_ > 0) {
    text_.erase(size_t(--cursor_), 1);
    trimmed = true;
  }
  return trimmed;
}

}  // namespace MYUI

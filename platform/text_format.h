// Texts from tables, configuration and the server shown with values filled
// in. Such texts are never used as printf formats: FormatText substitutes
// only the placeholders it knows, each checked against the kind of the
// argument it takes, so a text with "%n", "%s" without an argument or a
// stray "%" shows as written instead of reading or writing random memory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace lb {

// One value for a placeholder: an integer or a text (UTF-8). A text argument
// refers to the caller's characters; it must outlive the FormatText call.
class TextArg {
 public:
  enum class Kind { kInt, kText, kReal };
  TextArg(int v) : kind_(Kind::kInt), int_(v) {}
  TextArg(long v) : kind_(Kind::kInt), int_(v) {}
  TextArg(long long v) : kind_(Kind::kInt), int_(v) {}
  TextArg(unsigned v) : kind_(Kind::kInt), int_(v) {}
  TextArg(unsigned long v) : kind_(Kind::kInt), int_(static_cast<int64_t>(v)) {}
  TextArg(double v) : kind_(Kind::kReal), real_(v) {}
  TextArg(const char* s) : kind_(Kind::kText), text_(s ? s : "") {}
  TextArg(std::string_view s) : kind_(Kind::kText), text_(s) {}
  TextArg(const std::string& s) : kind_(Kind::kText), text_(s) {}

  Kind kind() const { return kind_; }
  int64_t int_value() const { return int_; }
  double real_value() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  double real_ = 0;
  std::string_view text_;
};

// Fills `pattern` from left to right. Placeholders, each taking the next
// argument:
//   %d %i %u   an integer argument, in decimal
//   %s         a text argument
//   %.f %.Nf   a real argument (an integer one is taken as real), rounded to
//              N decimals (0 to 9; none given: 0)
// each with optional flags "-" (left-align) and "0" (zero padding, integers
// only) and a width of at most two digits ("%02d", "%-8s"); "%%" is one "%".
// A placeholder whose argument is missing or of the other kind is copied as
// written (its argument is still used up), and every other "%" sequence is
// copied as written without taking an argument. Extra arguments are ignored.
std::string FormatText(std::string_view pattern, std::span<const TextArg> args);
inline std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args) {
  return FormatText(pattern, std::span<const TextArg>(args.begin(), args.size()));
}
// The kinds of the placeholders FormatText would fill, in order: 'd' an
// integer, 's' a text, 'f' a real ("%%" and unknown sequences left out).
std::string PlaceholderKinds(std::string_view pattern);
// For a table text that must take exactly these arguments: filled when its
// placeholders are `kinds` ("d", "ss", ...), else the text as written, so a
// downloaded text with other placeholders shows itself rather than a
// half-filled line.
std::string FormatTextIfKinds(std::string_view pattern, std::string_view kinds, std::initializer_list<TextArg> args);
// An English ordinal: "1st", "2nd", "3rd", "4th", "11th", "112th", "-1st".
std::string OrdinalNumber(int64_t n);
// The same, converted to a wide string with Utf8ToWString.
std::wstring FormatTextW(std::string_view pattern, std::initializer_list<TextArg> args);

}  // namespace lb

/*
 * Splits and escapes text and reads hex digits, with no state kept between calls.
 */
#include "platform/strings.h"

#include <cstring>

namespace lb {

// For "a,,b" the separators at 1 and 2 give "a" and "", and the rest from 3 gives "b". Existing
// entries in `out` stay.
void SplitString(std::vector<std::string>& out, std::string_view text, char separator) {
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    out.emplace_back(text.substr(start, at - start));
  if (start < text.size()) out.emplace_back(text.substr(start));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Works byte by byte, so a UTF-8 character becomes several escapes: "é" is C3 A9 and gives
// "%C3%A9". A zero byte is tested before strchr, which would otherwise match the terminator of
// `alsoKept` and keep it.
std::string PercentEscape(std::string_view text, const char* alsoKept) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool kept = alnum || c == '-' || c == '.' || c == '_' || c == '~' ||
                      (c != 0 && std::strchr(alsoKept, c) != nullptr);
    if (kept) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace lb

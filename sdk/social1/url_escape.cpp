#include "sdk/social1/url_escape.h"

#include <cstring>

namespace lumourl {
namespace {

std::string Escape(const std::string& value, const char* alsoKept) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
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

}  // namespace

std::string EscapeStrict(const std::string& value) { return Escape(value, ""); }
std::string EscapeLoose(const std::string& value) { return Escape(value, "'@"); }

}  // namespace lumourl

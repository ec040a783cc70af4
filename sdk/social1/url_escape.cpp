/*
 * Decodes percent escapes strictly, writes them with two different sets of kept characters, and
 * joins scope names.
 */
#include "sdk/social1/url_escape.h"

#include <cstdint>

#include "platform/strings.h"
#include "platform/utf8.h"

namespace lumourl {

std::optional<std::string> Unescape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    if (value.size() - i < 3) return std::nullopt;
    const int hi = lb::HexDigitValue(value[i + 1]), lo = lb::HexDigitValue(value[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%41" has digits 4 and 1, giving 65, the letter A.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Checked on the whole result, because one character may span several escapes, as "%C3%A9" does.
  if (!lb::IsUtf8(out)) return std::nullopt;
  return out;
}

std::string EscapeStrict(const std::string& value) { return lb::PercentEscape(value); }
std::string EscapeLoose(const std::string& value) { return lb::PercentEscape(value, "'@"); }

std::string JoinScope(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    out += names[i];
  }
  return out;
}

}  // namespace lumourl

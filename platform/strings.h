// Small string helpers shared by every layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lb {

// Appends the pieces of `text` between separators to `out`: every piece
// before a separator, empty ones too, and the rest after the last one only
// when it is not empty ("a,,b" gives "a", "", "b"; "a," gives "a"; "" gives
// nothing).
void SplitString(std::vector<std::string>& out, std::string_view text, char separator);

// Percent escapes (upper-case hex) of every byte but letters, digits, the
// unreserved "-._~" and the bytes of `alsoKept`.
std::string PercentEscape(std::string_view text, const char* alsoKept = "");
// Text as HTML text or an attribute value: the five characters that mean
// markup escaped.
std::string EscapeHtml(std::string_view text);
// The value of a hex digit of either case; -1 for any other character.
int HexDigitValue(char c);

}  // namespace lb

// Percent escapes of the Lumo SDK's query and form values (UTF-8 bytes).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumourl {

// Every byte but letters, digits and "-._~": the requests' own set, which
// escapes "'" and "@" too.
std::string EscapeStrict(const std::string& value);
// The same but for "'" and "@", which stay as they are: the set of the
// share and page addresses.
std::string EscapeLoose(const std::string& value);
// Percent escapes removed ("+" stays a plus); none when a "%" is not
// followed by two hex digits or the bytes are not UTF-8.
std::optional<std::string> Unescape(const std::string& value);
// The permissions as one "scope" value: the names joined with commas.
std::string JoinScope(const std::vector<std::string>& names);

}  // namespace lumourl

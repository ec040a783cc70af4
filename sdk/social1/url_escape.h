// Percent escapes of the Lumo SDK's query and form values (UTF-8 bytes).
#pragma once

#include <string>

namespace lumourl {

// Every byte but letters, digits and "-._~": the requests' own set, which
// escapes "'" and "@" too.
std::string EscapeStrict(const std::string& value);
// The same but for "'" and "@", which stay as they are: the set of the
// share and page addresses.
std::string EscapeLoose(const std::string& value);

}  // namespace lumourl

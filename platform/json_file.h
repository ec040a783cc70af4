// One JSON object kept in a private file: read whole, written through a
// temporary file renamed over the old one (a write stopped halfway leaves
// the old file whole). The file is 0600 in a 0700 folder. A file that is
// not a JSON object is moved aside as "<file>.bad" with a log line, never
// overwritten unread. Used by the defaults store and the keychain.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace lb {

// The object in `path`; an empty object when the file is missing or bad.
nlohmann::json ReadJsonObjectFile(const std::string& path, const char* owner);
// False (with a log line) when the file could not be written whole.
bool WriteJsonObjectFile(const std::string& path, const nlohmann::json& object, const char* owner);
// Tests: the next writes stop after the temporary file, before the rename.
void SetJsonWriteStopsBeforeRenameForTesting(bool stop);
// Text of any value; invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const nlohmann::json& value, int indent = -1);
// A parse that never throws: discarded (is_discarded) on bad text.
nlohmann::json ParseJson(const std::string& text);

}  // namespace lb

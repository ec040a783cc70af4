// XML files of the game: opening by name, saving, and typed reads of child
// element texts.
//
// A file opened by name is looked up under Documents/Upgrade first, then
// taken by the name itself (a relative name resolves in the bundle; a full
// path opens that path). White space inside element texts is kept exactly as
// the file has it.
#pragma once

#include <cstdint>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace lb {

// Parses `name` by the opening rule above into `doc`. On failure prints the
// load-error line (file name and the parser's description) and returns
// false.
bool LoadXmlFile(TiXmlDocument& doc, const std::string& name);

// Parses the file at exactly `path` (no Upgrade lookup), with the same error
// line on failure.
bool LoadXmlPath(TiXmlDocument& doc, const std::string& path);

// Writes `doc` to `path` through a temporary file renamed over the old one,
// so a failed write never leaves a half-written file behind. Returns false
// (with a log line) when the file could not be written.
bool SaveXmlFile(const TiXmlDocument& doc, const std::string& path);

// The decimal number at the start of `text` the way atoi reads it (leading
// blanks, optional sign, digits up to the first other character; 0 when
// there are none). Saturates instead of overflowing.
int32_t ParseLeadingInt(const char* text);

// Reads of the first child element named `key`. When the child exists and
// has text, `out` takes the value; otherwise `out` keeps its value. Each
// returns the child element, or nullptr when there is none.
TiXmlElement* ReadXmlInt(TiXmlElement* parent, const char* key, int32_t& out);
TiXmlElement* ReadXmlString(TiXmlElement* parent, const char* key, std::string& out);
// "True", "true", "TRUE", "1", "0x1" read as true; "False", "false",
// "FALSE", "0", "0x0" as false; any other text leaves `out` unchanged.
TiXmlElement* ReadXmlBool(TiXmlElement* parent, const char* key, bool& out);
// Text that is not a number gives 0.
TiXmlElement* ReadXmlUInt(TiXmlElement* parent, const char* key, uint32_t& out);

// Parses a boolean word as ReadXmlBool does; false when the word is none of
// them (then `out` is unchanged).
bool ParseXmlBoolWord(const char* text, bool& out);

}  // namespace lb

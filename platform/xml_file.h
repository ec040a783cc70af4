// XML files of the game: opening by name, saving, and typed reads of child
// element texts (every layer reads its XML through these).
//
// A file opened by name is looked up under Documents/Upgrade first, then
// taken by the name itself (a relative name resolves in the bundle; a full
// path opens that path). White space inside element texts is kept exactly as
// the file has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class TiXmlDocument;
class TiXmlElement;

namespace lb {

// What a file may hold before it is parsed: the parser recurses per level
// of nesting, so deeper files are refused rather than let overflow the
// stack. The bundle's largest file is a few kilobytes and a dozen levels.
constexpr size_t kMaxXmlFileBytes = 8u << 20;
constexpr size_t kMaxXmlDepth = 256;

// Parses `name` by the opening rule above into `doc`. On failure prints the
// load-error line (file name and the parser's description) and returns
// false. An Upgrade copy that fails (damaged, too large or too deep) gives
// way to the bundle's copy, with a log line.
bool LoadXmlFile(TiXmlDocument& doc, const std::string& name);

// Parses the file at exactly `path` (no Upgrade lookup), with the same error
// line on failure; a file over the size or depth limits is refused before
// parsing.
bool LoadXmlPath(TiXmlDocument& doc, const std::string& path);

// Parses `text` (bytes already read, such as a decoded file) into `doc`
// under the same limits and with the same error line as LoadXmlPath; `what`
// names it. With `utf8` false the parser is told nothing of the encoding.
bool ParseXmlText(TiXmlDocument& doc, const std::string& text, const std::string& what, bool utf8 = true);

// Writes `doc` to `path` through a temporary file renamed over the old one,
// so a failed write never leaves a half-written file behind. Returns false
// (with a log line) when the file could not be written.
bool SaveXmlFile(const TiXmlDocument& doc, const std::string& path);

// True when the document's root element is named `name`.
bool IsXmlRoot(const TiXmlDocument& doc, const char* name);
// Writes a new file of the XML declaration and an empty root `root`
// (through SaveXmlFile); false when it could not be saved.
bool CreateXmlWithRoot(const std::string& path, const char* root);

// The decimal number at the start of `text` the way atoi reads it (leading
// blanks, optional sign, digits up to the first other character; 0 when
// there are none). Saturates instead of overflowing.
int32_t ParseLeadingInt(const char* text);

// Typed readers of a child element's text. Each answers the first child
// element named `name`, or null when there is none; a missing child, a
// child without text or a text the reader does not accept leaves the value
// unchanged. Numbers are read the way atoi reads them (leading blanks,
// optional sign, digits up to the first other character, 0 when there are
// none), wrapping to the value's width: colours are written as decimals of
// the same 32 bits, signed or not.
const TiXmlElement* FindXmlChild(const TiXmlElement* parent, const char* name);
// "True", "true", "TRUE", "1", "0x1" read as true; "False", "false",
// "FALSE", "0", "0x0" as false.
const TiXmlElement* ReadXmlBool(const TiXmlElement* parent, const char* name, bool& value);
// "0x" anywhere in the text: hexadecimal. The low 8 bits are kept.
const TiXmlElement* ReadXmlByte(const TiXmlElement* parent, const char* name, uint8_t& value);
const TiXmlElement* ReadXmlShort(const TiXmlElement* parent, const char* name, int16_t& value);
const TiXmlElement* ReadXmlInt(const TiXmlElement* parent, const char* name, int32_t& value);
const TiXmlElement* ReadXmlUInt(const TiXmlElement* parent, const char* name, uint32_t& value);
const TiXmlElement* ReadXmlFloat(const TiXmlElement* parent, const char* name, float& value);
const TiXmlElement* ReadXmlString(const TiXmlElement* parent, const char* name, std::string& value);
// "x,y"; fewer than two comma-separated items leave both values unchanged.
const TiXmlElement* ReadXmlVector2(const TiXmlElement* parent, const char* name, float& x, float& y);

// A 32-bit enumeration field read as an integer.
template <class E>
const TiXmlElement* ReadXmlIntField(const TiXmlElement* parent, const char* name, E& value) {
  static_assert(std::is_enum_v<E> && sizeof(E) == 4, "a 32-bit enumeration");
  int32_t raw = static_cast<int32_t>(value);
  const TiXmlElement* child = ReadXmlInt(parent, name, raw);
  value = static_cast<E>(raw);
  return child;
}

}  // namespace lb

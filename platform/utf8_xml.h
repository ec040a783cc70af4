// XML from outside the game that must be UTF-8: a pasteboard's property
// list, another app's reply, the information files. Refused with the XML
// reader's error line ("not UTF-8") unless the text is well-formed UTF-8,
// then parsed by the guarded reader of platform/xml_file.cpp with its size
// and depth bounds and its zero padding.
//
// The parser steps over a UTF-8 sequence by its lead byte's length, past
// the end of a text cut inside one: xml_file.cpp is the product's one way
// into it (tests/code refuses a product file that parses XML itself).
#pragma once

#include <string>
#include <string_view>

class TiXmlDocument;

namespace lb {

// `text` need not end in a zero; `what` names it in the log.
bool ParseUtf8XmlText(TiXmlDocument& doc, std::string_view text, const std::string& what);
// The file at exactly `path` under the same check.
bool LoadUtf8XmlPath(TiXmlDocument& doc, const std::string& path);

}  // namespace lb

// Typed reads of child-element texts for the sprite and animation files.
// A missing child, a child without text, or a text the read does not accept
// leaves the value as it was.
#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

namespace sprite_xml {

// The text of the first child element named `name`, or null.
const char* ChildText(const TiXmlElement* parent, const char* name);

// "0x" anywhere: hexadecimal; otherwise decimal. The low 8 bits are kept.
bool Byte(const TiXmlElement* parent, const char* name, uint8_t& value);
// Decimal, as atoi reads it; the low 16 bits are kept.
bool Short(const TiXmlElement* parent, const char* name, uint16_t& value);
bool Int(const TiXmlElement* parent, const char* name, int32_t& value);
bool Float(const TiXmlElement* parent, const char* name, float& value);
// "x,y"; fewer than two items leave both values.
bool Vector2(const TiXmlElement* parent, const char* name, float& x, float& y);
// "True", "true", "TRUE", "1", "0x1" / "False", "false", "FALSE", "0", "0x0".
bool Bool(const TiXmlElement* parent, const char* name, bool& value);
bool String(const TiXmlElement* parent, const char* name, std::string& value);

// An attribute's value, or false when the element has no such attribute.
bool Attribute(const TiXmlElement* element, const char* name, std::string& value);

}  // namespace sprite_xml

/*
 * Turns the texts and attributes of TinyXML elements into typed values. The typed child reads
 * fetch their text through ChildText, which accepts a null parent, so optional elements can be
 * read without a check in between. A read answers true only after it has stored a value; on false
 * the caller's variable is untouched, so defaults are set before the calls.
 */
#include "engine/sprite_xml.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

namespace sprite_xml {

const char* ChildText(const TiXmlElement* parent, const char* name) {
  const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
  return child ? child->GetText() : nullptr;
}

bool Byte(const TiXmlElement* parent, const char* name, uint8_t& value) {
  const char* t = ChildText(parent, name);
  if (!t) return false;
  // "0x1F" gives 31 and "-1" gives 255; "300" keeps only its low 8 bits and gives 44.
  const long v = std::strstr(t, "0x") ? std::strtol(t, nullptr, 16) : std::strtol(t, nullptr, 10);
  value = uint8_t(v);
  return true;
}

bool Short(const TiXmlElement* parent, const char* name, uint16_t& value) {
  int32_t v = 0;
  // Goes through Int and then cuts to 16 bits: 65537 comes out as 1, -1 as 65535.
  if (!Int(parent, name, v)) return false;
  value = uint16_t(v);
  return true;
}

bool Int(const TiXmlElement* parent, const char* name, int32_t& value) {
  const char* t = ChildText(parent, name);
  if (!t) return false;
  // Colours are written as signed decimals of the same 32 bits; larger
  // magnitudes are taken modulo 2^32 rather than saturated.
  value = int32_t(uint32_t(std::strtoll(t, nullptr, 10)));
  return true;
}

bool Float(const TiXmlElement* parent, const char* name, float& value) {
  const char* t = ChildText(parent, name);
  if (!t) return false;
  value = float(std::atof(t));
  return true;
}

bool Vector2(const TiXmlElement* parent, const char* name, float& x, float& y) {
  const char* t = ChildText(parent, name);
  const char* comma = t ? std::strchr(t, ',') : nullptr;
  // Checked before either value is written, so x never changes without y. For "3,4" the first atof
  // stops at the comma by itself.
  if (!comma) return false;
  x = float(std::atof(t));
  y = float(std::atof(comma + 1));
  return true;
}

bool Bool(const TiXmlElement* parent, const char* name, bool& value) {
  const char* t = ChildText(parent, name);
  if (!t) return false;
  // The whole text has to match one of the words; "yes" or "tRUE" matches neither list and leaves
  // the value alone.
  for (const char* w : {"True", "true", "TRUE", "1", "0x1"})
    if (std::strcmp(t, w) == 0) return value = true, true;
  for (const char* w : {"False", "false", "FALSE", "0", "0x0"})
    if (std::strcmp(t, w) == 0) return value = false, true;
  return false;
}

bool String(const TiXmlElement* parent, const char* name, std::string& value) {
  const char* t = ChildText(parent, name);
  if (!t) return false;
  value = t;
  return true;
}

bool Attribute(const TiXmlElement* element, const char* name, std::string& value) {
  const char* v = element ? element->Attribute(name) : nullptr;
  if (!v) return false;
  value = v;
  return true;
}

}  // namespace sprite_xml

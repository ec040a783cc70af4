/*
 * Turns the named child elements of a chart's XML into values. Flags, numbers and texts go
 * straight to the shared lb readers; directions, points, point lists and camera keys are built on
 * top of them here. A returned child says only that the element is there, not that its text was
 * accepted or the value written.
 */
#include "gameplay/chart/chart_xml.h"

#include <tinyxml.h>

#include <cstring>
#include <iterator>

#include "platform/xml_file.h"

namespace GamePlay {

// Compares the text with each name in full, so "UpLeft" gives 4 and never matches "Up". Text that
// is no direction leaves `value` alone, yet the child is still returned.
const TiXmlElement* ReadXmlDirection(const TiXmlElement* parent, const char* name, int32_t& value) {
  // The position in this table is the value stored, so the order must stay that of ChartDirection.
  static constexpr const char* kNames[] = {"Up",     "Down",    "Left",     "Right",
                                           "UpLeft", "UpRight", "DownLeft", "DownRight"};
  const TiXmlElement* child = lb::FindXmlChild(parent, name);
  const char* text = child ? child->GetText() : nullptr;
  if (!text) return child;
  for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i)
    if (std::strcmp(text, kNames[i]) == 0) value = i;
  return child;
}

namespace ChartXml {

// The chart's numbers, flags and texts follow the same rules as every
// other XML file of the game: one set of readers.
const TiXmlElement* ReadBool(const TiXmlElement* parent, const char* name, bool& value) {
  return lb::ReadXmlBool(parent, name, value);
}
const TiXmlElement* ReadInt(const TiXmlElement* parent, const char* name, int32_t& value) {
  return lb::ReadXmlInt(parent, name, value);
}
const TiXmlElement* ReadFloat(const TiXmlElement* parent, const char* name, float& value) {
  return lb::ReadXmlFloat(parent, name, value);
}
const TiXmlElement* ReadString(const TiXmlElement* parent, const char* name, std::string& value) {
  return lb::ReadXmlString(parent, name, value);
}

const TiXmlElement* ReadVector2(const TiXmlElement* parent, const char* name, Vector2& value) {
  const TiXmlElement* child = lb::FindXmlChild(parent, name);
  if (!child) return nullptr;
  ReadFloat(child, "x", value.x);
  ReadFloat(child, "y", value.y);
  return child;
}

}  // namespace ChartXml

// Adds to `list` without clearing it, so a caller that wants only these points passes an empty
// one. Points (3, 4) and then one with only y = 7 append (3, 4) and (3, 7).
const TiXmlElement* ReadXmlVector2List(const TiXmlElement* parent, const char* name, Vector2List& list) {
  const TiXmlElement* child = lb::FindXmlChild(parent, name);
  if (!child) return nullptr;
  Vector2 point;
  for (const TiXmlElement* e = child->FirstChildElement("Vector2"); e; e = e->NextSiblingElement("Vector2")) {
    ChartXml::ReadFloat(e, "x", point.x);
    ChartXml::ReadFloat(e, "y", point.y);
    list.push_back(point);
  }
  return child;
}

void NoteCamData::Read(const TiXmlElement* element) {
  ChartXml::ReadInt(element, "mIdx", mIdx);
  ChartXml::ReadInt(element, "mGrid", mGrid);
  ChartXml::ReadFloat(element, "mTick", mTick);
  ChartXml::ReadVector2(element, "mPos", mPos);
  ChartXml::ReadFloat(element, "mSize", mSize);
}

}  // namespace GamePlay

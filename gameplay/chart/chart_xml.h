// Readers of the PaPa chart's XML values. A value is the text of a child
// element named after the field ("mIdx", "mTick", ...) inside the element
// of the object being read; every reader answers that child, or null when
// the parent has none, and writes the value only from a text it accepts,
// so a field the file leaves out keeps what the object held.
//
// Camera keys are read one after another into one record whose copy is
// kept each time, so a key without "mGrid" repeats the previous key's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

namespace GamePlay {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};
using Vector2List = std::vector<Vector2>;

enum ChartDirection : int32_t {
  kDirUp = 0, kDirDown, kDirLeft, kDirRight, kDirUpLeft, kDirUpRight, kDirDownLeft, kDirDownRight,
};

// "Up" .. "DownRight" exactly (case and blanks count) give 0 to 7.
const TiXmlElement* ReadXmlDirection(const TiXmlElement* parent, const char* name, int32_t& value);

namespace ChartXml {
// "True", "true", "TRUE", "1", "0x1" / "False", "false", "FALSE", "0", "0x0".
const TiXmlElement* ReadBool(const TiXmlElement* parent, const char* name, bool& value);
// Read as atoi reads (digits up to the first other character; none: 0).
const TiXmlElement* ReadInt(const TiXmlElement* parent, const char* name, int32_t& value);
// Read as atof reads, stored as float.
const TiXmlElement* ReadFloat(const TiXmlElement* parent, const char* name, float& value);
// The text exactly as the file has it.
const TiXmlElement* ReadString(const TiXmlElement* parent, const char* name, std::string& value);
// The child's own children "x" and "y"; either missing keeps its half.
const TiXmlElement* ReadVector2(const TiXmlElement* parent, const char* name, Vector2& value);
}  // namespace ChartXml

// Appends one point per "Vector2" child of the child `name`, in document
// order, to what `list` holds. One point is carried through the walk, so
// a point without "x" (or "y") repeats the previous point's; the first
// starts at (0, 0).
const TiXmlElement* ReadXmlVector2List(const TiXmlElement* parent, const char* name, Vector2List& list);

// One camera key of a PaPa chart.
class NoteCamData {
 public:
  virtual ~NoteCamData() = default;
  // mIdx, mGrid, mTick, mPos, mSize from the key's element, in that order;
  // what the element lacks stays.
  virtual void Read(const TiXmlElement* element);

  int32_t mIdx = 0;
  int32_t mGrid = 0;
  float mTick = 0.0f;
  Vector2 mPos;
  float mSize = 0.0f;
};

}  // namespace GamePlay

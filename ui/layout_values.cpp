/*
 * Converts the text of layout elements into typed fields. The readers fetch text through
 * FindElement and TextOf, the comma-separated ones split it, and a field is assigned only once
 * enough items are there, so a default set beforehand survives missing input. Numbers go through
 * atoi or atof, which turn text without a leading number into 0 instead of reporting it. The one
 * piece of shared state is the frame resolver, which ReadImage consults on each call.
 */
#include "ui/layout_values.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/paths.h"
#include "ui/animation_ref.h"
#include "ui/text_util.h"

namespace MYUI {
namespace {

// One pointer for the whole process, without locking. A change affects images read afterwards;
// those already read keep their frame.
ImageFrameResolver gResolver = nullptr;

const char* TextOf(const TiXmlElement* element, const char* name) {
  const TiXmlElement* child = FindElement(element, name);
  // GetText is also null when the element's first child node is not text, so such an element
  // counts as having no value.
  return child ? child->GetText() : nullptr;
}

std::vector<std::string> ItemsOf(const TiXmlElement* element, const char* name) {
  std::vector<std::string> items;
  // Without text the vector stays empty, and the size checks of the callers then leave their field
  // alone.
  if (const char* t = TextOf(element, name)) SplitString(items, t, ',');
  return items;
}

int32_t AtoI(const std::string& s) { return atoi(s.c_str()); }

}  // namespace

void SetImageFrameResolver(ImageFrameResolver resolver) { gResolver = resolver; }

const TiXmlElement* FindElement(const TiXmlElement* element, const char* name) {
  return element && name ? element->FirstChildElement(name) : nullptr;
}

void ReadBool(const TiXmlElement* element, const char* name, bool& field) {
  const char* t = TextOf(element, name);
  if (!t) return;
  if (!strcmp(t, "True") || !strcmp(t, "true") || !strcmp(t, "TRUE")) field = true;
  else if (!strcmp(t, "False") || !strcmp(t, "false") || !strcmp(t, "FALSE")) field = false;
}

void ReadString(const TiXmlElement* element, const char* name, std::string& field) {
  if (const char* t = TextOf(element, name)) field = t;
}

void ReadShort(const TiXmlElement* element, const char* name, int16_t& field) {
  // Values outside 16 bits wrap in the cast: "40000" is stored as -25536.
  if (const char* t = TextOf(element, name)) field = int16_t(atoi(t));
}

void ReadInt(const TiXmlElement* element, const char* name, int32_t& field) {
  if (const char* t = TextOf(element, name)) field = atoi(t);
}

void ReadFloat(const TiXmlElement* element, const char* name, float& field) {
  if (const char* t = TextOf(element, name)) field = float(atof(t));
}

void ReadColor(const TiXmlElement* element, const char* name, uint32_t& field) {
  // The text has to fit a signed 32-bit int, since atoi parses it before the cast: "-16777216"
  // becomes 0xFF000000.
  if (const char* t = TextOf(element, name)) field = uint32_t(atoi(t));
}

void ReadPoint(const TiXmlElement* element, const char* name, Point& field) {
  auto items = ItemsOf(element, name);
  // Items past the second are ignored: "10,20,30" gives {10, 20}.
  if (items.size() >= 2) field = {AtoI(items[0]), AtoI(items[1])};
}

void ReadSize(const TiXmlElement* element, const char* name, Size& field) {
  auto items = ItemsOf(element, name);
  if (items.size() >= 2) field = {AtoI(items[0]), AtoI(items[1])};
}

void ReadRect(const TiXmlElement* element, const char* name, Rect& field) {
  auto items = ItemsOf(element, name);
  if (items.size() >= 4) field = {AtoI(items[0]), AtoI(items[1]), AtoI(items[2]), AtoI(items[3])};
}

void ReadFontDesc(const TiXmlElement* element, const char* name, FontDesc& field) {
  auto items = ItemsOf(element, name);
  if (items.size() < 3) return;
  const std::string& s = items[2];
  // Unlike ReadBool, a third item with another spelling, such as "1", is taken as 0 and does not
  // keep the old value.
  field = FontDesc(uint8_t(AtoI(items[0])), AtoI(items[1]), uint8_t(s == "True" || s == "TRUE" || s == "true"));
}

void ReadFontStyle(const TiXmlElement* element, const char* name, FontStyle& field) {
  if (!element || !name) return;
  // A list entry carries the value in its own text, so an element already called `name` is read
  // directly and its children are not searched.
  const char* t = strcmp(element->Value(), name) == 0 ? element->GetText() : TextOf(element, name);
  if (!t) return;
  std::vector<std::string> items;
  SplitString(items, t, ',');
  if (items.size() < 5) return;
  field = FontStyle(AtoI(items[0]), AtoI(items[1]), uint32_t(AtoI(items[2])), uint32_t(AtoI(items[3])),
                    uint32_t(AtoI(items[4])));
}

void ReadImage(const TiXmlElement* element, const char* name, ImageRef& field) {
  if (!element || !name) return;
  const char* t = strcmp(element->Value(), name) == 0 ? element->GetText() : TextOf(element, name);
  if (!t) return;
  std::vector<std::string> items;
  SplitString(items, t, ',');
  // The insets come as a full set of four or not at all; four to six items are rejected like any
  // other count.
  if (items.size() != 3 && items.size() != 7) return;
  // Layouts arrive with updates: the container they name stays inside the
  // sprite root.
  if (!items[0].empty() && !lb::IsSafeRelativePath(items[0])) {
    LB_LOG("MYUI::ReadImage refuses container name %s", items[0].c_str());
    return;
  }
  int32_t insets[4] = {0, 0, 0, 0};
  if (items.size() == 7)
    for (int i = 0; i < 4; ++i) insets[i] = AtoI(items[3 + i]);
  // The label, items[1], takes no part in the lookup. The index is cut to 16 bits, so 65536
  // becomes 0.
  const uint16_t index = uint16_t(AtoI(items[2]));
  ImageRef image;
  // With a resolver the frame is looked up here and now; otherwise the ImageRef is built from the
  // container name and index.
  if (gResolver) {
    image.frame = gResolver(items[0], index);
    for (int i = 0; i < 4; ++i) image.border[i] = insets[i];
  } else {
    image = ImageRef(items[0], index, {}, {}, insets, 0);
  }
  // The image is built apart and assigned whole, so no border or frame of the old value is left in
  // the field.
  field = image;
}

void ReadAnimation(const TiXmlElement* element, const char* name, AnimationRef& field) {
  // The child element itself is passed on, not its text, because AnimationRef does its own
  // parsing.
  if (const TiXmlElement* property = FindElement(element, name)) field.Load(property);
}

}  // namespace MYUI

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "platform/xml_file.h"

namespace {

const TiXmlElement* Parse(TiXmlDocument& doc, const std::string& text) {
  doc.Parse(("<r><v>" + text + "</v></r>").c_str());
  return doc.RootElement();
}

// Numbers as atoi reads them, wrapped to the value's width: colours come
// both as signed and as unsigned decimals of the same 32 bits.
TEST(XmlChildReaders, NumbersWrapToTheirWidth) {
  const struct {
    const char* text;
    uint32_t u32;
    int16_t i16;
  } cases[] = {
      {"4294901760", 0xFFFF0000u, 0},
      {"-65536", 0xFFFF0000u, 0},
      {"-1", 0xFFFFFFFFu, -1},
      {"70000", 70000u, 4464},
      {"  -12px", 0xFFFFFFF4u, -12},
      {"abc", 0u, 0},
  };
  for (const auto& c : cases) {
    TiXmlDocument doc;
    const TiXmlElement* r = Parse(doc, c.text);
    uint32_t u = 7;
    int32_t i = 7;
    int16_t s = 7;
    EXPECT_NE(lb::ReadXmlUInt(r, "v", u), nullptr) << c.text;
    lb::ReadXmlInt(r, "v", i);
    lb::ReadXmlShort(r, "v", s);
    EXPECT_EQ(u, c.u32) << c.text;
    EXPECT_EQ(uint32_t(i), c.u32) << c.text;
    EXPECT_EQ(s, c.i16) << c.text;
  }
}

TEST(XmlChildReaders, PairsNeedTwoItems) {
  const struct {
    const char* text;
    float x, y;
  } cases[] = {
      {"1.5,-2", 1.5f, -2}, {",5", 0, 5}, {"3,,", 3, 0}, {"3,", 9, 9}, {"3", 9, 9}, {"", 9, 9},
  };
  for (const auto& c : cases) {
    TiXmlDocument doc;
    float x = 9, y = 9;
    lb::ReadXmlVector2(Parse(doc, c.text), "v", x, y);
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
  }
}

}  // namespace

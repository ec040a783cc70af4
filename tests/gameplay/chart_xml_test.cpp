/*
 * Pins down how the chart XML readers treat good, odd, empty and missing elements. Each test
 * parses a small fragment through the fixture, hands the root to a reader, and checks the value
 * passed by reference and, in several tests, the returned element pointer. The two answer
 * different questions: the pointer tells whether the element exists, the value whether its text
 * was taken. Variables therefore start at values that show whether a reader wrote to them.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "gameplay/chart/chart_xml.h"

using GamePlay::NoteCamData;
using GamePlay::Vector2;
using GamePlay::Vector2List;
namespace ChartXml = GamePlay::ChartXml;

namespace {

// A chart fragment parsed the way the game parses its files: white space
// inside texts kept.
class ChartXmlTest : public ::testing::Test {
 protected:
  // The returned element belongs to doc_, so the next call makes it dangle: finish with one root
  // before parsing again. A parse error only records a failure and goes on, so the root may then
  // be null.
  const TiXmlElement* Parse(const std::string& xml) {
    // A static TinyXML setting, not one of this document: it has to be set before parsing and
    // stays in force after the test.
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc_.Clear();
    doc_.Parse(xml.c_str());
    EXPECT_FALSE(doc_.Error()) << doc_.ErrorDesc();
    return doc_.RootElement();
  }
  TiXmlDocument doc_;
};

TEST_F(ChartXmlTest, DirectionsMatchExactTextsOnly) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"UpLeft", 4}, {"UpRight", 5},
               {"DownLeft", 6}, {"DownRight", 7}, {"up", -1}, {" Up", -1}, {"Up ", -1}, {"7", -1}};
  for (const Case& c : cases) {
    const TiXmlElement* root = Parse(std::string("<n><mDir>") + c.text + "</mDir></n>");
    // Starting at -1 means a refused text passes whether the reader leaves the value or writes -1.
    // The 3 further down settles it for empty and missing elements.
    int32_t v = -1;
    EXPECT_NE(GamePlay::ReadXmlDirection(root, "mDir", v), nullptr) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
  }
  int32_t v = 3;
  EXPECT_NE(GamePlay::ReadXmlDirection(Parse("<n><mDir/></n>"), "mDir", v), nullptr);
  EXPECT_EQ(GamePlay::ReadXmlDirection(Parse("<n/>"), "mDir", v), nullptr);
  EXPECT_EQ(v, 3);
}

TEST_F(ChartXmlTest, BoolsTakeTheListedTextsAndLeaveOthers) {
  struct Case {
    const char* text;
    int want;  // -1: unchanged
  } cases[] = {{"True", 1}, {"true", 1}, {"TRUE", 1}, {"1", 1}, {"0x1", 1}, {"False", 0}, {"false", 0},
               {"FALSE", 0}, {"0", 0}, {"0x0", 0}, {"yes", -1}, {"2", -1}, {" true", -1}};
  for (const Case& c : cases) {
    // Both starting values are needed to tell "unchanged" from "set": "yes" must leave false as
    // false and true as true.
    for (bool start : {false, true}) {
      bool v = start;
      ChartXml::ReadBool(Parse(std::string("<n><mOn>") + c.text + "</mOn></n>"), "mOn", v);
      EXPECT_EQ(v, c.want < 0 ? start : c.want == 1) << c.text << " from " << start;
    }
  }
}

TEST_F(ChartXmlTest, NumbersReadAsTheCLibraryReadsThem) {
  const TiXmlElement* root = Parse(
      "<n><a>12abc</a><b>  -7</b><c>abc</c><f>1e3</f><g>2.5xyz</g><h>none</h></n>");
  // Starting at 1 shows that "abc" does write 0, unlike an empty element, which keeps the old
  // value.
  int32_t a = 1, b = 1, c = 1;
  ChartXml::ReadInt(root, "a", a);
  ChartXml::ReadInt(root, "b", b);
  ChartXml::ReadInt(root, "c", c);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, 0);
  float f = 1, g = 1, h = 1;
  ChartXml::ReadFloat(root, "f", f);
  ChartXml::ReadFloat(root, "g", g);
  ChartXml::ReadFloat(root, "h", h);
  EXPECT_FLOAT_EQ(f, 1000.0f);
  EXPECT_FLOAT_EQ(g, 2.5f);
  EXPECT_FLOAT_EQ(h, 0.0f);
}

TEST_F(ChartXmlTest, MissingOrEmptyElementsLeaveEveryValue) {
  const TiXmlElement* root = Parse("<n><e/></n>");
  int32_t i = 5;
  float f = 5;
  bool b = true;
  std::string s = "kept";
  Vector2 p{1, 2};
  // Both passes share the same variables, so the checks after the loop cover the empty and the
  // missing element together.
  for (const char* name : {"e", "missing"}) {
    const bool present = std::string(name) == "e";
    EXPECT_EQ(ChartXml::ReadInt(root, name, i) != nullptr, present);
    EXPECT_EQ(ChartXml::ReadFloat(root, name, f) != nullptr, present);
    EXPECT_EQ(ChartXml::ReadBool(root, name, b) != nullptr, present);
    EXPECT_EQ(ChartXml::ReadString(root, name, s) != nullptr, present);
    EXPECT_EQ(ChartXml::ReadVector2(root, name, p) != nullptr, present);
  }
  EXPECT_EQ(i, 5);
  EXPECT_EQ(f, 5.0f);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 2.0f);
}

TEST_F(ChartXmlTest, StringsKeepTheirBlanks) {
  std::string s;
  ChartXml::ReadString(Parse("<n><mName>  padded  </mName></n>"), "mName", s);
  EXPECT_EQ(s, "  padded  ");
}

TEST_F(ChartXmlTest, PointsReadTheirChildren) {
  const TiXmlElement* root = Parse("<n><mPos><y>4</y></mPos><mAt>3,4</mAt></n>");
  Vector2 p{9, 9};
  ChartXml::ReadVector2(root, "mPos", p);
  EXPECT_EQ(p.x, 9.0f);  // no "x": kept
  EXPECT_EQ(p.y, 4.0f);
  Vector2 q{9, 9};
  ChartXml::ReadVector2(root, "mAt", q);  // a text, not children
  EXPECT_EQ(q.x, 9.0f);
  EXPECT_EQ(q.y, 9.0f);
}

TEST_F(ChartXmlTest, PointListsCarryMissingCoordinatesAndAppend) {
  const TiXmlElement* root = Parse(
      "<n><mPath>"
      "<Vector2><y>5</y></Vector2>"
      "<Vector2><x>1</x><y>2</y></Vector2>"
      "<Other><x>50</x></Other>"
      "<Vector2><y>3</y></Vector2>"
      "<Vector2><x>7</x></Vector2>"
      "</mPath><mEmpty><Point/></mEmpty></n>");
  // The point already there must survive, and its -1 must not carry over: the first point read
  // lacks x and gets 0. The fourth takes x 1 from the second, not 50 from the skipped "Other".
  Vector2List list{{-1, -1}};
  EXPECT_NE(GamePlay::ReadXmlVector2List(root, "mPath", list), nullptr);
  // Must stop the test on a wrong size, as the loop indexes want by the list's length.
  ASSERT_EQ(list.size(), 5u);
  const float want[][2] = {{-1, -1}, {0, 5}, {1, 2}, {1, 3}, {7, 3}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].x, want[i][0]) << i;
    EXPECT_EQ(list[i].y, want[i][1]) << i;
  }
  // "Point" is not "Vector2", so the element is found but adds nothing.
  EXPECT_NE(GamePlay::ReadXmlVector2List(root, "mEmpty", list), nullptr);
  EXPECT_EQ(GamePlay::ReadXmlVector2List(root, "mNone", list), nullptr);
  EXPECT_EQ(list.size(), 5u);
}

TEST_F(ChartXmlTest, CameraKeysReadIntoOneRecordRepeatMissingFields) {
  const TiXmlElement* root = Parse(
      "<SongData><mCamList>"
      "<CNoteCamData><mIdx>1</mIdx><mGrid>4</mGrid><mTick>0.5</mTick>"
      "<mPos><x>10</x><y>20</y></mPos><mSize>1.5</mSize></CNoteCamData>"
      "<CNoteCamData><mIdx>2</mIdx><mTick>1.25</mTick><mPos><y>30</y></mPos></CNoteCamData>"
      "</mCamList></SongData>");
  // Declared outside the loop on purpose: the second key has no mGrid, mSize or x and keeps 4, 1.5
  // and 10 from the first. A fresh record for each element would lose them.
  NoteCamData key;
  std::vector<NoteCamData> keys;
  for (const TiXmlElement* e = root->FirstChildElement("mCamList")->FirstChildElement("CNoteCamData"); e;
       e = e->NextSiblingElement("CNoteCamData")) {
    key.Read(e);
    keys.push_back(key);
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].mIdx, 1);
  EXPECT_EQ(keys[0].mGrid, 4);
  EXPECT_FLOAT_EQ(keys[0].mTick, 0.5f);
  EXPECT_EQ(keys[0].mPos.x, 10.0f);
  EXPECT_EQ(keys[0].mPos.y, 20.0f);
  EXPECT_FLOAT_EQ(keys[0].mSize, 1.5f);
  EXPECT_EQ(keys[1].mIdx, 2);
  EXPECT_EQ(keys[1].mGrid, 4);  // repeated
  EXPECT_FLOAT_EQ(keys[1].mTick, 1.25f);
  EXPECT_EQ(keys[1].mPos.x, 10.0f);
  EXPECT_EQ(keys[1].mPos.y, 30.0f);
  EXPECT_FLOAT_EQ(keys[1].mSize, 1.5f);
}

}  // namespace

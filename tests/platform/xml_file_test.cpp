#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/xml_file.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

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

std::string Nested(size_t depth, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += open;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// The parser recurses per level and takes any size: a file from an update
// must be refused before it can overflow the stack or take the memory.
TEST(XmlFiles, TooDeepOrTooLargeIsRefusedBeforeParsing) {
  lbtest::TempDir dir;
  lbtest::ScopedLogMute mute;
  const struct {
    const char* what;
    std::string text;
    bool loads;
  } cases[] = {
      {"40,000 levels", Nested(40000), false},
      {"one past the limit", Nested(lb::kMaxXmlDepth + 1), false},
      {"at the limit", Nested(lb::kMaxXmlDepth), true},
      // End tags inside attribute values close nothing.
      {"closers hidden in values", Nested(40000, "<a v='</a></a>'>"), false},
      {"closers hidden in comments", Nested(40000, "<a><!--</a>-->"), false},
      {"self-closed siblings are flat", "<r>" + Nested(50000, "<b v='>'/>", "") + "</r>", true},
      {"larger than the size limit", "<r>" + std::string(lb::kMaxXmlFileBytes, ' ') + "</r>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("f.xml", c.text);
    TiXmlDocument doc;
    const unsigned lines = lb::LogLineCount();
    EXPECT_EQ(lb::LoadXmlPath(doc, path), c.loads);
    EXPECT_EQ(lb::LogLineCount() > lines, !c.loads) << "a refusal is logged";
  }
}

// A file cut inside its declaration or after a comment parses without an
// error and without a root: it is refused like any other damaged file, so
// nothing reads it as empty and saves that back.
TEST(XmlFiles, OnlyADocumentOfOneRootReads) {
  lbtest::TempDir dir;
  lbtest::ScopedLogMute mute;
  const struct {
    const char* what;
    const char* text;
    bool loads;
  } cases[] = {
      {"cut inside the declaration", "<?xml version=\"1.0\" enc", false},
      {"the declaration alone", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", false},
      {"cut in a comment before the root", "<?xml version=\"1.0\"?>\n<!-- sett", false},
      {"two roots", "<a/><b/>", false},
      {"one root with a comment after it", "<a/>\n<!-- end -->\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TiXmlDocument doc;
    const unsigned lines = lb::LogLineCount();
    EXPECT_EQ(lb::LoadXmlPath(doc, dir.Write("f.xml", c.text)), c.loads);
    EXPECT_EQ(lb::LogLineCount() > lines, !c.loads) << "a refusal is logged";
  }
}

TEST(XmlFiles, LoadedTextKeepsItsContentWithLineEndsNormalised) {
  lbtest::TempDir dir;
  TiXmlDocument doc;
  ASSERT_TRUE(lb::LoadXmlPath(doc, dir.Write("f.xml", "<?xml version='1.0'?>\r\n<r><!-- <x> --><v>a\r\nb\rc</v>"
                                                       "<w><![CDATA[<y>]]></w></r>")));
  std::string v, w;
  lb::ReadXmlString(doc.RootElement(), "v", v);
  lb::ReadXmlString(doc.RootElement(), "w", w);
  EXPECT_EQ(v, "a\nb\nc");
  EXPECT_EQ(w, "<y>");
}

TEST(XmlFiles, RefusedUpgradeCopyGivesWayToTheBundle) {
  lbtest::TempDir bundle, data;
  lbtest::ScopedFolders folders(bundle.path(), data.path());
  lbtest::ScopedLogMute mute;
  bundle.Write("ui/Cfg.xml", "<Cfg><v>shipped</v></Cfg>");
  const struct {
    const char* what;
    std::string upgrade;
    const char* expected;
  } cases[] = {
      {"a good update wins", "<Cfg><v>updated</v></Cfg>", "updated"},
      {"too deep", "<Cfg>" + Nested(40000) + "</Cfg>", "shipped"},
      {"truncated", "<Cfg><v>upd", "shipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data.Write("Documents/Upgrade/ui/Cfg.xml", c.upgrade);
    TiXmlDocument doc;
    ASSERT_TRUE(lb::LoadXmlFile(doc, "ui/Cfg.xml"));
    std::string v;
    lb::ReadXmlString(doc.RootElement(), "v", v);
    EXPECT_EQ(v, c.expected);
  }
  // Without a shipped copy the refusal stands.
  data.Write("Documents/Upgrade/New.xml", Nested(40000));
  TiXmlDocument doc;
  EXPECT_FALSE(lb::LoadXmlFile(doc, "New.xml"));
}

}  // namespace

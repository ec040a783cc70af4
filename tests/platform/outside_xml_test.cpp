// Property lists and other XML from outside (another app's board, a reply,
// the information files) reach the parser only through the guarded reader:
// bad text is refused with a log line and never read past its end (the
// sanitizer build watches the exact-size buffers handed in here).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/plist_file.h"
#include "platform/property_list.h"
#include "platform/utf8_xml.h"
#include "platform/xml_file.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string Plist(const std::string& inner) { return "<?xml version=\"1.0\"?><plist><dict>" + inner + "</dict></plist>"; }

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct BadText {
  const char* what;
  std::string text;
};

std::vector<BadText> BadTexts() {
  const std::string corpus = std::string(LANEBEAT_SOURCE_DIR) + "/tests/fuzz/corpus/";
  auto file = [&](const std::string& rel) {
    const std::vector<uint8_t> b = FileBytes(corpus + rel);
    return std::string(b.begin(), b.end());
  };
  return {
      {"64 MB", Plist("<key>k</key><string>" + std::string(64u << 20, 'a') + "</string>")},
      {"10,000 deep", "<plist>" + Repeat("<array>", 10000) + Repeat("</array>", 10000) + "</plist>"},
      {"an entity at the very end", Plist("<key>k</key><string>a") + "&amp"},
      {"a character reference at the very end", Plist("<key>k</key><string>") + "&#x"},
      {"cut inside a UTF-8 sequence", Plist("<key>k</key><string>\xC3\xA9") + "\xE6\x97"},
      {"a lead byte as the last byte of a name", "<plist><dict><key\xF0"},
      {"the NR board finding", file("nr_board/nr_board-utf8-lead-at-end.bin")},
      {"the property-list text finding", file("plist_text/plist_text-utf8-lead-at-end.xml")},
      // The reply's board follows one byte of board choice, one of address
      // length and the address.
      {"the Lumo reply finding's board", [&] {
         const std::string all = file("lumo_reply/lumo_reply-utf8-lead-at-end.bin");
         const size_t n = all.size() > 1 ? static_cast<unsigned char>(all[1]) : 0;
         return all.size() >= 2 + n ? all.substr(2 + n) : std::string();
       }()},
  };
}

TEST(OutsideXml, BadTextIsRefusedWithALogLineByEveryReader) {
  lbtest::TempDir dir;
  lbtest::ScopedLogMute mute;
  for (const BadText& c : BadTexts()) {
    SCOPED_TRACE(c.what);
    // Exact-size heap copies: a read one byte past is a sanitizer fault.
    const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
    unsigned lines = lb::LogLineCount();
    TiXmlDocument doc;
    EXPECT_FALSE(lb::ParseXmlText(doc, c.text, "bad"));
    EXPECT_GT(lb::LogLineCount(), lines);

    lines = lb::LogLineCount();
    EXPECT_FALSE(lb::PropertyList::Read(bytes));
    EXPECT_GT(lb::LogLineCount(), lines);

    lines = lb::LogLineCount();
    EXPECT_FALSE(lb::ParsePlistText(c.text, "bad"));
    EXPECT_GT(lb::LogLineCount(), lines);

    const std::string path = dir.Write("Bad.xml", c.text);
    lines = lb::LogLineCount();
    EXPECT_FALSE(lb::ReadPlistFile(path));
    EXPECT_FALSE(lb::AppInfo::String("k", path));
    EXPECT_GT(lb::LogLineCount(), lines + 1);
  }
}

TEST(OutsideXml, OutsideTextMustBeUtf8WhileBundleFilesNeedNot) {
  lbtest::ScopedLogMute mute;
  // No declaration: with one naming no encoding the parser assumes UTF-8.
  const std::string latin1 = "<plist><dict><key>k</key><string>caf\xE9</string></dict></plist>";
  const std::string utf8 = Plist("<key>k</key><string>caf\xC3\xA9</string>");
  TiXmlDocument doc;
  EXPECT_FALSE(lb::ParseUtf8XmlText(doc, latin1, "latin1"));
  EXPECT_TRUE(lb::ParseXmlText(doc, latin1, "latin1", false));
  std::optional<nlohmann::json> read = lb::ParsePlistText(utf8, "utf8");
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)["k"], "caf\xC3\xA9");
  const std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
  read = lb::PropertyList::Read(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)["k"], "caf\xC3\xA9");
}

// People append an override to a property list; the later key counts, and
// the log says which key was given twice.
TEST(OutsideXml, AKeyGivenTwiceTakesItsLastValueWithALogLineNamingIt) {
  lbtest::TempDir dir;
  const std::string text = Plist(
      "<key>LQLocation</key><string>first</string><key>Other</key><integer>1</integer>"
      "<key>LQLocation</key><string>second</string>");
  const std::string path = dir.Write("Info.xml", text);

  testing::internal::CaptureStdout();
  EXPECT_EQ(lb::AppInfo::String("LQLocation", path), "second");
  EXPECT_EQ(lb::AppInfo::String("LQLocation", path), "second");
  EXPECT_EQ(lb::AppInfo::Integer("Other", path), 1);
  const std::string log = testing::internal::GetCapturedStdout();
  size_t named = 0;
  for (size_t at = log.find("LQLocation"); at != std::string::npos; at = log.find("LQLocation", at + 1)) ++named;
  EXPECT_EQ(named, 1u) << log;

  lbtest::ScopedLogMute mute;
  std::optional<nlohmann::json> read = lb::ParsePlistText(text, "twice");
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)["LQLocation"], "second");
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  read = lb::PropertyList::Read(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)["LQLocation"], "second");
}

}  // namespace

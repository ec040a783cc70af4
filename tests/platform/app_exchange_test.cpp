// The exchange between applications: property lists, pasteboards, the URL
// router and the system version the SDKs choose their road by.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/services.h"
#include "platform/url_router.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

// Keeps only the permission bits. A path that cannot be read gives -1, which equals no mode, so a
// missing file fails the comparison.
int ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Casts each int to a byte, so characters and numbers can stand in one list.
Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// [SECTION] property lists

TEST(PropertyListTest, WritesTheBinaryLayoutOtherApplicationsRead) {
  // The dict starts at 8, after the eight header bytes, and takes three: 0xD1 for one pair, then
  // the key and value references. So "a" (0x51 and its letter) lies at 11, the integer (0x10, 1)
  // at 13, and the table at 15.
  const std::optional<Bytes> bytes = lb::PropertyList::WriteBinary(json{{"a", 1}});
  ASSERT_TRUE(bytes);
  // Header, dict {1: 2}, "a", 1, the offsets 8, 11, 13, then the trailer:
  // 1-byte offsets and references, 3 objects, top 0, table at 15.
  const Bytes expected = B({'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 1, 2, 0x51, 'a', 0x10, 1, 8, 11, 13,
                            0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 15});
  EXPECT_EQ(*bytes, expected);
}

TEST(PropertyListTest, EveryKindComesBackAsItWasWritten) {
  // The values cross the format's size steps: 70000 needs more than 16 bits, 5000000000 more than
  // 32, and 18000000000000000000 is above the signed 64-bit range. The 300 bytes and the 40
  // letters exceed the 14 that fit in a marker's low half, so their counts follow as separate
  // integers.
  json value = {
      {"ascii", "palaver://app/x/"},
      {"wide", "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x8E\xB5"},  // CJK and a character beyond 16 bits
      {"small", 7},
      {"wide int", 70000},
      {"big", 5000000000LL},
      {"negative", -2},
      {"huge", 18000000000000000000ULL},
      {"real", 0.6},
      {"yes", true},
      {"no", false},
      {"data", lb::PropertyList::Data(Bytes(300, 0xAB))},
      {"empty data", lb::PropertyList::Data({})},
      {"list", json::array({1, "two", json::object()})},
      {"long text", std::string(40, 'x')},
  };
  // Enough objects that references need two bytes.
  for (int i = 0; i < 300; ++i) value["many"].push_back(i);
  const std::optional<Bytes> bytes = lb::PropertyList::WriteBinary(value);
  ASSERT_TRUE(bytes);
  const std::optional<json> back = lb::PropertyList::Read(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, value);
  // The comparison above would also hold if Data() built some other type, because both sides would
  // then carry it. This pins the type itself.
  EXPECT_TRUE((*back)["data"].is_binary());
}

TEST(PropertyListTest, ReadsTheXmlForm) {
  const std::string xml =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>version</key><string>1.4.3</string><key>n</key><integer>-12</integer>"
      "<key>r</key><real>2.5</real><key>ok</key><true/>"
      "<key>bytes</key><data>\n AAEC\n</data><key>list</key><array><false/></array>"
      "</dict></plist>";
  const std::optional<json> v = lb::PropertyList::Read(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["version"], "1.4.3");
  EXPECT_EQ((*v)["n"], -12);
  EXPECT_EQ((*v)["r"], 2.5);
  EXPECT_EQ((*v)["ok"], true);
  // The data element holds base64 with line breaks and a space around it. These must be skipped,
  // and AAEC decodes to 0, 1, 2.
  EXPECT_EQ(lb::PropertyList::BytesOf((*v)["bytes"]), B({0, 1, 2}));
  EXPECT_EQ((*v)["list"], json::array({false}));
}

TEST(PropertyListTest, NullHasNoForm) {
  lbtest::ScopedLogMute mute;
  // The whole write fails, rather than leaving the key out.
  EXPECT_FALSE(lb::PropertyList::WriteBinary(json{{"a", nullptr}}));
}

// A list of `objects` (from offset 8) with the given offsets, 1-byte
// offsets and references, top object 0.
Bytes Handmade(const Bytes& objects, const Bytes& offsets) {
  // Trailer bytes 6 and 7 are the offset and reference sizes, 15 is the low byte of the object
  // count and 31 the low byte of the table's position. The top object's index stays 0. Each number
  // gets a single byte, so the table must start below 256 and there can be at most 255 objects.
  Bytes out = B({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
  out.insert(out.end(), objects.begin(), objects.end());
  const size_t table = out.size();
  out.insert(out.end(), offsets.begin(), offsets.end());
  Bytes trailer(32, 0);
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = static_cast<uint8_t>(offsets.size());
  trailer[31] = static_cast<uint8_t>(table);
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

// Object i is an array holding object i+1 `width` times; the last is true.
Bytes Chain(int levels, int width) {
  // The width goes into the low half of the array marker, so it must stay below 15, which would
  // announce a separate count. Chain(2, 2) gives A2 1 1, A2 2 2, 09 at the offsets 8, 11 and 14.
  Bytes objects, offsets;
  for (int i = 0; i < levels; ++i) {
    offsets.push_back(static_cast<uint8_t>(8 + objects.size()));
    objects.push_back(static_cast<uint8_t>(0xA0 | width));
    for (int k = 0; k < width; ++k) objects.push_back(static_cast<uint8_t>(i + 1));
  }
  offsets.push_back(static_cast<uint8_t>(8 + objects.size()));
  objects.push_back(0x09);
  return Handmade(objects, offsets);
}

// Each case breaks one rule of the layout. In the handmade ones, A1 0 at object 0 refers to
// itself, 5F 10 FF announces 255 characters that are not there, 4F 51 puts a string marker where
// the count belongs, and 45 1 2 claims five bytes but has two, so the rest would come out of the
// offset table.
TEST(PropertyListTest, HostileBytesAreRefusedWithoutReadingPastThem) {
  lbtest::ScopedLogMute mute;
  const Bytes good = *lb::PropertyList::WriteBinary(json{{"k", "v"}, {"l", json::array({1, 2})}});
  // The trailer is found from the end of the file, so one lost byte shifts all its fields.
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes lyingTable = good;
  lyingTable[lyingTable.size() - 1] = 0xF0;  // the offset table past the end
  Bytes manyObjects = good;
  // 17 bytes from the end is byte 15 of the 32-byte trailer, the low byte of the object count,
  // which now claims 255.
  manyObjects[manyObjects.size() - 17] = 0xFF;  // more objects than the table holds
  Bytes deep = Chain(lb::PropertyList::kMaxDepth + 6, 1);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text that is no list", B({'h', 'e', 'l', 'l', 'o'})},
      {"a newer binary version", B({'b', 'p', 'l', 'i', 's', 't', '1', '5', 0, 0})},
      {"header only", B({'b', 'p', 'l', 'i', 's', 't', '0', '0'})},
      {"cut short", truncated},
      {"offset table past the end", lyingTable},
      {"more objects than the table", manyObjects},
      {"an array that holds itself", Handmade(B({0xA1, 0}), B({8}))},
      {"a reference past the last object", Handmade(B({0xA1, 5}), B({8}))},
      {"an offset into the table", Handmade(B({0x09}), B({9}))},
      {"a string longer than the file", Handmade(B({0x5F, 0x10, 0xFF}), B({8}))},
      {"a count that is no integer", Handmade(B({0x4F, 0x51}), B({8}))},
      {"data past its area", Handmade(B({0x45, 1, 2}), B({8}))},
      {"an unknown kind", Handmade(B({0x70}), B({8}))},
      {"a key that is no string", Handmade(B({0xD1, 1, 1, 0x10, 1}), B({8, 11}))},
      {"a null object", Handmade(B({0x00}), B({8}))},
      {"nested too deep", deep},
  };
  // Every refusal must also raise the log line count, which goes on counting while the output is
  // muted. The count is taken anew for each case, so one case's line cannot stand in for
  // another's.
  for (const auto& c : cases) {
    const unsigned before = lb::LogLineCount();
    EXPECT_FALSE(lb::PropertyList::Read(c.bytes)) << c.name;
    EXPECT_GT(lb::LogLineCount(), before) << c.name;
  }
}

// Forty levels take only 41 objects, so a small file is no sign of a small result. Four levels
// come to 16 values and must still be read, which keeps the refusal from hitting all shared
// references.
TEST(PropertyListTest, SharedReferencesCannotExplode) {
  lbtest::ScopedLogMute mute;
  // 2^40 values if every reference were followed.
  EXPECT_FALSE(lb::PropertyList::Read(Chain(40, 2)));
  // A short chain of the same shape is a good list.
  EXPECT_TRUE(lb::PropertyList::Read(Chain(4, 2)));
}

// [SECTION] pasteboards

class PasteboardTest : public ::testing::Test {
 protected:
  // Boards outlive a test in static state. The members below are built before SetUp and destroyed
  // after TearDown, so both resets run while the temporary folder is in place.
  void SetUp() override { lb::Pasteboard::ResetForTesting(); }
  void TearDown() override { lb::Pasteboard::ResetForTesting(); }
  lbtest::TempDir dir_;
  // Must be declared after dir_, whose path it takes.
  lbtest::ScopedFolders folders_{"", dir_.path()};
};

// Follows one board from memory to disk and back: content set first reaches the file only once the
// board is made persistent, and the reset then drops what is in memory, so that later answers can
// come only from the file.
TEST_F(PasteboardTest, APersistentBoardIsAPrivateFileAnotherProcessCanRead) {
  lb::Pasteboard* board = lb::Pasteboard::Named("natter_data", true);
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->persistent());
  ASSERT_TRUE(board->SetData(B({1, 2, 3}), "content"));
  EXPECT_FALSE(FileExists(board->FilePath().c_str())) << "not persistent yet";
  // No SetData follows, so this call itself has to write out the content the board already holds.
  ASSERT_TRUE(board->SetPersistent(true));
  const std::string path = board->FilePath();
  EXPECT_EQ(path, dir_.path() + "/Pasteboards/natter_data.pasteboard");
  EXPECT_EQ(ModeOf(path), 0600);
  EXPECT_EQ(ModeOf(lb::Pasteboard::Folder()), 0700);

  // Another process knows nothing but the file.
  lb::Pasteboard::ResetForTesting();
  const std::optional<json> list = lb::PropertyList::Read(
      [&] {
        Bytes b;
        lb::ReadWholeFile(path, &b);
        return b;
      }());
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)["name"], "natter_data");
  // The file is a dict with the board's name and a list of items, each item mapping a type to its
  // data. Peers rely on this shape.
  EXPECT_EQ(lb::PropertyList::BytesOf((*list)["items"][0]["content"]), B({1, 2, 3}));
  // Called without leave to create, so a board that comes back was found through its file, and it
  // is persistent from the start.
  lb::Pasteboard* again = lb::Pasteboard::Named("natter_data", false);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->persistent());
  EXPECT_EQ(again->DataForType("content"), B({1, 2, 3}));
  EXPECT_EQ(again->DataForType("other"), std::nullopt);
}

// The board object still holds its own {1} when the file is replaced behind it. Reading must look
// at the file again, with no reset and no new Named call between.
TEST_F(PasteboardTest, WhatAPeerWritesCountsAtOnce) {
  lb::Pasteboard* board = lb::Pasteboard::Named("natter_register", true);
  ASSERT_TRUE(board->SetPersistent(true));
  ASSERT_TRUE(board->SetData(B({1}), "content"));
  json peer = {{"name", "natter_register"},
               {"items", json::array({json{{"content", lb::PropertyList::Data(B({9, 9}))}}})}};
  const Bytes bytes = *lb::PropertyList::WriteBinary(peer);
  ASSERT_TRUE(lb::WriteWholeFile(board->FilePath(), bytes.data(), bytes.size()));
  EXPECT_EQ(board->DataForType("content"), B({9, 9}));
}

// The board exists because its file does, even though the content cannot be parsed. Reading logs
// the problem and leaves the bytes as they were; only a write replaces them.
TEST_F(PasteboardTest, ABrokenFileReadsEmptyAndStaysUntilWritten) {
  lbtest::ScopedLogMute mute;
  const std::string path = dir_.Write("Pasteboards/natter_file.pasteboard", "not a list");
  lb::Pasteboard* board = lb::Pasteboard::Named("natter_file", false);
  ASSERT_NE(board, nullptr);
  const unsigned before = lb::LogLineCount();
  EXPECT_EQ(board->DataForType("content"), std::nullopt);
  EXPECT_GT(lb::LogLineCount(), before);
  EXPECT_EQ(lbtest::ReadFile(path), "not a list");
  ASSERT_TRUE(board->SetData(B({4}), "content"));
  EXPECT_EQ(board->DataForType("content"), B({4}));
}

TEST_F(PasteboardTest, NamesThatAreNoFileNameAreRefused) {
  lbtest::ScopedLogMute mute;
  // The name becomes part of a path, so separators and dot names could lead out of the pasteboard
  // folder. They are refused even when creating is allowed.
  for (const char* name : {"", "..", "a/b", "../natter_data", "."}) {
    EXPECT_EQ(lb::Pasteboard::Named(name, true), nullptr) << name;
  }
  // A usable name this time, but there is no such board and creating is not allowed.
  EXPECT_EQ(lb::Pasteboard::Named("missing", false), nullptr);
}

TEST_F(PasteboardTest, TheGeneralBoardKeepsOneItemPerWrite) {
  lb::Pasteboard& general = lb::Pasteboard::General();
  // The first item has no "content", so the lookup has to go on to the second.
  ASSERT_TRUE(general.SetItems({{{"a", B({1})}}, {{"content", B({2})}}}));
  EXPECT_EQ(general.DataForType("content"), B({2}));
  const int changes = general.changeCount();
  // SetData replaces all items instead of adding to them: two items become one, "a" is gone, and
  // the change count rises by exactly one.
  ASSERT_TRUE(general.SetData(B({3}), "content"));
  EXPECT_EQ(general.changeCount(), changes + 1);
  EXPECT_EQ(general.Items().size(), 1u);
  EXPECT_EQ(general.DataForType("a"), std::nullopt);
}

// [SECTION] URLs

class UrlRouterTest : public ::testing::Test {
 protected:
  // Handlers are static and the tests' lambdas capture locals by reference, so one left registered
  // would refer to variables that no longer exist.
  void SetUp() override { lb::UrlRouter::ResetForTesting(); }
  void TearDown() override { lb::UrlRouter::ResetForTesting(); }
};

TEST_F(UrlRouterTest, ProbesAnswerRegisteredSchemesAndTheWeb) {
  std::vector<std::string> opened;
  lb::UrlRouter::Register("palaver", [&](const std::string& url) { opened.push_back(url); });
  // Registered in lower case and asked with a capital: schemes match without regard to case. The
  // web address below passes with no handler registered.
  EXPECT_TRUE(lb::UrlRouter::CanOpen("Palaver://app/x/"));
  EXPECT_TRUE(lb::UrlRouter::CanOpen("https://example.org/"));
  EXPECT_FALSE(lb::UrlRouter::CanOpen("natter://"));
  EXPECT_FALSE(lb::UrlRouter::CanOpen("no scheme"));
  EXPECT_TRUE(lb::UrlRouter::Open("palaver://app/x/sendreq/?"));
  EXPECT_EQ(opened, std::vector<std::string>{"palaver://app/x/sendreq/?"});
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(lb::UrlRouter::Open("natter://"));
  // Registering a null handler takes the scheme away again.
  lb::UrlRouter::Register("palaver", nullptr);
  EXPECT_FALSE(lb::UrlRouter::CanOpen("palaver://app/x/"));
}

// Posting only queues; the handler runs inside DeliverPosted, which returns how many URLs it
// handed over. The URL posted from within the handler is left out of that first count of 2 and
// comes with the second call, so a handler that keeps answering cannot hold up one delivery for
// ever.
TEST_F(UrlRouterTest, PostedUrlsReachTheGameAtTheNextDelivery) {
  std::vector<std::string> read;
  lb::UrlRouter::SetIncomingHandler([&](const std::string& url) {
    read.push_back(url);
    // An answer to an answer waits for the next frame.
    if (url == "game://1") lb::UrlRouter::PostIncoming("game://3");
    return true;
  });
  lb::UrlRouter::PostIncoming("game://1");
  lb::UrlRouter::PostIncoming("game://2");
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(lb::UrlRouter::DeliverPosted(), 2u);
  EXPECT_EQ(read, (std::vector<std::string>{"game://1", "game://2"}));
  EXPECT_EQ(lb::UrlRouter::DeliverPosted(), 1u);
  EXPECT_EQ(read.back(), "game://3");
  lb::UrlRouter::SetIncomingHandler(nullptr);
  lbtest::ScopedLogMute mute;
  // With no handler set, a URL handed in directly is reported as not taken.
  EXPECT_FALSE(lb::UrlRouter::HandleIncoming("game://4"));
}

// [SECTION] system version

TEST(SystemVersionTest, TheFileDecidesUnlessTheRunSetsIt) {
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders(dir.path(), "");
  lbtest::ScopedLogMute mute;
  EXPECT_DOUBLE_EQ(lb::AppInfo::SystemVersion(), 7.0) << "no file";
  dir.Write("Info.xml", "<plist><dict><key>SystemVersion</key><string>6.9</string></dict></plist>");
  // The version was already asked for before the file existed, so the default of 7.0 must not have
  // been kept.
  EXPECT_DOUBLE_EQ(lb::AppInfo::SystemVersion(), 6.9);
  // The run's value wins over the file, which still says 6.9.
  lb::AppInfo::SetSystemVersionForRun("8.1");
  EXPECT_DOUBLE_EQ(lb::AppInfo::SystemVersion(), 8.1);
  lb::AppInfo::SetSystemVersionForRun("");
  EXPECT_DOUBLE_EQ(lb::AppInfo::SystemVersion(), 6.9);
}

}  // namespace

/*
 * Tests table files at three levels: the check of the head, the copying of rows into a caller's
 * buffer, and the loader that fills a table slot. TableFile builds the bytes, the cases alter
 * parts of them, and the result goes to disk through TempDir or straight to the function under
 * test. Return codes, row counts and printed text are compared, so a changed message fails a test
 * here. Where the text does not matter, ScopedLogMute is used instead of a capture.
 */
#include "data/res_table.h"

#include <gtest/gtest.h>

#include "platform/log.h"

#include "data/table_reader.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "table_file.h"

namespace GamePlay {
namespace {

using lbtest::TableFile;

// The key fills the first four bytes, lowest byte first, and the rest stay zero: key 7 with size 4
// gives 07 00 00 00. PutI32 grows a shorter string, so a size below 4 would still return four
// bytes.
std::string RowWithKey(int32_t key, size_t size) {
  std::string r(size, '\0');
  lbtest::PutI32(r, 0, key);
  return r;
}

struct Loaded {
  int32_t rc;
  int32_t count;
  std::string out;
};

Loaded ReadRows(const std::string& path, int32_t rowSize) {
  std::vector<uint8_t> rows;
  // Starts at -1 so that a count of 0 after a refused file proves the function wrote it.
  int32_t count = -1;
  testing::internal::CaptureStdout();
  int32_t rc = ResTableReadRows(path.c_str(), rowSize, &rows, &count);
  // The braces evaluate left to right, and fetching the output also ends the capture, which
  // googletest requires before the next CaptureStdout.
  return {rc, count, testing::internal::GetCapturedStdout()};
}

// Every head version with its exact size, one byte short and one byte long;
// the size message names the version's head length.
TEST(ResTableTest, SizeCheckByVersion) {
  struct Case {
    int32_t version;
    int32_t buff;
    // The last number is the real file size: for version 3 the head and rows need 56 + 8 * 4 = 88
    // bytes, and the added byte makes it 89.
    const char* message;  // for a file of 4 rows of 8 bytes that is one byte long
  } cases[] = {
      {3, 0,
       "error: RES_HEAD_V3_SIZE(56) + pstHead->stResHead.iUnit(8) * pstHead->stResHead.iCount(4)            "
       "!= iData(89)\r\n"},
      {4, 0,
       "error: RES_HEAD_V4_SIZE(96) + pstHead->stResHead.iUnit(8) * pstHead->stResHead.iCount(4)            "
       "!= iData(129)\r\n"},
      {5, 0,
       "error: RES_HEAD_V5_SIZE(132) + pstHead->stResHead.iUnit(8) * pstHead->stResHead.iCount(4)            "
       "!= iData(165)\r\n"},
      {6, 0,
       "error: pstHead->stResHeadExt.iDataOffset(140) + pstHead->stResHead.iUnit(8) * "
       "pstHead->stResHead.iCount(4)            != iData(173)\r\n"},
      {7, 0,
       "error: pstHead->stResHeadExt.iDataOffset(140) + pstHead->stResHeadExt.iBuff(0) + "
       "pstHead->stResHead.iUnit(8) * pstHead->stResHead.iCount(4)            != iData(173)\r\n"},
  };
  lbtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TableFile t;
    t.version = c.version;
    t.unit = 8;
    for (int i = 1; i <= 4; ++i) t.rows.push_back(RowWithKey(i, 8));
    std::string exact = t.Bytes();

    Loaded ok = ReadRows(dir.Write("exact.bin", exact), 8);
    EXPECT_EQ(ok.rc, 0);
    EXPECT_EQ(ok.count, 4);
    EXPECT_EQ(ok.out, "");

    Loaded longer = ReadRows(dir.Write("long.bin", exact + "x"), 8);
    EXPECT_EQ(longer.rc, -3);
    EXPECT_EQ(longer.count, 0);
    EXPECT_EQ(longer.out, c.message);

    // One byte less breaks the same equation from the other side; for version 3 the message then
    // ends in 87.
    Loaded shorter = ReadRows(dir.Write("short.bin", exact.substr(0, exact.size() - 1)), 8);
    EXPECT_EQ(shorter.rc, -3);
    EXPECT_NE(shorter.out.find("!= iData(" + std::to_string(exact.size() - 1) + ")\r\n"), std::string::npos);
  }
}

// One field is wrong per case and the others are valid, so the message shows which check stopped
// the head. The size passed, 148, fits the 140 byte head plus one row of 8.
TEST(ResTableTest, HeadChecksInOrder) {
  struct Case {
    const char* what;
    int32_t magic, unit, count;
    const char* message;
  } cases[] = {
      {"magic", 0x12345678, 8, 1, "error: PELT_FILE_MAGIC(1397052237) != pstHead->stResHead.iMagic(305419896)\n"},
      {"unit", 0x5345534D, 0, 1, "error: pstHead->stResHead.iUnit(0) <= 0\n"},
      {"count", 0x5345534D, 8, -2, "pstHead->stResHead.iCount(-2) < 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResTableHead head{};
    head.stResHead = {c.magic, 6, c.unit, c.count, {}};
    head.stResHeadExt = {140, 0};
    testing::internal::CaptureStdout();
    EXPECT_EQ(ResTableCheckHead(head, 148), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
  }
}

// Heads that would make the rows lie outside the file are refused for every
// version, with products that overflow 32 bits and for versions that have
// no size check of their own.
TEST(ResTableTest, RowsOutsideTheFileAreRefused) {
  // The first case multiplies to 2^32, which is 0 in 32 bits, so 140 + 0 would match the 140 byte
  // file. The negative buffer cancels its row in the same way: 140 - 8 + 8 = 140.
  struct Case {
    const char* what;
    int32_t version, unit, count, offset, buff, extra;
  } cases[] = {
      {"unit x count wraps to the file size", 6, 0x10000, 0x10000, 140, 0, 0},
      {"unknown version, rows past the end", 9, 8, 100, 140, 0, 8},
      {"unknown old version, rows past the end", 2, 8, 100, 140, 0, 8},
      {"negative buffer", 7, 8, 1, 140, -8, 0},
      {"negative data offset", 6, 8, 1, -4, 0, 8},
      {"data offset past the file", 6, 8, 0, 100000, 0, 8},
      {"data offset inside its own head", 6, 8, 1, 64, 0, 8},
  };
  lbtest::TempDir dir;
  lbtest::ScopedLogMute mute;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableFile t;
    t.version = c.version;
    t.unit = c.unit;
    t.count = c.count;
    // Bytes() sizes its head from dataOffset, so a negative offset would ask for a huge string and
    // 64 would cut the offset field off. The builder therefore gets 140, and the case's own offset
    // is patched in below.
    t.dataOffset = c.offset < 140 && c.offset >= 136 ? c.offset : 140;
    t.buff = c.buff;
    std::string bytes = t.Bytes();
    bytes += std::string(static_cast<size_t>(c.extra), 'r');
    // For version 2 the file has only 56 + 8 = 64 bytes here, so this write also grows it to 136,
    // still far short of 100 rows of 8.
    lbtest::PutI32(bytes, 132, c.offset);
    std::vector<uint8_t> rows;
    int32_t count = -1;
    EXPECT_EQ(ResTableReadRows(dir.Write("t.bin", bytes).c_str(), 8, &rows, &count), -3);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(rows.empty());
  }
}

// The file has 140 + 4 + 5 = 149 bytes. The five spare bytes are accepted because an unknown
// version only needs its rows to lie inside the file, while versions 3 to 7 must match to the
// byte.
TEST(ResTableTest, UnknownVersionWithinTheFileLoads) {
  lbtest::TempDir dir;
  TableFile t;
  t.version = 8;
  t.unit = 4;
  t.rows = {RowWithKey(7, 4)};
  t.trailing = "spare";
  std::vector<uint8_t> rows;
  int32_t count = 0;
  EXPECT_EQ(ResTableReadRows(dir.Write("t.bin", t.Bytes()).c_str(), 4, &rows, &count), 0);
  EXPECT_EQ(count, 1);
}

TEST(ResTableTest, CopyRowsCodes) {
  TableFile t;
  t.version = 7;
  t.unit = 8;
  t.buff = 3;
  t.name = "vireo_room_client";
  t.rows = {RowWithKey(1, 8), RowWithKey(2, 8)};
  t.trailing = "abc";
  std::string bytes = t.Bytes();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t size = static_cast<int64_t>(bytes.size());
  ResTableHead head{};
  std::memcpy(&head, data, 140);
  ResTableHead bad = head;
  // A third row asks for 140 + 3 + 8 * 3 = 167 bytes, but the file has 159.
  bad.stResHead.iCount = 3;
  uint8_t dest[64] = {};

  EXPECT_EQ(ResTableCopyRows(nullptr, 64, 8, data, size, head, nullptr, 1), -11);
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(ResTableCopyRows(dest, 64, 8, data, size, bad, nullptr, 1), -3);
  // With a last argument of 0 the head's name must match; with 1 a different name is accepted.
  // Success returns the number of rows, 2.
  EXPECT_EQ(ResTableCopyRows(dest, 64, 8, data, size, head, "other", 0), -7);
  EXPECT_EQ(ResTableCopyRows(dest, 64, 8, data, size, head, "other", 1), 2);
  EXPECT_EQ(ResTableCopyRows(dest, 64, 8, data, size, head, "vireo_room_client", 0), 2);
  EXPECT_EQ(ResTableCopyRows(dest, 64, 9, data, size, head, nullptr, 1), -5);
  // Two records of 8 and the 3 trailing bytes need 19, so 18 is one too small.
  EXPECT_EQ(ResTableCopyRows(dest, 18, 8, data, size, head, nullptr, 1), -6);
  // Records of 4 take the first half of each 8 byte row, which puts the second key at dest[4] and
  // the trailing bytes at dest[8].
  EXPECT_EQ(ResTableCopyRows(dest, 19, 4, data, size, head, nullptr, 1), 2);
  // Leading bytes of each row, then the trailing bytes after the last one.
  EXPECT_EQ(dest[0], 1);
  EXPECT_EQ(dest[4], 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dest + 8), 3), "abc");
}

TEST(ResTableTest, LoaderFailuresLeaveTheTableEmpty) {
  lbtest::TempDir dir;
  const TableLayout& sys = *GetTableLayout(kTableSysParam);
  struct Case {
    const char* what;
    TableFile file;
    int32_t code;
  } cases[] = {
      {"rows shorter than the record", TableFile{6, 4, -1, 140, 0, "t", {RowWithKey(1, 4)}, ""}, -6},
      {"trailing bytes", TableFile{7, 8, -1, 140, 2, "t", {RowWithKey(1, 8)}, "zz"}, -6},
      {"size one byte long", TableFile{5, 8, -1, 140, 0, "t", {RowWithKey(1, 8)}, "z"}, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableSlot slot;
    // Fills the slot first, so that the 0 after the failed load shows old rows were dropped.
    LoadTableRows(sys, dir.Write("good.bin", TableFile{6, 8, -1, 140, 0, "t", {RowWithKey(1, 8)}, ""}.Bytes()),
                  slot, 0);
    ASSERT_EQ(slot.count, 1);
    std::string path = dir.Write("t.bin", c.file.Bytes());
    testing::internal::CaptureStdout();
    LoadTableRows(sys, path, slot, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(slot.count, 0);
    EXPECT_NE(out.find("Loade config [" + path + "] failed, error code " + std::to_string(c.code)), std::string::npos)
        << out;
  }
  TableSlot slot;
  testing::internal::CaptureStdout();
  LoadTableRows(sys, dir.path() + "/missing.bin", slot, 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("error code -3"), std::string::npos);
  EXPECT_EQ(slot.count, 0);
}

// The file is just the 56 byte head, since count -1 makes the builder write the number of rows, 0.
// An empty table is no error and prints nothing.
TEST(ResTableTest, ZeroRowsLoadSilently) {
  lbtest::TempDir dir;
  TableFile t;
  t.version = 3;
  t.unit = 8;
  TableSlot slot;
  testing::internal::CaptureStdout();
  LoadTableRows(*GetTableLayout(kTableSysParam), dir.Write("t.bin", t.Bytes()), slot, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(slot.count, 0);
}

}  // namespace
}  // namespace GamePlay

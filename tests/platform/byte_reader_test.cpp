// The bounded little-endian reader every file decoder uses, and its writer.
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes one value of each width, reads them all back in the same order, then drives a reader past
// its end in several ways. Writer and reader share only the byte vector, so the test's order of
// reads must mirror its order of writes. The second test pins the failure rule: one bad read
// spoils the reader for good.
TEST(ByteReader, WriterAndReaderAgreeOnEveryWidthAndSign) {
  std::vector<uint8_t> bytes;
  lb::ByteWriter w(&bytes);
  w.U8(0xFE);
  w.I16(-2);
  w.U32(0x89ABCDEFu);
  w.I32(-123456);
  w.F64(-0.375);
  w.UInt(0x0102030405060708ull, 8);
  ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 8 + 8);
  EXPECT_EQ(bytes[1], 0xFE) << "low byte first";

  lb::ByteReader in(bytes.data(), bytes.size());
  // Written as unsigned 0xFE (254), read back signed: 254 - 256 = -2.
  EXPECT_EQ(in.I8(), -2);
  EXPECT_EQ(in.I16(), -2);
  EXPECT_EQ(in.U32(), 0x89ABCDEFu);
  EXPECT_EQ(in.I32(), -123456);
  EXPECT_EQ(in.F64(), -0.375);
  EXPECT_EQ(in.U64(), 0x0102030405060708ull);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_EQ(in.U16At(1), 0xFFFEu) << "reads at an offset leave the position alone";
  EXPECT_EQ(in.position(), bytes.size());
}

TEST(ByteReader, TheFirstReadPastTheEndFailsItAndEveryLaterRead) {
  const uint8_t bytes[6] = {1, 0, 0, 0, 7, 9};
  struct Case {
    const char* what;
    size_t (*run)(lb::ByteReader&);  // what the reader answers after the bad read
  };
  // Six bytes: the first U32 leaves two, so the second fails, and U32At(3) would need bytes 3 to
  // 6. SIZE_MAX + 2 wraps round to 1, so a bounds check made by plain addition would let it
  // through.
  const Case cases[] = {
      {"an integer wider than what remains", [](lb::ByteReader& in) { in.U32(); in.U32(); return size_t(in.U8()); }},
      {"a skip past the end", [](lb::ByteReader& in) { in.Skip(7); return size_t(in.U8()); }},
      {"a block past the end", [](lb::ByteReader& in) { return size_t(in.Take(7) != nullptr) + in.U8(); }},
      {"a read at an offset past the end", [](lb::ByteReader& in) { in.U32At(3); return size_t(in.U8()); }},
      {"an offset beyond the range", [](lb::ByteReader& in) { in.UIntAt(SIZE_MAX, 2); return size_t(in.U8()); }},
  };
  for (const Case& c : cases) {
    lb::ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(c.run(in), 0u) << c.what;
    EXPECT_FALSE(in.ok()) << c.what;
    EXPECT_EQ(in.remaining(), 0u) << c.what;
    // The first four bytes hold 1, so the 0 comes from the failed state and not from the data.
    EXPECT_EQ(in.U32At(0), 0u) << c.what << ": a failed reader answers 0 even where bytes exist";
  }
  lb::ByteReader none(nullptr, 4);
  EXPECT_EQ(none.size(), 0u) << "no data is an empty range";
  EXPECT_EQ(none.U8(), 0);
  EXPECT_FALSE(none.ok());
}

}  // namespace

#include "platform/util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FastRandom, SequenceFromKnownWords) {
  struct Case {
    int64_t x;
    std::vector<int32_t> expected;
  } cases[] = {
      {1000, {274071311, 261227381, 216914271, 1258866342}},
      {-5, {273319032, 260929537, 217227816}},  // a negative seed shifts arithmetically
  };
  for (const Case& c : cases) {
    lb::SetFastRandomStateForTesting(c.x, 842502087, 3579807591LL, 273326509);
    for (int32_t want : c.expected) EXPECT_EQ(FastRandomNext(), want) << c.x;
  }
}

TEST(FastRandom, TheTopValueIsRejectedAndTheNextOneTaken) {
  // Words whose next raw value is 0x7FFFFFFF.
  lb::SetFastRandomStateForTesting(4100277749652684672LL, 1, 2, 0);
  EXPECT_EQ(FastRandomNext(), 2147481609);
}

TEST(FastRandom, RandomRange) {
  lb::SetFastRandomStateForTesting(1000, 842502087, 3579807591LL, 273326509);
  EXPECT_EQ(RandomRange(5, 5), 5);
  // Equal bounds draw nothing: the next draw is still the first of the sequence.
  EXPECT_EQ(RandomRange(0, 1000000000), 274071311 / 4 % 1000000000);
  for (int i = 0; i < 200; ++i) {
    int32_t v = RandomRange(6, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 5);
  }
  // Bounds whose difference overflows a signed 32-bit value.
  int32_t wide = RandomRange(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Base64, Decoding) {
  struct Case {
    std::string text;
    std::string bytes;
    int32_t length;  // Base64DecodedLength
  } cases[] = {
      {"QUJD", "ABC", 3},
      {"QUI=", "AB", 2},
      {"QQ==", "A", 1},
      {"QQ", "A", 1},                   // unpadded last group of two
      {"QUJDRA", "ABCD", 4},
      {"Q", "", 0},                     // one character gives nothing
      {"QQ==QUJD", "A", 1},             // stops at the first '='
      {"QUJD==", "ABC", 3},             // stray padding: never short of the output
      {"", "", 0},
      {"====", "", 0},
      {"////", "\xff\xff\xff", 3},
      {"*AAA", std::string("\xfc\x00\x00", 3), 3},      // bad character counts as 255
      {"A*AA", std::string("\x03\xf0\x00", 3), 3},
  };
  for (const Case& c : cases) {
    int32_t len = Base64DecodedLength(c.text.data(), static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(len, c.length) << c.text;
    std::vector<uint8_t> out(static_cast<size_t>(len) + 1, 0xEE);
    int32_t n = DecodeBase64(out.data(), c.text.data(), static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n)), c.bytes) << c.text;
    EXPECT_EQ(out[static_cast<size_t>(n)], 0) << c.text;
  }
}

TEST(FloatHelpers, Table) {
  EXPECT_FLOAT_EQ(AbsF(-2.7f), 2.0f);
  EXPECT_FLOAT_EQ(AbsF(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(PowF(2.0f, 10.0f), 1024.0f);
  EXPECT_FLOAT_EQ(SqrtF(9.0f), 3.0f);
  EXPECT_FLOAT_EQ(CeilF(1.2f), 2.0f);
  EXPECT_NEAR(SinF(3.14159265f / 2), 1.0f, 1e-6);
  EXPECT_NEAR(CosF(0.0f), 1.0f, 1e-6);
  EXPECT_TRUE(FloatEquals(1.5f, 1.51f));
  EXPECT_FALSE(FloatEquals(1.5f, 1.52f));
}

}  // namespace

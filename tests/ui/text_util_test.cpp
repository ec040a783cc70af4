/*
 * Checks the conversions between UTF-8 and wide text, the string and number helpers, the readers
 * of XML child elements and the fitting of text into a label's width. The conversion and string
 * tests are mostly tables run through free functions. The reader tests share one small document
 * parsed before each test. The fitting tests install a fake font creator in the shared FontImpl,
 * which makes each character 8 pixels wide, and take it out again afterwards. Several functions
 * look alike but count differently, in bytes, in characters or in characters plus one, and the
 * tables pin down which.
 */
#include "ui/text_util.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "fakes/fake_font_creator.h"
#include "ui/font.h"
#include "ui/label.h"

namespace {

// A hex escape takes in every hex digit after it, so a letter that directly follows one in these
// strings must not be a to f; x, y and z are fine.
TEST(TextConversion, Utf8ToWideTable) {
  struct Case {
    const char* utf8;
    std::wstring wide;
  } cases[] = {
      {"Az", L"Az"},
      {"\xC3\xA9", L"\u00E9"},
      {"\xE5\x85\xA8\xE5\x9B\xBD", L"\u5168\u56FD"},
      {"\xF0\x9F\x98\x80x", L" x"},          // 4-byte sequence: one space, then go on
      {"\xF8\x88\x80\x80\x80y", L" y"},      // 5-byte
      {"\xFC\x84\x80\x80\x80\x80z", L" z"},  // 6-byte
      {"a\xE5\x85", L"a"},                   // cut short by the end: no read past the 0
      {"\xF0\x9F", L""},
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWString(c.utf8), c.wide) << c.utf8;
  EXPECT_EQ(Utf8ToWString(nullptr), L"");
}

TEST(TextConversion, Utf8CharLengthsAndOddLeads) {
  uint16_t unit = 0;
  // The return value is the number of bytes consumed and the unit is the character: 0xE5 0x85 0xA8
  // gives 5 << 12 | 5 << 6 | 0x28 = 0x5168.
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xE5\x85\xA8"), 3);
  EXPECT_EQ(unit, 0x5168);
  // A stray continuation byte as lead keeps only bits 2-5 in the high byte.
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xBF\xBF"), 2);
  // Bits 2-5 of 0xBF are all set, giving 0x0F as the high byte. Its low two bits and the six
  // payload bits of the next byte fill the low byte with 0xFF.
  EXPECT_EQ(unit, 0x0FFF);
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xF0\x9F\x98\x80"), 4);
  EXPECT_EQ(unit, 0x20);
}

TEST(TextConversion, Utf8CharStopsAtTheTerminator) {
  uint16_t unit = 0;
  // A cut sequence consumes only the bytes before the terminator and yields a space, whereas
  // Utf8ToWString above drops such a tail altogether.
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xE5\x85"), 2);
  EXPECT_EQ(unit, 0x20);
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xF0"), 1);
  EXPECT_EQ(Utf8CharToUcs2(&unit, "\xC3\xA9"), 2);
  EXPECT_EQ(unit, 0xE9);
}

// Output is bounded at 4095 bytes or 2047 wide characters, and longer input is cut without an
// error. 1366 three-byte characters need 4098 bytes; 1365 of them fill the 4095 exactly.
TEST(TextConversion, PlatformConversionsStayInTheirBuffers) {
  EXPECT_EQ(WStringToString(std::wstring(5000, L'a')).size(), 4095u);
  // 3-byte characters are never split at the bound.
  EXPECT_EQ(WStringToString(std::wstring(1366, L'\u5168')).size(), 4095u);
  EXPECT_EQ(WStringToString(std::wstring(1400, L'\u00E9')).size(), 2800u);
  EXPECT_EQ(StringToWString(std::string(3000, 'a')).size(), 2047u);
  EXPECT_EQ(StringToWString("\xE5\x85\xA8\xE5\x9B\xBD"), L"\u5168\u56FD");
  // This direction keeps the character as its four bytes instead of a space. The cast preserves
  // the value only where wchar_t is 32 bits wide.
  EXPECT_EQ(WStringToString(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");
}

// Text is drawn from 16-bit glyphs: a character beyond them (an emoji) shows
// as one space whichever conversion brought it in, never as a glyph of
// another character or a missing-glyph box.
TEST(TextConversion, BothReadersShowACharacterBeyond16BitsAsOneSpace) {
  for (const char* text : {"\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D!",
                           "\xE5\x85\xA8\xF0\x9F\x98\x80"}) {
    EXPECT_EQ(StringToWString(text), Utf8ToWString(text)) << text;
  }
  // The loop only compares the two readers with each other; this fixes the actual result, which
  // they could otherwise both get wrong alike.
  EXPECT_EQ(StringToWString("a\xF0\x9F\x98\x80z"), L"a z");
}

TEST(Strings, SplitRules) {
  // Empty pieces are kept at the start and in the middle, but a separator at the very end adds
  // none.
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a"}},
      {"", {}},
      {",a", {"", "a"}},
      {"ab", {"ab"}},
  };
  for (const auto& c : cases) {
    // The vector starts filled because SplitString appends to it and must not clear it.
    std::vector<std::string> out{"kept"};
    SplitString(out, c.text, ',');
    std::vector<std::string> want{"kept"};
    want.insert(want.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, want) << c.text;
  }
}

TEST(Strings, ReplaceAllTable) {
  struct Case {
    std::string text, search, repl, result;
    int32_t count;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa", 3},
      {"abcabc", "bc", "", "aa", 2},
      {"hello", "", "x", "hello", 0},  // empty search: unchanged
      {"hello", "z", "x", "hello", 0},
      {"%s and %s", "%s", "1", "1 and 1", 2},
  };
  // Taken by value because ReplaceAll edits its first argument in place.
  for (auto c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.repl), c.count) << c.result;
    EXPECT_EQ(c.text, c.result);
  }
}

TEST(Strings, DigitsNumbersAndFormat) {
  std::vector<int32_t> d;
  IntToDigits(907, d);
  IntToDigits(0, d);
  IntToDigits(-12, d);
  // The digits of each call are appended to the same vector, and the sign of -12 is dropped.
  EXPECT_EQ(d, (std::vector<int32_t>{9, 0, 7, 0, 0, 1, 2}));
  EXPECT_EQ(TextUtil::IntToString(-45), "-45");
  EXPECT_EQ(TextUtil::IntToWString(120), L"120");
  EXPECT_EQ(TextUtil::WStringToInt(L"42x"), 42);
  EXPECT_EQ(TextUtil::StringToInt(" -7"), -7);
  // Formatted output is cut at 511 characters.
  EXPECT_EQ(FormatString("%s", std::string(900, 'q').c_str()).size(), 511u);
  EXPECT_EQ(FormatString("%d-%s", 3, "x"), "3-x");
}

TEST(Strings, Utf8PrefixLengthCountsThreePerWideCharacter) {
  const char* mixed = "ab\xE5\x85\xA8\xE5\x9B\xBD";
  struct Case {
    int32_t limit, want;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 5}, {7, 5}, {8, 8}, {100, 8}};
  for (const auto& c : cases) EXPECT_EQ(TextUtil::Utf8PrefixLength(mixed, c.limit), c.want) << c.limit;
  EXPECT_EQ(TextUtil::Utf8PrefixLength(nullptr, 10), 0);
  EXPECT_EQ(TextUtil::Utf8PrefixLength("\xE5", 10), 3);  // never walks past the 0
}

class XmlReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.Parse(
        "<r><B1>yes</B1><B2>0x1</B2><B3>FALSE</B3><E/><Y1>0x1F</Y1><Y2>300</Y2><S>-3</S>"
        "<I>12abc</I><U>7</U><F>2.5</F><Str>hi</Str><V2>3.5,-4</V2><V1>7</V1><K>2</K><I>99</I></r>");
    // The element belongs to doc, so the pointer is valid only as long as the fixture's document
    // is.
    root = doc.RootElement();
  }
  TiXmlDocument doc;
  const TiXmlElement* root = nullptr;
};

enum class Kind : int32_t { kZero, kOne, kTwo };

TEST_F(XmlReaders, ConvertOrLeaveTheValue) {
  bool b = true;
  // A reader returns the element it found even when the text does not convert; null means that
  // there is no such child. The value changes only on a successful conversion.
  EXPECT_NE(ReadXmlBool(root, "B1", b), nullptr);
  EXPECT_TRUE(b);  // "yes" is not a boolean text
  b = false;
  ReadXmlBool(root, "B2", b);
  EXPECT_TRUE(b);
  ReadXmlBool(root, "B3", b);
  EXPECT_FALSE(b);
  b = true;
  EXPECT_NE(ReadXmlBool(root, "E", b), nullptr);
  EXPECT_TRUE(b);
  EXPECT_EQ(ReadXmlBool(root, "Missing", b), nullptr);

  uint8_t y = 0;
  ReadXmlByte(root, "Y1", y);
  EXPECT_EQ(y, 31);
  ReadXmlByte(root, "Y2", y);
  // Values too big for a byte wrap: 300 - 256 = 44.
  EXPECT_EQ(y, 44);

  int16_t s = 0;
  int32_t i = 5;
  uint32_t u = 0;
  float f = 0;
  ReadXmlShort(root, "S", s);
  ReadXmlInt(root, "I", i);  // the first of two counts
  ReadXmlUInt(root, "U", u);
  ReadXmlFloat(root, "F", f);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(u, 7u);
  EXPECT_FLOAT_EQ(f, 2.5f);
  i = 5;
  ReadXmlInt(root, "E", i);
  EXPECT_EQ(i, 5);

  std::string str = "old";
  ReadXmlString(root, "E", str);
  EXPECT_EQ(str, "old");
  ReadXmlString(root, "Str", str);
  EXPECT_EQ(str, "hi");

  float x = 1, yy = 1;
  ReadXmlVector2(root, "V2", x, yy);
  EXPECT_FLOAT_EQ(x, 3.5f);
  EXPECT_FLOAT_EQ(yy, -4.f);
  ReadXmlVector2(root, "V1", x, yy);  // one item: unchanged
  EXPECT_FLOAT_EQ(x, 3.5f);

  Kind k = Kind::kZero;
  ReadXmlIntField(root, "K", k);
  EXPECT_EQ(k, Kind::kTwo);
  EXPECT_EQ(FindXmlChild(nullptr, "K"), nullptr);
}

// A real label in a 16-pixel font without letter spacing: 8 pixels a
// character with the fake rasteriser.
struct TestLabel : MYUI::Label {
  TestLabel() {
    TextFont = MYUI::FontDesc{0, 16, 0};
    BackTextDetail = MYUI::FontStyle{0, 0, 0xFFFFFFFF, 0, 0};
    // A non-empty start lets a test tell a written empty text from an untouched label.
    Text = L"unset";
  }
  const std::wstring& text() const { return Text; }
};

class TextFitting : public ::testing::Test {
 protected:
  // FontImpl is shared by the whole process and takes ownership of the creator, so TearDown has to
  // remove the fake for the tests that follow.
  void SetUp() override { MYUI::FontImpl::GetInstance()->SetCreator(std::make_unique<lbtest::FakeFontCreator>()); }
  void TearDown() override { MYUI::FontImpl::GetInstance()->SetCreator(nullptr); }
  TestLabel label;
  TextUtil* util = TextUtil::GetInstance();
};

TEST_F(TextFitting, FitTextCutsAtCharacterBoundaries) {
  struct Case {
    const char* text;
    int32_t maxWidth;
    int32_t kept;
    std::wstring shown;
  } cases[] = {
      {"abcd", 100, 4, L"abcd"},
      {"abcd", 32, 4, L"abcd"},
      // The "..." (24 px) lies inside the width.
      {"abcdefgh", 40, 2, L"ab..."},
      {"abcd", 30, 0, L"..."},  // nothing admitted: the ellipsis alone
      {"a\xE5\x85\xA8\xE5\x9B\xBD\xE5\x9B\xBD\xE5\x9B\xBD\xE5\x9B\xBD", 40, 4, L"a\u5168..."},
      {"", 10, 0, L""},
  };
  // The kept count is in bytes. "abcdefgh" needs 64 of 40 pixels; 40 - 24 for the dots leaves 16,
  // two characters. In the mixed text those two are one byte and three, hence 4. At width 30 only
  // 6 pixels remain, less than one character.
  for (const auto& c : cases) {
    EXPECT_EQ(util->FitText(&label, c.text, c.maxWidth), c.kept) << c.text;
    EXPECT_EQ(label.text(), c.shown) << c.text;
  }
  EXPECT_EQ(util->MeasureText(&label, "abc"), 24);
  EXPECT_EQ(util->MeasureText(&label, nullptr), 0);
  EXPECT_EQ(util->FitText(nullptr, "abc", 10), 0);
}

TEST_F(TextFitting, FitWTextAnswersLengthPlusOneWhenAllFits) {
  EXPECT_EQ(util->FitWText(&label, L"abc", 24), 4);
  EXPECT_EQ(label.text(), L"abc");
  // Unlike FitText, the dots are not taken off the width here: 20 / 8 admits two characters, and
  // "ab..." ends up 40 pixels wide.
  EXPECT_EQ(util->FitWText(&label, L"abcdef", 20), 2);
  EXPECT_EQ(label.text(), L"ab...");
  EXPECT_EQ(util->FitWText(&label, L"", 20), 1);
  EXPECT_EQ(label.text(), L"");
  util->SetLabelNumber(&label, -30);
  EXPECT_EQ(label.text(), L"-30");
  util->SetLabelNumber(nullptr, 1);
  EXPECT_EQ(util->FitWText(nullptr, L"a", 1), 0);
  EXPECT_EQ(label.text(), L"-30");
}

// A cut text keeps room for its "..." inside the box, so the label never
// cuts it a second time; a point holder (narrower than a character) is
// not a width.
TEST_F(TextFitting, FitWTextToBoxKeepsTheEllipsisInsideTheBox) {
  // Answers follow FitWText: length plus one when all fits, otherwise the characters kept. Nine
  // characters need 72 of 64 pixels; 64 - 24 leaves 40, five characters.
  const struct {
    int32_t box;
    const wchar_t* text;
    int32_t answer;
    std::wstring shown;
  } cases[] = {
      {64, L"abcdefgh", 9, L"abcdefgh"},   // exactly the box
      {64, L"abcdefghi", 5, L"abcde..."},  // 64 px with the ellipsis
      {200, L"Lanebeat Singers", 17, L"Lanebeat Singers"},
      {10, L"abcdefghijkl", 13, L"abcdefghijkl"},
  };
  for (const auto& c : cases) {
    label.CurrentSize.width = c.box;
    EXPECT_EQ(util->FitWTextToBox(&label, c.text), c.answer) << c.box << " " << c.text;
    EXPECT_EQ(label.text(), c.shown) << c.box;
    // The box of 10 is left out because its text is shown whole, at 96 pixels.
    if (c.box >= 16) {
      EXPECT_LE(util->MeasureText(&label, WStringToUtf8(label.text()).c_str()), c.box) << c.text;
    }
  }
  EXPECT_EQ(util->FitWTextToBox(nullptr, L"a"), 0);
}

}  // namespace

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesTheUcs2RangeOnly) {
  using namespace std::string_literals;
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"A\xC3\xA9\xE4\xBD\xA0", L"A\u00E9\u4F60"},
      {"\xA0\x80z", L"\u0800z"},  // a stray continuation byte leads: bit 5 lands in the high byte
      {"\xBF\xBF", L"\u0FFF"},
      {"a\xF0\x9F\x98\x80z", L"a z"},          // above 0xFFFF: one space, then go on
      {"\xFC\x84\x80\x80\x80\x80", L" "},      // six bytes
      {"ab\xE4\xBD", L"ab"},                   // the end of the text cuts the sequence
      {"x\xE4\0\xBD"s, L"x"},                  // so does a 0 byte, never read past
      {"a\0b"s, L"a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWString(std::string_view(c.utf8)), c.wide) << c.utf8;
}

TEST(Utf8, EncodesTheUcs2RangeAndDropsTheRest) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {L"A\u00E9\u4F60", "A\xC3\xA9\xE4\xBD\xA0"},
      {L"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {std::wstring(L"a") + wchar_t(0x1F600) + L"z", "az"},
  };
  for (const Case& c : cases) EXPECT_EQ(WStringToUtf8(c.wide), c.utf8);
  std::string full;
  lb::AppendUtf8(full, 0x1F600);  // the platform multibyte form keeps the whole range
  lb::AppendUtf8(full, 0x110000);
  EXPECT_EQ(full, "\xF0\x9F\x98\x80");
}

}  // namespace

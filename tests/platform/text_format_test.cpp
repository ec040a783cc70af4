#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextFormatTest, SubstitutesOnlyCheckedPlaceholders) {
  struct Case {
    const char* pattern;
    std::vector<lb::TextArg> args;
    const char* expected;
  } cases[] = {
      {"%d gold for %s", {12, "Ann"}, "12 gold for Ann"},
      {"100%% of %d%%", {12}, "100% of 12%"},
      {"%05d|%-4s|%3d|%-3d|", {12, "Ann", 7, -5}, "00012|Ann |  7|-5 |"},
      {"%s then %d", {12, "Ann"}, "%s then %d"},  // kinds swapped: both shown as written
      {"%n%x%p%f %d", {12}, "%n%x%p%f 12"},       // not ours: copied, no argument taken
      {"%d %d %d", {12, -7}, "12 -7 %d"},         // a missing argument
      {"end %", {}, "end %"},
      {"%123d", {1}, "%123d"},                    // three-digit widths are not placeholders
      {"%d", {-2147483648LL}, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(lb::FormatText(c.pattern, c.args), c.expected) << c.pattern;
  EXPECT_EQ(lb::FormatTextW("\xE4\xBD\xA0%d", {3}), std::wstring(L"\x4F60" L"3"));
}

// A table text that must take exactly the arguments given is filled only
// when its placeholders are of those kinds; otherwise it shows as written.
TEST(TextFormatTest, OnlyTheExpectedPlaceholders) {
  struct Case {
    const char* pattern;
    const char* kinds;
    const char* expected;
  } cases[] = {
      {"Unlock for %d gold", "d", "Unlock for 300 gold"},
      {"100%% for %d", "d", "100% for 300"},
      {"Pay %s", "d", "Pay %s"},
      {"%d and %d", "d", "%d and %d"},
      {"no placeholder", "d", "no placeholder"},
      {"%n%x", "d", "%n%x"},
  };
  for (const Case& c : cases) EXPECT_EQ(lb::FormatTextIfKinds(c.pattern, c.kinds, {300}), c.expected) << c.pattern;
  EXPECT_EQ(lb::PlaceholderKinds("On %s reach %-3s, %05d%% %.2f %q"), "ssdf");
  EXPECT_EQ(lb::FormatTextIfKinds("On %s reach %s", "ss", {"Easy", "S"}), "On Easy reach S");
}

TEST(TextFormatTest, CutUtf8KeepsWholeCharacters) {
  const std::string text = "ab\xC3\xA9\xE4\xBD\xA0";  // a b é 你
  const struct {
    size_t limit;
    std::string kept;
  } cases[] = {{7, text}, {6, "ab\xC3\xA9"}, {4, "ab\xC3\xA9"}, {3, "ab"}, {0, ""}};
  for (const auto& c : cases) {
    std::string t = text;
    lb::CutUtf8(t, c.limit);
    EXPECT_EQ(t, c.kept) << c.limit;
  }
}

TEST(TextFormatTest, Utf8ToWide) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"abc", L"abc"},
      {"\xC3\xA9", L"\xE9"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", L"\x4F60\x597D"},
      {"a\xF0\x9F\x98\x80z", L"a z"},  // beyond 0xFFFF: a blank
      {"a\xE4\xBD", L"a"},             // cut short: the conversion ends
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWString(c.utf8), c.wide);
    if (c.utf8.find('\xF0') == std::string::npos && c.utf8 != "a\xE4\xBD") {
      EXPECT_EQ(WStringToUtf8(c.wide), c.utf8);
    }
  }
  EXPECT_EQ(Utf8ToWString(static_cast<const char*>(nullptr)), L"");
}

// The teens take "th" whatever their last digit; so do the hundreds'.
TEST(TextFormatTest, OrdinalNumbers) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {7, "7th"},
               {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
               {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},   {-1, "-1st"},
               {INT64_MIN, "-9223372036854775808th"}};
  for (const auto& c : cases) EXPECT_EQ(lb::OrdinalNumber(c.n), c.text) << c.n;
}

}  // namespace

// Outside text in log lines: escaped so that it can neither end the line,
// start a forged one, nor reach a terminal as a control sequence; the
// code's own format around it stays as printf would write it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/log_text.h"

namespace {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = lb::FormatLogLine(fmt, ap);
  va_end(ap);
  return out;
}

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

TEST(LogText, OutsideBytesAreEscaped) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain id-42", "plain id-42"},
      {"abc\nAlert: [fake] x", "abc\\nAlert: [fake] x"},
      {"\r\t", "\\r\\t"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {"back\\slash", "back\\\\slash"},
      {"\x7f", "\\x7f"},
      {"caf\xc3\xa9 \xe6\xad\x8c", "caf\xc3\xa9 \xe6\xad\x8c"},  // printable UTF-8 stays
      {"\xc3", "\\xc3"},                                          // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                                  // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                         // a surrogate
      {"\xc2\x85", "\\xc2\\x85"},                                  // a C1 control (next line)
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(lb::EscapeLogText(c.in), c.out) << c.out;
  EXPECT_EQ(lb::EscapeLogText("say \"hi\"", '"'), "say \\\"hi\\\"");
}

TEST(LogText, OnlyTheArgumentsAreEscaped) {
  const char* hostile = "x\ny";
  EXPECT_EQ(Format("\n open %s id=%d\n", hostile, 7), "\n open x\\ny id=7\n") << "the format's own line ends stay";
  EXPECT_EQ(Format("[%c][%c]", 'a', '\n'), "[a][\\n]");
  const char* volatile none = nullptr;
  EXPECT_EQ(Format("%s", none), "(null)");
  EXPECT_EQ(Format("%.3s|%5s|%-4s|", "abcdef", "ab", "c"), "abc|   ab|c   |");
  EXPECT_EQ(Format("%.*s|%*d", 2, "a\nb", -4, 5), "a\\n|5   ");
  EXPECT_EQ(Format("100%% %d%%", 5), "100% 5%");

  // Every other conversion as printf writes it, arguments taken in order.
  const long long big = -1234567890123LL;
  const size_t size = 4096;
  EXPECT_EQ(Format("%d %u %x %X %o %ld %lld %zu %hhd %hu %" PRId64 " %5.2f %e %g %s",
                   -3, 3u, 255u, 255u, 8u, -5L, big, size, static_cast<signed char>(-2), static_cast<unsigned short>(7), int64_t{big},
                   3.14159, 1e10, 0.5, "end"),
            Printf("%d %u %x %X %o %ld %lld %zu %hhd %hu %" PRId64 " %5.2f %e %g %s", -3, 3u, 255u, 255u, 8u, -5L, big,
                   size, static_cast<signed char>(-2), static_cast<unsigned short>(7), int64_t{big}, 3.14159, 1e10, 0.5, "end"));
  int unused = 0;
  EXPECT_EQ(Format("a%nb", &unused), "ab") << "%n writes nothing";
  EXPECT_EQ(unused, 0);
}

}  // namespace

/*
 * Splits C++ source text into code and literals in one left-to-right pass, so that a search of the
 * code does not match words inside comments or strings. Scan works on a copy of the same length,
 * overwriting what it recognises with spaces, and collects the decoded string literals beside it.
 * An offset found in the blanked copy therefore fits the source too, and LineOf gives the same
 * line for either text. ReadAll opens files in binary mode, so offsets count the bytes as stored.
 */
#include "code/source_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace codescan {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Scanned Scan(const std::string& s) {
  Scanned out{s, {}};
  auto blank = [&](size_t from, size_t to) {
    // An unclosed literal at the end of the text passes an end one past the last character, hence
    // the bound.
    for (size_t k = from; k < to && k < out.blank.size(); ++k)
      if (out.blank[k] != '\n') out.blank[k] = ' ';
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      const size_t end = s.find('\n', i);
      const size_t stop = end == std::string::npos ? s.size() : end;
      blank(i, stop);
      i = stop;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      blank(i, stop);
      i = stop;
    } else if (s.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
      const size_t open = s.find('(', i);
      if (open == std::string::npos) {
        blank(i, s.size());
        break;
      }
      // The delimiter stands between the quote and the parenthesis: R"x(a)x" closes at )x", so a
      // plain )" inside the text does not end it.
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t end = s.find(close, open);
      const size_t stop = end == std::string::npos ? s.size() : end + close.size();
      out.literals.push_back({i, s.substr(open + 1, (end == std::string::npos ? s.size() : end) - open - 1)});
      blank(i, stop);
      i = stop;
    } else if (s[i] == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
      // Taken as a quote, the mark in 1'000 would blank the code after it.
      ++i;  // a digit separator
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      std::string text;
      size_t k = i + 1;
      // A line break also ends the literal, so an unclosed quote blanks no more than its own line.
      while (k < s.size() && s[k] != quote && s[k] != '\n') {
        if (s[k] == '\\' && k + 1 < s.size()) {
          if (s[k + 1] == 'x') {
            int value = 0;
            size_t h = k + 2;
            while (h < s.size() && HexValue(s[h]) >= 0) value = value * 16 + HexValue(s[h++]);
            // \x41 gives 4 * 16 + 1 = 65, the letter A.
            text += static_cast<char>(value & 0xFF);
            k = h;
          } else {
            const char e = s[k + 1];
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
            k += 2;
          }
        } else {
          text += s[k++];
        }
      }
      if (quote == '"') out.literals.push_back({i, text});
      blank(i, k + 1);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int LineOf(const std::string& s, size_t at) {
  // An offset past the end counts as the end.
  return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min(at, s.size())), '\n'));
}

}  // namespace codescan

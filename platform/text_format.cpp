/*
 * Fills printf-like patterns from typed arguments without handing the pattern itself to printf, so
 * a mismatched pattern cannot read a wrong argument. FormatText walks the pattern, lets
 * ReadPlaceholder parse what follows each '%', and passes the next argument to the writer for its
 * kind. PlaceholderKinds makes the same walk but only notes the kinds, which lets
 * FormatTextIfKinds check a pattern before filling it. What cannot be filled stays in the output
 * as written.
 */
#include "platform/text_format.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

namespace lb {
namespace {

// Adds nothing when the text already fills the width, so long values are not cut. Lengths are in
// bytes.
void Pad(std::string& out, size_t len, int width, char fill) {
  if (width > 0 && len < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - len, fill);
}

void AppendInt(std::string& out, int64_t v, bool left, bool zero, int width) {
  char digits[24];
  int n = 0;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
  // signed counterpart.
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  // Digits come out lowest first and are written back in reverse; do-while makes 0 yield one
  // digit.
  do {
    digits[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag);
  size_t len = static_cast<size_t>(n) + (v < 0 ? 1 : 0);
  if (left) {
    if (v < 0) out += '-';
    while (n) out += digits[--n];
    Pad(out, len, width, ' ');
  } else if (zero) {
    // The sign goes before the zeros: -5 at width 4 has length 2 and gives "-005". With blanks it
    // follows them: "  -5".
    if (v < 0) out += '-';
    Pad(out, len, width, '0');
    while (n) out += digits[--n];
  } else {
    Pad(out, len, width, ' ');
    if (v < 0) out += '-';
    while (n) out += digits[--n];
  }
}

void AppendReal(std::string& out, double v, int decimals, bool left, bool zero, int width) {
  // The 1e18 limit keeps the text within the buffer: a sign, 18 or 19 digits, a point and at most
  // 9 decimals. Larger finite values are written as "inf" or "-inf".
  char text[64];
  int n = std::isfinite(v) && std::fabs(v) < 1e18 ? std::snprintf(text, sizeof text, "%.*f", decimals, v)
                                                  : std::snprintf(text, sizeof text, "%s", std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
  size_t len = n > 0 ? static_cast<size_t>(n) : 0;
  std::string_view t(text, len);
  if (left) {
    out += t;
    Pad(out, len, width, ' ');
  } else if (zero && !t.empty() && t[0] == '-') {
    out += '-';
    Pad(out, len, width, '0');
    out += t.substr(1);
  } else {
    Pad(out, len, width, zero ? '0' : ' ');
    out += t;
  }
}

// One placeholder FormatText knows, found at pattern[at] == '%'.
struct Placeholder {
  size_t end = 0;  // one past its last character
  bool left = false, zero = false;
  int width = 0, decimals = -1;
  char kind = 0;  // 'd' integer, 's' text, 'f' real; 0: not a placeholder
};

// Reads flags, up to two width digits, an optional point with up to one decimal digit, then the
// letter. "%-5d" gives left, width 5, kind 'd'; "%05.1f" gives zero, width 5, one decimal, kind
// 'f'. A third width digit is taken for the letter, so "%123d" is no placeholder.
Placeholder ReadPlaceholder(std::string_view pattern, size_t at) {
  Placeholder p;
  size_t j = at + 1;
  while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '0')) {
    (pattern[j] == '-' ? p.left : p.zero) = true;
    ++j;
  }
  int digits = 0;
  while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 2) {
    p.width = p.width * 10 + (pattern[j] - '0');
    ++j;
    ++digits;
  }
  if (j < pattern.size() && pattern[j] == '.') {
    p.decimals = 0;
    ++j;
    if (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') p.decimals = pattern[j++] - '0';
  }
  const char conv = j < pattern.size() ? pattern[j] : '\0';
  // A point belongs to reals alone and is required there: "%f" and "%.2d" are not placeholders,
  // while "%.f" means no decimals.
  if (p.decimals < 0 && (conv == 'd' || conv == 'i' || conv == 'u')) p.kind = 'd';
  else if (p.decimals < 0 && conv == 's') p.kind = 's';
  else if (p.decimals >= 0 && conv == 'f') p.kind = 'f';
  // May lie past the end of the pattern when the letter is missing, but kind is then 0 and callers
  // do not use it.
  p.end = j + 1;
  return p;
}

}  // namespace

std::string FormatText(std::string_view pattern, std::span<const TextArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    const Placeholder p = ReadPlaceholder(pattern, i);
    if (p.kind == 0) {
      out += '%';  // not ours: copied as written, the rest follows as plain text
      ++i;
      continue;
    }
    std::string_view placeholder = pattern.substr(i, p.end - i);
    i = p.end;
    if (next == args.end()) {
      out += placeholder;
      continue;
    }
    // The argument is used up even when its kind does not fit, so later placeholders keep their
    // own arguments. An integer is accepted for a real, but not the reverse.
    const TextArg& arg = *next++;
    if (p.kind == 'd' && arg.kind() == TextArg::Kind::kInt) {
      AppendInt(out, arg.int_value(), p.left, p.zero, p.width);
    } else if (p.kind == 'f' && arg.kind() != TextArg::Kind::kText) {
      double v = arg.kind() == TextArg::Kind::kReal ? arg.real_value() : static_cast<double>(arg.int_value());
      AppendReal(out, v, p.decimals, p.left, p.zero, p.width);
    } else if (p.kind == 's' && arg.kind() == TextArg::Kind::kText) {
      std::string_view t = arg.text();
      if (!p.left) Pad(out, t.size(), p.width, ' ');
      out += t;
      if (p.left) Pad(out, t.size(), p.width, ' ');
    } else {
      out += placeholder;
    }
  }
  return out;
}

std::string PlaceholderKinds(std::string_view pattern) {
  std::string kinds;
  // Steps exactly as FormatText does: "%d of %s, 100%%" gives "ds".
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '%') {
      ++i;
    } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      i += 2;
    } else {
      const Placeholder p = ReadPlaceholder(pattern, i);
      if (p.kind) kinds += p.kind;
      i = p.kind ? p.end : i + 1;
    }
  }
  return kinds;
}

// Number and order of kinds must both match; otherwise the pattern comes back unfilled, with any
// "%%" still doubled.
std::string FormatTextIfKinds(std::string_view pattern, std::string_view kinds, std::initializer_list<TextArg> args) {
  if (PlaceholderKinds(pattern) != kinds) return std::string(pattern);
  return FormatText(pattern, args);
}

std::wstring FormatTextW(std::string_view pattern, std::initializer_list<TextArg> args) {
  return Utf8ToWString(FormatText(pattern, args));
}

std::string OrdinalNumber(int64_t n) {
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const uint64_t lastTwo = magnitude % 100, last = magnitude % 10;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" whatever the hundreds: 112 gives "112th" but 122 gives "122nd".
  if (lastTwo < 11 || lastTwo > 13) suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

}  // namespace lb

#include "platform/text_format.h"

#include <cstddef>

namespace lb {
namespace {

void Pad(std::string& out, size_t len, int width, char fill) {
  if (width > 0 && len < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - len, fill);
}

void AppendInt(std::string& out, int64_t v, bool left, bool zero, int width) {
  char digits[24];
  int n = 0;
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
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
    if (v < 0) out += '-';
    Pad(out, len, width, '0');
    while (n) out += digits[--n];
  } else {
    Pad(out, len, width, ' ');
    if (v < 0) out += '-';
    while (n) out += digits[--n];
  }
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
    size_t j = i + 1;
    bool left = false, zero = false;
    while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '0')) {
      (pattern[j] == '-' ? left : zero) = true;
      ++j;
    }
    int width = 0, digits = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 2) {
      width = width * 10 + (pattern[j] - '0');
      ++j;
      ++digits;
    }
    char conv = j < pattern.size() ? pattern[j] : '\0';
    bool isInt = conv == 'd' || conv == 'i' || conv == 'u';
    bool isText = conv == 's';
    if (!isInt && !isText) {
      out += '%';  // not ours: copied as written, the rest follows as plain text
      ++i;
      continue;
    }
    std::string_view placeholder = pattern.substr(i, j + 1 - i);
    i = j + 1;
    if (next == args.end()) {
      out += placeholder;
      continue;
    }
    const TextArg& arg = *next++;
    if (isInt && arg.kind() == TextArg::Kind::kInt) {
      AppendInt(out, arg.int_value(), left, zero, width);
    } else if (isText && arg.kind() == TextArg::Kind::kText) {
      std::string_view t = arg.text();
      if (!left) Pad(out, t.size(), width, ' ');
      out += t;
      if (left) Pad(out, t.size(), width, ' ');
    } else {
      out += placeholder;
    }
  }
  return out;
}

std::wstring FormatTextW(std::string_view pattern, std::initializer_list<TextArg> args) {
  return Utf8ToWString(FormatText(pattern, args));
}

}  // namespace lb

std::wstring Utf8ToWString(const char* utf8) { return utf8 ? Utf8ToWString(std::string_view(utf8)) : std::wstring(); }

std::wstring Utf8ToWString(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == 0) break;
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
    } else if (b < 0xE0) {
      if (i + 2 > n) break;
      out += static_cast<wchar_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      i += 2;
    } else if (b < 0xF0) {
      if (i + 3 > n) break;
      out += static_cast<wchar_t>(((b & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                                  (static_cast<unsigned char>(s[i + 2]) & 0x3F));
      i += 3;
    } else {
      size_t len = b < 0xF8 ? 4 : b < 0xFC ? 5 : 6;
      if (i + len > n) break;
      out += L' ';
      i += len;
    }
  }
  return out;
}

std::string WStringToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      c = c > 0x10FFFF ? 0xFFFD : c;
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

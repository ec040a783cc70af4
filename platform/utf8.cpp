/*
 * Converts between UTF-8 and wide strings. Utf8CharToUcs2 and Utf8ToWString share DecodeOne, which
 * is lenient and turns any lead byte into one 16-bit unit; IsUtf8 is the strict check and stands
 * apart from it. WStringToUtf8 goes the other way through AppendUtf8, which encodes one code
 * point.
 */
#include "platform/utf8.h"

#include <cstddef>

namespace {

// Decodes the sequence at p, of which at most `avail` bytes belong to the
// text (a 0 byte ends it too). Sets `cut` when the sequence runs past the end.
int32_t DecodeOne(const uint8_t* p, size_t avail, uint16_t* out, bool* cut) {
  const uint8_t b = p[0];
  *cut = false;
  if (b < 0x80) {
    *out = b;
    return 1;
  }
  const int32_t len = b <= 0xDF ? 2 : b <= 0xEF ? 3 : b <= 0xF7 ? 4 : b <= 0xFB ? 5 : 6;
  for (int32_t i = 1; i < len; ++i) {
    // The position is tested before the byte is read, so nothing at or beyond avail is touched.
    if (static_cast<size_t>(i) >= avail || p[i] == 0) {
      *out = 0x0020;
      *cut = true;
      return i;
    }
  }
  if (len == 2) {
    // The cast drops what is shifted above eight bits. For C3 A9, lo is 0xC0 | 0x29 = 0xE9 and hi
    // is 0x30 & 0x0F = 0, which gives 0x00E9.
    const uint8_t lo = uint8_t((b << 6) | (p[1] & 0x3F));
    const uint8_t hi = uint8_t((b >> 2) & 0x0F);
    *out = uint16_t(hi << 8 | lo);
  } else if (len == 3) {
    *out = uint16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
  } else {
    *out = 0x0020;
  }
  return len;
}

}  // namespace

int32_t Utf8CharToUcs2(uint16_t* out, const char* utf8) {
  bool cut;
  // The length is not known here, so the terminating 0 alone ends the read.
  return DecodeOne(reinterpret_cast<const uint8_t*>(utf8), SIZE_MAX, out, &cut);
}

std::wstring Utf8ToWString(const char* utf8) { return utf8 ? Utf8ToWString(std::string_view(utf8)) : std::wstring(); }

std::wstring Utf8ToWString(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n && p[i] != 0;) {
    uint16_t unit;
    bool cut;
    i += static_cast<size_t>(DecodeOne(p + i, n - i, &unit, &cut));
    if (cut) break;
    out += static_cast<wchar_t>(unit);
  }
  return out;
}

std::string WStringToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    const uint32_t c = static_cast<uint32_t>(wc);
    if (c <= 0xFFFF) lb::AppendUtf8(out, c);
  }
  return out;
}

namespace lb {

void CutUtf8(std::string& text, size_t maxBytes) {
  // After this test text[maxBytes] exists: it is the first byte to go. Cutting 61 C3 A9 to 2 bytes
  // finds the continuation byte A9 there, backs up to C3 and leaves just 61.
  if (text.size() <= maxBytes) return;
  // Back up over continuation bytes to the lead of the character the cut
  // would split.
  size_t lead = maxBytes;
  while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
  text.resize(lead);
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c <= 0x7F) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence takes extra + 1 bytes from i on; testing that here keeps the loop below inside
    // the text.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Two-byte sequences need no overlong test, because leads C0 and C1 were refused above. E0 80
    // 80 passes the byte checks but decodes to 0, below 0x800, and is refused here.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace lb

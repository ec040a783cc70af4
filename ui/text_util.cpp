/*
 * Converts texts between wide strings, multibyte strings and numbers, and cuts texts to a given
 * width before they are put into a label. The two conversions at the top are free functions with
 * fixed length limits; the fitting methods are reached through one shared TextUtil. FitName
 * chooses a font size and then leaves the cutting to FitText, while FitWTextToBox works out the
 * usable width and leaves the cutting to FitWText. Widths come from FontImpl in the label's
 * current font, so a font change has to come before the fitting.
 */
#include "ui/text_util.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "ui/font.h"
#include "ui/label.h"

// ---------------------------------------------------------------------------
// Platform multibyte <-> wide

std::string WStringToString(const std::wstring& text) {
  std::string out;
  std::string piece;
  for (wchar_t wc : text) {
    if (wc == 0) break;
    piece.clear();
    lb::AppendUtf8(piece, uint32_t(wc));
    // The whole character is tested before it is added, so the cut never splits one: with 4094
    // bytes written, a three-byte character would make 4097, above the limit of 4095, and ends the
    // text.
    if (out.size() + piece.size() > kMultibyteBufferBytes - 1) break;
    out += piece;
  }
  return out;
}

std::wstring StringToWString(const std::string& text) {
  std::wstring out;
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n && p[i] != 0 && out.size() < kWideBufferChars - 1) {
    uint8_t b = p[i];
    uint32_t c;
    size_t len;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out.push_back(L'?'); ++i; continue; }
    // The length is checked first, so the loop below never reads beyond the text. Each further
    // byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else c = c << 6 | (p[i + k] & 0x3F);
    }
    if (!ok) {  // a broken sequence stands for one unknown character
      out.push_back(L'?');
      // Only the first byte is passed over and decoding resumes at the next one: in E4 41 the E4
      // gives '?' and the 41 is still read as 'A'.
      ++i;
      continue;
    }
    // Glyphs are 16-bit: a character beyond them shows as one space, the
    // same as the game's own UTF-8 reader gives it.
    out.push_back(c > 0xFFFF ? L' ' : wchar_t(c));
    i += len;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Strings

int32_t ReplaceAll(std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return 0;
  int32_t count = 0;
  size_t at = text.find(search, 0);
  while (at != std::string::npos) {
    text.replace(at, search.size(), replacement);
    ++count;
    // The search goes on behind the inserted text, so a replacement that contains the search
    // string cannot loop forever: "a" to "aa" turns "aa" into "aaaa" and answers 2.
    at = text.find(search, at + replacement.size());
  }
  return count;
}

// The digits are appended, most significant first, and out is not cleared: 305 adds 3, 0, 5.
void IntToDigits(int32_t n, std::vector<int32_t>& out) {
  char buf[16];
  snprintf(buf, sizeof buf, "%d", n);
  for (const char* p = buf; *p; ++p) {
    char one[2] = {*p, 0};
    out.push_back(atoi(one));
  }
}

std::string FormatString(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// ---------------------------------------------------------------------------
// TextUtil

TextUtil* TextUtil::GetInstance() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static TextUtil* instance = new TextUtil();
  return instance;
}

int32_t TextUtil::MeasureText(const MYUI::Label* label, const char* utf8) {
  if (!label || !utf8) return 0;
  return MYUI::FontImpl::GetInstance()->GetTextWidth(Utf8ToWString(utf8), label->TextFont,
                                                     label->BackTextDetail);
}

// Measures ever longer prefixes, each as a whole, until one is too wide. With maxWidth 100, a
// "..." of 12 and a text of 130, the prefix may take 88. When not even the first character fits,
// the label shows "..." alone and the answer is 0.
int32_t TextUtil::FitText(MYUI::Label* label, const char* utf8, int32_t maxWidth) {
  if (!label) return 0;
  if (!utf8) utf8 = "";
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  const size_t total = strlen(utf8);
  // A text cut short ends in "...", which must lie inside the width too.
  if (fonts->GetTextWidth(Utf8ToWString(utf8), label->TextFont, label->BackTextDetail) > maxWidth)
    maxWidth -= fonts->GetTextWidth(L"...", label->TextFont, label->BackTextDetail);
  size_t kept = 0;
  while (kept < total) {
    uint8_t b = uint8_t(utf8[kept]);
    size_t len = b < 0x80 ? 1 : (b >= 0xC0 && b <= 0xDF) ? 2 : (b >= 0xF0 && b <= 0xF7) ? 4 : 3;
    // Held to the end of the text, so a last character with bytes missing is not read past the
    // terminator.
    size_t next = kept + len < total ? kept + len : total;
    std::string prefix(utf8, next);
    int32_t w = fonts->GetTextWidth(Utf8ToWString(prefix.c_str()), label->TextFont,
                                    label->BackTextDetail);
    if (w > maxWidth) break;
    kept = next;
  }
  std::string shown(utf8, kept);
  if (kept < total) shown += "...";
  label->SetText(Utf8ToWString(shown.c_str()));
  // Keeps the uncut text with the label; FitName reads this field to learn whether anything was
  // cut.
  if (kept < total) label->FittedFrom = Utf8ToWString(utf8);
  return int32_t(kept);
}

int32_t TextUtil::FitName(MYUI::Label* label, const char* utf8, int32_t maxWidth) {
  if (!label) return 0;
  // A player reads a name whole before a bigger one cut: the type steps
  // down to the caption size first, from the layout's size every time.
  if (label->FitFontSize == 0) label->FitFontSize = label->TextFont.size;
  const int32_t before = label->TextFont.size;
  label->TextFont.size = label->FitFontSize;
  const std::wstring name = Utf8ToWString(utf8 ? utf8 : "");
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  while (label->TextFont.size > kSmallestNameSize &&
         fonts->GetTextWidth(name, label->TextFont, label->BackTextDetail) > maxWidth)
    --label->TextFont.size;
  if (label->TextFont.size != before) label->Invalidate();
  const int32_t kept = FitText(label, utf8, maxWidth);
  label->FittedFromOutside = !label->FittedFrom.empty();
  return kept;
}

// The "..." is not counted in maxWidth here, so a caller who wants it inside the width must take
// it off first, as FitWTextToBox does. "abc" answers 4 when it fits and 2 when cut after "ab"; an
// empty text answers 1.
int32_t TextUtil::FitWText(MYUI::Label* label, const std::wstring& text, int32_t maxWidth) {
  if (!label) return 0;
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  // A prefix is as wide as its characters' advances together: one pass
  // finds the longest that fits.
  const std::wstring_view all(text);
  size_t kept = 0;
  int32_t width = 0;
  while (kept < all.size()) {
    width += fonts->GetTextWidth(all.substr(kept, 1), label->TextFont, label->BackTextDetail);
    if (width > maxWidth) break;
    ++kept;
  }
  if (kept < all.size()) {
    static constexpr std::wstring_view kMore = L"...";
    const std::wstring_view shown(label->Text);
    if (shown.size() != kept + kMore.size() || shown.substr(0, kept) != all.substr(0, kept) ||
        shown.substr(kept) != kMore) {
      // Built in the member buffer, whose capacity is reused by later calls.
      fitted_.assign(all.substr(0, kept));
      fitted_.append(kMore);
      label->SetText(fitted_);
    }
    if (label->FittedFrom != text) label->FittedFrom = text;
    return int32_t(kept);
  }
  label->SetText(text);
  return int32_t(text.size()) + 1;
}

int32_t TextUtil::FitWTextToBox(MYUI::Label* label, const std::wstring& text) {
  if (!label) return 0;
  const int32_t box = label->CurrentSize.width;
  // An unlimited width makes FitWText keep the whole text.
  if (box < label->TextFont.size) return FitWText(label, text, INT32_MAX);
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  if (fonts->GetTextWidth(text, label->TextFont, label->BackTextDetail) <= box) return FitWText(label, text, box);
  // For a box of 100 and a "..." of 12 the characters get 88, so both together stay within 100.
  return FitWText(label, text, box - fonts->GetTextWidth(L"...", label->TextFont, label->BackTextDetail));
}

void TextUtil::SetLabelNumber(MYUI::Label* label, int32_t n) {
  if (!label) return;
  char buf[32];
  snprintf(buf, sizeof buf, "%d", n);
  label->SetText(Utf8ToWString(buf));
}

// Answers the largest whole-character count within limit: one ASCII letter and two three-byte
// characters with limit 6 count 1, then 4, and stop there because 7 is too many.
int32_t TextUtil::Utf8PrefixLength(const char* utf8, int32_t limit) {
  if (!utf8) return 0;
  int32_t count = 0;
  for (const char* p = utf8; *p && count < limit;) {
    uint8_t b = uint8_t(*p);
    int32_t step = b < 0x80 ? 1 : 3;
    if (count + step > limit) break;
    count += step;
    // The count is a byte position: step the same way, never past the 0.
    for (int32_t i = 0; i < step && *p; ++i) ++p;
  }
  return count;
}

std::string TextUtil::IntToString(int32_t n) {
  std::ostringstream s;
  s << n;
  return s.str();
}

std::wstring TextUtil::IntToWString(int32_t n) { return Utf8ToWString(IntToString(n).c_str()); }

// Only the low byte of each character is kept, which is enough for ASCII digits. As with atoi,
// reading stops at the first character that is no digit, so "12x" gives 12 and a text without a
// number gives 0.
int32_t TextUtil::WStringToInt(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(char(uint32_t(c) & 0xFF));
  return atoi(narrow.c_str());
}

int32_t TextUtil::StringToInt(const std::string& text) { return atoi(text.c_str()); }

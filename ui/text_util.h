// Text forms and small string helpers used across the whole game.
//
// Three text forms meet here: UTF-8 bytes (server, tables, XML), wide
// strings (everything shown in the UI; one 32-bit element per character)
// and "platform multibyte" strings (label text keys). On this system the
// platform multibyte form is UTF-8 too, so the locale conversions are UTF-8
// conversions bounded by the same buffer sizes the game was built around.
//
// The game's own UTF-8 reader (Utf8ToWString, Utf8CharToUcs2, and
// WStringToUtf8 back) lives in platform/utf8.h and knows the UCS-2 range
// only: a 4-, 5- or 6-byte sequence becomes one space. Texts from layout
// keys go through StringToWString, which decodes as the platform's
// multibyte conversion does, except that a character beyond 16 bits also
// becomes one space: glyphs are 16-bit, so both readers show the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "platform/xml_file.h"

namespace MYUI {
class Label;
}  // namespace MYUI

// The platform conversions, bounded as the game's static buffers were:
// at most 4095 bytes out of WStringToString (cut at a character boundary),
// at most 2047 characters out of StringToWString.
constexpr size_t kMultibyteBufferBytes = 4096;
constexpr size_t kWideBufferChars = 2048;
std::string WStringToString(const std::wstring& text);
std::wstring StringToWString(const std::string& text);

using lb::SplitString;
// An empty search string replaces nothing and answers 0.
int32_t ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
void IntToDigits(int32_t n, std::vector<int32_t>& out);
// At most 511 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The typed child-element readers live with the XML files in platform; the
// UI reads them under the same names.
using lb::FindXmlChild;
using lb::ReadXmlBool;
using lb::ReadXmlByte;
using lb::ReadXmlFloat;
using lb::ReadXmlInt;
using lb::ReadXmlIntField;
using lb::ReadXmlShort;
using lb::ReadXmlString;
using lb::ReadXmlUInt;
using lb::ReadXmlVector2;

// The label-related helpers, reached by screens through the singleton.
// Widths are measured in the label's font and its own text style.
class TextUtil {
 public:
  static TextUtil* GetInstance();

  int32_t MeasureText(const MYUI::Label* label, const char* utf8);
  // Cuts the text to maxWidth, ending in "..." (inside it) when something
  // was cut; answers the kept byte length.
  int32_t FitText(MYUI::Label* label, const char* utf8, int32_t maxWidth);
  // FitText for a name a player chose (the server sends it): its width is
  // fixed by the screen's design. A name too wide for it is set smaller,
  // down to the caption size (16), so it reads whole; only one too wide
  // even so is cut there.
  int32_t FitName(MYUI::Label* label, const char* utf8, int32_t maxWidth);
  static constexpr int32_t kSmallestNameSize = 16;
  // Answers the kept character count, or the length + 1 when all fits.
  // Allocates nothing when the label already shows the fitted text.
  int32_t FitWText(MYUI::Label* label, const std::wstring& text, int32_t maxWidth);
  // The same to the label's own width, the "..." included, so nothing
  // is left for the label to cut again. A box narrower than one character
  // places its text by a point and shows the text whole.
  int32_t FitWTextToBox(MYUI::Label* label, const std::wstring& text);
  void SetLabelNumber(MYUI::Label* label, int32_t n);

  // Every multibyte character counts three bytes.
  static int32_t Utf8PrefixLength(const char* utf8, int32_t limit);
  static std::string IntToString(int32_t n);
  static std::wstring IntToWString(int32_t n);
  static int32_t WStringToInt(const std::wstring& text);
  static int32_t StringToInt(const std::string& text);

 private:
  TextUtil() = default;
  std::wstring fitted_;  // the cut text being built; its room is kept
};

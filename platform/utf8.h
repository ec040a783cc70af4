// UTF-8 and the wide strings everything on screen is drawn from. The game's
// texts live in the 16-bit range, and every UTF-8 text shown (server, data
// tables, XML) goes through this one reader so the same bytes always show
// the same characters:
//
//   lead byte    bytes  character
//   0x00-0x7F    1      the byte
//   0x80-0xDF    2      high byte: bits 2-5 of the lead; low byte: the
//                       lead's two low bits, then the next byte's six low
//                       bits (for a real 110xxxxx lead this is the usual
//                       decoding; a stray continuation byte as lead keeps
//                       bit 5 in the high byte)
//   0xE0-0xEF    3      the usual three-byte decoding
//   0xF0-0xFF    4/5/6  one space (0xF0-0xF7: 4, 0xF8-0xFB: 5, else 6)
//
// Following bytes are not checked for the continuation pattern. A sequence
// cut short by a 0 byte never reads past it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decodes the sequence at `utf8` into `out` and answers its length in bytes.
// A sequence cut short by the terminating 0 answers only the bytes before
// the 0 and a space, so a caller walking the text stops at the 0.
int32_t Utf8CharToUcs2(uint16_t* out, const char* utf8);

// Decodes up to the first 0 byte or the end. A sequence cut short there ends
// the text without a character. nullptr gives "".
std::wstring Utf8ToWString(const char* utf8);
std::wstring Utf8ToWString(std::string_view utf8);

// Characters up to 0xFFFF as one to three bytes; larger ones are dropped, so
// the text reads back as it was shown.
std::string WStringToUtf8(std::wstring_view text);

namespace lb {
// One code point as UTF-8 over the whole range (four bytes above 0xFFFF);
// values above 0x10FFFF add nothing. For conversions that are not the game's
// text reader, such as the platform multibyte form.
void AppendUtf8(std::string& out, uint32_t c);
// Cuts `text` to at most `maxBytes` without splitting a character: a
// character the limit would cut goes whole.
void CutUtf8(std::string& text, size_t maxBytes);
// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);
}  // namespace lb

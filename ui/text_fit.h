// Texts fitted to the box they are drawn in.
#pragma once

#include <string>

#include "ui/font.h"
#include "ui/geometry.h"

namespace MYUI {

// The text as a box of that size shows it: whole when it fits, else cut
// and ended with "..." (on one line, or after the last line that fits),
// so a text longer than its box never runs over what lies beside it. A box
// narrower than one character places its text by a point and keeps it
// whole.
std::wstring FitTextToBox(const std::wstring& text, const FontDesc& font, const FontStyle& style, const Rect& box,
                          bool singleLine);
// The same without a copy of a text that fits: false when it fits as it
// stands, else true with the cut text in *out.
bool CutTextToBox(const std::wstring& text, const FontDesc& font, const FontStyle& style, const Rect& box,
                  bool singleLine, std::wstring* out);

}  // namespace MYUI

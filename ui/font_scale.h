// Screen pixels per design pixel for the letters (the phone size draws the
// 960 x 640 game in 480 x 320). Below 1 each letter is drawn from a glyph
// set at its size on the screen, stretched to its place in the design
// space: the type keeps its hinting and reads crisp instead of shrinking
// from a glyph set for a screen twice as large. Text is measured and laid
// out at its design size all the same. 1 (the default) outside 0.05..1.
#pragma once

namespace MYUI {

void SetFontScreenScale(float scale);
float FontScreenScale();

}  // namespace MYUI

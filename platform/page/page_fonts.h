// How wide a page's texts are. The layout runs on the page worker, away
// from the game's font singleton, so each worker asks the factory for its
// own measurer; the shell installs one over the game's font rasteriser
// (the same faces and advances the host then draws with). Without one, an
// estimate keeps layout running (tests of the layout alone, tools).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lb::page {

class PageFonts {
 public:
  virtual ~PageFonts() = default;
  // The width of one line of UTF-8 text at a pixel size.
  virtual int TextWidth(const std::string& utf8, int size, bool bold) = 0;
  // The height of a line at a pixel size.
  virtual int LineHeight(int size) = 0;
  // Draws one line of text (a page's picture, page_raster.h): `plot` gets
  // each covered pixel from the line's top left with its coverage (1 to
  // 255). False when this measurer draws no glyphs.
  using Plot = std::function<void(int x, int y, uint8_t coverage)>;
  virtual bool DrawText(const std::string& utf8, int size, bool bold, const Plot& plot) {
    (void)utf8, (void)size, (void)bold, (void)plot;
    return false;
  }
};

// Half the size for a narrow character, the size for a wide one, one pixel
// more each when bold; lines 1.2 times the size.
class EstimatedFonts : public PageFonts {
 public:
  int TextWidth(const std::string& utf8, int size, bool bold) override;
  int LineHeight(int size) override;
  // A block where each glyph would stand (its place, not its shape).
  bool DrawText(const std::string& utf8, int size, bool bold, const Plot& plot) override;
};

using FontsFactory = std::function<std::unique_ptr<PageFonts>()>;
// Main thread, before pages are opened; empty restores the estimate.
void SetFontsFactory(FontsFactory factory);
// Changes whenever the factory does (a worker then makes new fonts).
int FontsSerial();
// Called on a page worker; never null.
std::unique_ptr<PageFonts> MakeFonts();

// Whether a code point is drawn a whole size wide (CJK and its kin), where
// a line may also break between any two characters.
bool IsWide(uint32_t codepoint);

}  // namespace lb::page

// A texture page being drawn: RGBA pixels with the few shapes the game's
// plain art is made of, and PNG reading and writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spritepack {

// 0xRRGGBBAA, as the descriptions write colours.
using Rgba = uint32_t;

// The pixels a text inked: its box, empty until a pixel is added.
struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
  bool Empty() const { return right <= left || bottom <= top; }
  void Add(int x, int y) {
    if (Empty()) {
      left = x, top = y, right = x + 1, bottom = y + 1;
      return;
    }
    left = x < left ? x : left;
    top = y < top ? y : top;
    right = x + 1 > right ? x + 1 : right;
    bottom = y + 1 > bottom ? y + 1 : bottom;
  }
};

class PageImage {
 public:
  PageImage() = default;
  PageImage(int width, int height, Rgba fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // R, G, B, A rows
  Rgba At(int x, int y) const;

  // Shapes are clipped to the page; colours are written, not blended,
  // except text, which is blended by glyph coverage.
  void Fill(int x, int y, int w, int h, Rgba colour);
  void Border(int x, int y, int w, int h, int thickness, Rgba colour);
  void Disc(int cx, int cy, int radius, Rgba colour);
  // A soft light: `centre` at the middle turning to `edge` towards the rim,
  // its alpha fading to nothing at `radius`, so it reads as light and not
  // as a disc with rings. Written, not blended, like a disc.
  void Glow(int cx, int cy, int radius, Rgba centre, Rgba edge);
  // A rectangle with corners rounded by `radius`, filled with one colour or
  // a vertical gradient from `top` (first row) to `bottom` (last row).
  // Unlike the other shapes they blend over what the page holds, edge
  // pixels by their coverage.
  void RoundRect(int x, int y, int w, int h, int radius, Rgba colour);
  void Gradient(int x, int y, int w, int h, int radius, Rgba top, Rgba bottom);
  // The outline of a rounded rectangle, `thickness` pixels wide inside it.
  void RoundBorder(int x, int y, int w, int h, int radius, int thickness, Rgba colour);
  // Draws `utf8` with its baseline at y, pixel size `size`, in the first
  // font fontconfig gives for "DejaVu Sans"; with `centreOnX` the inked
  // letters are centred on x instead of starting there. False with `why` on
  // failure. `inked`, when given, grows by every pixel the letters cover.
  bool Text(int x, int y, int size, Rgba colour, const std::string& utf8, std::string* why,
            bool centreOnX = false, InkBox* inked = nullptr);

  bool WritePng(const std::string& path, std::string* why) const;
  // Baseline JPEG of the colour channels (alpha is dropped); `quality`
  // 1-100.
  bool WriteJpeg(const std::string& path, int quality, std::string* why) const;
  bool ReadPng(const std::string& path, std::string* why);
  // `src` blended over the page with its top-left corner at (x, y).
  void Blit(const PageImage& src, int x, int y);
  // Renders the SVG file at `path` with rsvg-convert, at its own size or,
  // when `w` and `h` are positive, scaled to that size. With `cover` the
  // picture keeps its own proportions: it is scaled to cover w x h and its
  // middle is kept (a drawing of another shape is cropped, never
  // squeezed). False with `why` naming the file when it does not parse.
  bool RenderSvg(const std::string& path, int w, int h, std::string* why, bool cover = false);

 private:
  void Put(int x, int y, Rgba colour);
  // `colour` at `coverage` (0-1) blended over the pixel.
  void Cover(int x, int y, Rgba colour, float coverage);
  // Coverage of each pixel of the box by a rounded rectangle, less the
  // coverage of an inner one when `inset` > 0; `colourOf(row)` gives the
  // colour of a row.
  template <class ColourOf>
  void Shape(int x, int y, int w, int h, int radius, int inset, ColourOf colourOf);
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace spritepack

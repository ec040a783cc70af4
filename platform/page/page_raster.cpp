/*
 * Draws the part of a laid-out page that starts at offsetY into an RGBA picture, in software.
 * RenderPage walks the paint list in order, shifts each box up by the offset and draws through a
 * Canvas, whose stack of clips bounds every write; typed field texts come last, on top of the
 * page. Glyphs come from the given PageFonts, and picture files are read and decoded during the
 * call.
 */
#include "platform/page/page_raster.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/page/page_pictures.h"
#include "platform/paths.h"

namespace lb::page {

namespace {

class Canvas {
 public:
  Canvas(int width, int height, uint32_t background) {
    img_.width = width;
    img_.height = height;
    img_.pixels.resize(static_cast<size_t>(width) * height * 4);
    clips_.push_back({0, 0, width, height});
    // The background is forced opaque, and later drawing leaves the alpha byte at 255, so the
    // finished picture has no see-through pixels.
    Fill({0, 0, width, height}, background | 0xFF000000u);
  }

  void PushClip(const Box& b) {
    const Box& c = clips_.back();
    const int x0 = std::max(c.x, b.x), y0 = std::max(c.y, b.y);
    const int x1 = std::min(c.Right(), b.Right()), y1 = std::min(c.Bottom(), b.Bottom());
    // Each clip is cut to the one below it, so testing the top one is enough. Boxes that do not
    // meet give a size of zero, which lets nothing through.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  }
  void PopClip() {
    // The first clip is the canvas itself and stays, since it keeps writes inside the pixel buffer
    // even if an unclip has no partner.
    if (clips_.size() > 1) clips_.pop_back();
  }

  // One pixel of colour `argb` at `alpha` (0-255) of its own opacity.
  void Blend(int x, int y, uint32_t argb, int coverage = 255) {
    if (!clips_.back().Contains(x, y)) return;
    // Coverage scales the colour's own opacity: alpha 128 at coverage 128 gives 64, so about a
    // quarter of the colour is mixed in.
    const int a = static_cast<int>(argb >> 24) * coverage / 255;
    if (a <= 0) return;
    uint8_t* p = &img_.pixels[(static_cast<size_t>(y) * img_.width + x) * 4];
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    p[0] = static_cast<uint8_t>((r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((b * a + p[2] * (255 - a)) / 255);
  }

  void Fill(const Box& b, uint32_t argb) {
    const Box& c = clips_.back();
    const int x0 = std::max(c.x, b.x), y0 = std::max(c.y, b.y);
    const int x1 = std::min(c.Right(), b.Right()), y1 = std::min(c.Bottom(), b.Bottom());
    if (x0 >= x1 || y0 >= y1) return;
    // A colour that is not fully opaque must mix with what is already there, so it goes pixel by
    // pixel.
    if ((argb >> 24) != 0xFF) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(x, y, argb);
      return;
    }
    // Opaque: one row made, then copied down.
    const uint8_t px[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                           255};
    uint8_t* first = &img_.pixels[(static_cast<size_t>(y0) * img_.width + x0) * 4];
    for (int x = 0; x < x1 - x0; ++x) std::memcpy(first + x * 4, px, 4);
    const size_t row = static_cast<size_t>(x1 - x0) * 4;
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(&img_.pixels[(static_cast<size_t>(y) * img_.width + x0) * 4], first, row);
  }

  void Picture(const Box& b, const picture::Rgba& pic) {
    if (b.width <= 0 || b.height <= 0 || pic.width <= 0 || pic.height <= 0) return;
    const Box& c = clips_.back();
    const int x0 = std::max(c.x, b.x), y0 = std::max(c.y, b.y);
    const int x1 = std::min(c.Right(), b.Right()), y1 = std::min(c.Bottom(), b.Bottom());
    for (int y = y0; y < y1; ++y) {
      // Takes the nearest source row without smoothing: a 100-row picture in a box 50 high shows
      // row 20 at y 10. Measuring from the box's top, not the clip's, keeps a partly hidden
      // picture in place, and 64 bits keep the product from overflowing.
      const int sy = static_cast<int>(static_cast<int64_t>(y - b.y) * pic.height / b.height);
      for (int x = x0; x < x1; ++x) {
        const int sx = static_cast<int>(static_cast<int64_t>(x - b.x) * pic.width / b.width);
        const uint8_t* s = &pic.pixels[(static_cast<size_t>(sy) * pic.width + sx) * 4];
        Blend(x, y, uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2]);
      }
    }
  }

  // Moves the pixels out, so the canvas must not be drawn on afterwards.
  picture::Rgba Take() { return std::move(img_); }

 private:
  picture::Rgba img_;
  std::vector<Box> clips_;
};

void Text(Canvas& canvas, PageFonts& fonts, const PaintItem& item, int dy) {
  const int x0 = item.box.x, y0 = item.box.y - dy;
  // The slant is a quarter of the distance to the row at `size`: at size 16 the top row moves 4
  // pixels right, row 16 stays, and rows well below it move left.
  const int size = item.fontSize;
  // A slanted face is drawn by moving the glyphs' upper rows right.
  auto slant = [&](int y) { return item.italic ? (size - y) / 4 : 0; };
  fonts.DrawText(item.text, size, item.bold, [&](int x, int y, uint8_t coverage) {
    canvas.Blend(x0 + x + slant(y), y0 + y, item.argb, coverage);
    // Bold text is drawn a second time one pixel to the right, on top of whatever the fonts do for
    // bold.
    if (item.bold) canvas.Blend(x0 + x + 1 + slant(y), y0 + y, item.argb, coverage);
  });
  const int width = item.box.width;
  if (item.underline) canvas.Fill({x0, y0 + size + 1, width, 1}, item.argb);
  // At size 20 the line lies 12 pixels down and is 1 thick; from size 24 it is 2 thick.
  if (item.strike) canvas.Fill({x0, y0 + size * 3 / 5, width, std::max(1, size / 12)}, item.argb);
}

}  // namespace

picture::Rgba RenderPage(const PageLayout& layout, double offsetY, int width, int height, PageFonts& fonts,
                         const std::map<int, std::string>& fieldTexts, uint32_t background) {
  Canvas canvas(std::max(1, width), std::max(1, height), background);
  const int dy = static_cast<int>(offsetY);
  auto shifted = [&](const Box& b) { return Box{b.x, b.y - dy, b.width, b.height}; };
  // Kept for this call only, by file path. A file that failed to decode is remembered as empty, so
  // a picture used many times is tried once.
  std::map<std::string, std::optional<picture::Rgba>> pictures;
  for (const PaintItem& item : layout.items) {
    switch (item.kind) {
      // Clips are followed even when they lie out of view, because skipping one would leave its
      // kUnclip to pop another's.
      case PaintItem::kClip: canvas.PushClip(shifted(item.box)); break;
      case PaintItem::kUnclip: canvas.PopClip(); break;
      case PaintItem::kFill:
        if (item.box.Meets(dy, dy + height)) canvas.Fill(shifted(item.box), item.argb);
        break;
      case PaintItem::kText:
        if (item.box.Meets(dy, dy + height)) Text(canvas, fonts, item, dy);
        break;
      case PaintItem::kPicture: {
        if (!item.box.Meets(dy, dy + height)) break;
        auto it = pictures.find(item.text);
        if (it == pictures.end()) {
          std::optional<picture::Rgba> pic;
          std::vector<uint8_t> bytes;
          if (ReadWholeFile(item.text, &bytes, 32u << 20)) pic = picture::Decode(bytes.data(), bytes.size(), kMaxPicturePixels);
          it = pictures.emplace(item.text, std::move(pic)).first;
        }
        if (it->second) canvas.Picture(shifted(item.box), *it->second);
        break;
      }
    }
  }
  // What was typed into the fields, as the page area shows it.
  for (const auto& [index, text] : fieldTexts) {
    // The indexes come from the caller, so one that this layout's fields do not have is passed
    // over.
    if (index < 0 || index >= static_cast<int>(layout.fields.size())) continue;
    const PageField& f = layout.fields[static_cast<size_t>(index)];
    if (f.kind == PageField::kSubmit || !f.box.Meets(dy, dy + height)) continue;
    PaintItem item;
    item.kind = PaintItem::kText;
    // The text size follows the field's height: 24 gives 12, while 20 is held up to 10 and 40 down
    // to 18.
    item.fontSize = std::clamp(f.box.height - 12, 10, 18);
    // Set in 6 pixels from the sides and centred by line height: a 20-pixel line in a field 30
    // high starts 5 below its top.
    item.box = {f.box.x + 6, f.box.y + (f.box.height - fonts.LineHeight(item.fontSize)) / 2, f.box.width - 12,
                fonts.LineHeight(item.fontSize)};
    item.argb = 0xFF202020;
    item.text = text;
    // Text wider than its field is cut at the field's edge instead of running over the page beside
    // it.
    canvas.PushClip(shifted(f.box));
    Text(canvas, fonts, item, dy);
    canvas.PopClip();
  }
  return canvas.Take();
}

}  // namespace lb::page

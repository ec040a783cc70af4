/*
 * Works out how a picture is scaled, zoomed and cut for a square frame, and decodes, scales and
 * copies the pixels to match. ZoomFor gives the first zoom and offsets, CropRect turns a scroll
 * position back into a rectangle on the picture, and CutOut takes the pixels of such a rectangle.
 * The functions share no state. A text helper beside them shortens UTF-8 to a width budget.
 */
#include "sdk/social1/head_image_img.h"

#include <algorithm>
#include <cmath>
#include <vector>


using lb::picture::Rgba;

std::optional<Rgba> Img::PictureOf(const std::vector<uint8_t>& bytes) {
  std::optional<Rgba> picture = lb::picture::Decode(bytes.data(), bytes.size(), kMaxDecodedPixels);
  if (!picture || picture->width <= 0 || picture->height <= 0) return std::nullopt;
  return picture;
}

ImgRect Img::ReducedSize(double width, double height) {
  // The limit is on area, not on a side: 3000 x 1000 stays as it is, while 4096 x 2048 becomes
  // 2048 x 1024. An area above 2048 x 2048 implies a longer side above 2048, so this never
  // enlarges.
  if (!(width * height > static_cast<double>(kReduceAbovePixels))) return {0, 0, width, height};
  if (width >= height) return {0, 0, kReducedLongSide, height * kReducedLongSide / width};
  return {0, 0, width * kReducedLongSide / height, kReducedLongSide};
}

Rgba Img::Reduce(const Rgba& picture) {
  const ImgRect size = ReducedSize(picture.width, picture.height);
  if (size.width == picture.width && size.height == picture.height) return picture;
  return imageWithImage(picture, static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
}

ImgRect Img::ajustDisplaySize(double width, double height) {
  if (width <= 0 || height <= 0) return {};
  if (width > height) return {0, 0, width * kShortSide / height, kShortSide};
  return {0, 0, kShortSide, height * kShortSide / width};
}

ImgZoom Img::ZoomFor(double width, double height, double topBand) {
  ImgZoom z;
  const ImgRect display = ajustDisplaySize(width, height);
  if (display.width <= 0) return z;
  z.displayWidth = display.width;
  z.displayHeight = display.height;
  z.minimum = display.width / width;
  // The maximum stays above the minimum: 1280 x 960 gives 1/3 and 1, while 400 x 400 gives 0.8 and
  // 1.6.
  z.maximum = z.minimum > 0.5 ? 2 * z.minimum : 1;
  z.offsetX = (display.width - kShortSide) / 2;
  // The band is taken off here and added back in CropRect; the two have to change together.
  z.offsetY = (display.height - kShortSide) / 2 - topBand;
  return z;
}

ImgRect Img::CropRect(double zoom, double offsetX, double offsetY, double topBand) {
  if (!(zoom > 0)) return {};
  const double side = kCutSide / zoom;
  // The 1 steps over the frame's line. Zoom 0.5, offsets 160 and 0 and no band give x 322, y 2 and
  // a side of 636.
  return {(offsetX + 1) / zoom, (offsetY + topBand + 1) / zoom, side, side};
}

ImgRect Img::CentreCut(int width, int height) {
  const double side = std::floor(std::min(width, height) / 2.0);
  return {width / 4.0, height / 4.0, side, side};
}

std::optional<Rgba> Img::getSubImage(const Rgba& picture, const ImgRect& rect) {
  // The row copy below trusts width and height, so the buffer must hold exactly four bytes a
  // pixel.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
    return std::nullopt;
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
    return std::nullopt;
  // Edges widen outwards: x 10.4 with width 5 covers columns 10 up to 16, six in all.
  const double x0 = std::max(0.0, std::floor(rect.x)), y0 = std::max(0.0, std::floor(rect.y));
  const double x1 = std::min<double>(picture.width, std::ceil(rect.x + rect.width));
  const double y1 = std::min<double>(picture.height, std::ceil(rect.y + rect.height));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  Rgba out;
  out.width = static_cast<int>(x1 - x0);
  out.height = static_cast<int>(y1 - y0);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  const size_t rowBytes = static_cast<size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    const size_t from = ((static_cast<size_t>(y0) + y) * picture.width + static_cast<size_t>(x0)) * 4;
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                out.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  }
  return out;
}

Rgba Img::imageWithImage(const Rgba& picture, int width, int height) {
  return lb::picture::ScaleTo(picture, width, height);
}

std::optional<Rgba> Img::CutOut(const Rgba& picture, const ImgRect& rect) {
  std::optional<Rgba> cut = getSubImage(picture, rect);
  // The width asked for decides, not what is left after clipping to the picture.
  if (cut && rect.width > kRedrawSide) {
    const int side = static_cast<int>(kRedrawSide);
    return imageWithImage(*cut, side, side);
  }
  return cut;
}

std::string Img::stringByRWOSDKTruncateWithDotAtLimit(int limit, const std::string& text) {
  // Code points with the byte length of each, so that the kept part is
  // the original bytes.
  std::vector<std::pair<uint32_t, size_t>> chars;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence broken off at the end of the text is shortened, so the loop below does not read
    // past it.
    n = std::min(n, text.size() - i);
    uint32_t cp = n == 1 ? c : (c & (0x7F >> n));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    chars.emplace_back(cp, n);
    i += n;
  }
  int used = 0;
  size_t bytes = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    used += chars[i].first <= 0xFF ? 1 : 2;
    if (used > limit) {
      // With limit 4, "abcde" overflows at "e"; "d" goes too, and "abc…" remains. When the very
      // first character does not fit, only the dots are returned.
      const size_t keep = i == 0 ? 0 : bytes - chars[i - 1].second;
      return text.substr(0, keep) + "\xE2\x80\xA6";
    }
    bytes += chars[i].second;
  }
  return text;
}

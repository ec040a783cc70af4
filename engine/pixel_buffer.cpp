/*
 * Lays out pixel storage for images with mip levels and layers, and maps the engine's format codes
 * to GL constants. Reset checks the dimensions, records the size and offset of each level and
 * allocates one zeroed block for all layers; LayoutBytes does the size arithmetic and can be asked
 * beforehand. The PixelBuffer outside the namespace is a separate, simpler type with one level and
 * an owned or borrowed data pointer.
 */
#include "engine/pixel_buffer.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>

#include "platform/picture_codec.h"

namespace ZRGL {

// A fetched picture the codec lets through must fit a texture.
static_assert(kMaxImageSide == lb::picture::kMaxSide && kMaxImageBytes == lb::picture::kMaxBytes);

ZRGL_DEFINE_CLASS(ColorPalette, "ColorPalette", ObjectRef);
ZRGL_DEFINE_CLASS(PixelBuffer, "PixelBuffer", ObjectRef);

int BytesPerPixelOf(int format) {
  switch (format) {
    case kFormatRGB565:
    case kFormatRGBA4444:
    case kFormatRGBA5551: return 2;
    case kFormatRGB888: return 3;
    case kFormatRGBA8888: return 4;
    // Formats not listed, the depth and stencil ones among them, count as 0 bytes, so LayoutBytes
    // gives 0 for them and Reset allocates no pixels.
    default: return 0;
  }
}

unsigned GLFormatOf(int format) {
  switch (format) {
    case kFormatRGB565:
    case kFormatRGB888: return GL_RGB;
    case kFormatRGBA4444:
    case kFormatRGBA5551:
    case kFormatRGBA8888: return GL_RGBA;
    case kFormatDepth16: return GL_DEPTH_COMPONENT16_OES;
    case kFormatDepth24: return GL_DEPTH_COMPONENT24_OES;
    case kFormatStencil8: return GL_STENCIL_INDEX8_OES;
    default: return 0;
  }
}

// OpenGL ES 1.1 wants the internal format of a texture upload to equal its pixel format, so both
// come from one table.
unsigned GLInternalFormatOf(int format) { return GLFormatOf(format); }

unsigned GLTypeOf(int format) {
  switch (format) {
    case kFormatRGB565: return GL_UNSIGNED_SHORT_5_6_5;
    case kFormatRGBA4444: return GL_UNSIGNED_SHORT_4_4_4_4;
    case kFormatRGBA5551: return GL_UNSIGNED_SHORT_5_5_5_1;
    case kFormatRGB888:
    case kFormatRGBA8888: return GL_UNSIGNED_BYTE;
    default: return 0;
  }
}

int FullMipCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  int bits = 0;
  // The bit length of the longer side is the number of halvings down to 1, counting the full size:
  // 256 x 64 needs 9 levels.
  for (unsigned n = static_cast<unsigned>(std::max(width, height)); n; n >>= 1) ++bits;
  return bits;
}

ColorPalette::ColorPalette(int k, int count, const uint32_t* colours) : kind(k) {
  if (count <= 0) return;
  if (colours)
    entries.assign(colours, colours + count);
  else
    entries.assign(static_cast<size_t>(count), 0u);
}

// The size of one layer, where a levelCount of 0 asks for the full chain. A 4 x 2 RGBA8888 picture
// has three levels of 32, 8 and 4 bytes, 44 in all. Refused dimensions or level counts also give
// 0.
size_t PixelBuffer::LayoutBytes(int width, int height, int format, int levelCount) {
  if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  if (levelCount == 0) levelCount = FullMipCount(width, height);
  if (levelCount < 0 || levelCount > kMaxMipLevels) return 0;
  const size_t bpp = static_cast<size_t>(BytesPerPixelOf(format));
  size_t total = 0;
  for (int i = 0; i < levelCount; ++i)
    total += bpp * static_cast<size_t>(std::max(width >> i, 1)) * static_cast<size_t>(std::max(height >> i, 1));
  return total;
}

PixelBuffer::PixelBuffer(int width, int height, int fmt, int levels, int layers) {
  Reset(width, height, fmt, levels, layers);
}

PixelBuffer::~PixelBuffer() { ZRGL::Release(palette); }

// The old contents are dropped before anything is checked, so a refused call leaves an empty,
// invalid buffer and not the previous picture.
bool PixelBuffer::Reset(int width, int height, int fmt, int levels, int layers) {
  data.clear();
  levelWidths.clear();
  levelHeights.clear();
  offsets.assign(1, 0);
  ZRGL::Release(palette);
  // Nulled so that neither the destructor nor another Reset releases the palette twice.
  palette = nullptr;
  format = fmt;
  bytesPerPixel = BytesPerPixelOf(fmt);
  levelCount = 0;
  layerCount = 0;
  valid_ = false;
  if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  if (layers < 1 || layers > 6) return false;
  if (levels == 0) levels = FullMipCount(width, height);
  if (levels < 0 || levels > kMaxMipLevels) return false;
  const size_t layer = LayoutBytes(width, height, fmt, levels);
  // The byte limit covers all layers together, not each one.
  if (layer * static_cast<size_t>(layers) > kMaxImageBytes) return false;

  levelCount = levels;
  layerCount = layers;
  // Compressed formats have no per-pixel size here, so their levels are recorded with zero width
  // and height and their offsets stay 0.
  const bool sized = !(fmt >= kFormatCompressedFirst && fmt <= kFormatCompressedLast);
  for (int i = 0; i < levels; ++i) {
    int w = sized ? std::max(width >> i, 1) : 0;
    int h = sized ? std::max(height >> i, 1) : 0;
    levelWidths.push_back(w);
    levelHeights.push_back(h);
    // offsets gets one more entry than there are levels, the last being the layer's size: 0, 32,
    // 40, 44 for the 4 x 2 example. The offsets describe a single layer.
    offsets.push_back(offsets.back() + static_cast<size_t>(bytesPerPixel) * w * h);
  }
  data.resize(layer * static_cast<size_t>(layers));
  valid_ = true;
  return true;
}

// Zeroes the part of level 0 that a smaller picture leaves unused. With 5 x 6 used of an 8 x 8
// RGBA8888 level, each of the first 6 rows loses its last 12 of 32 bytes, then the 2 rows below,
// 64 bytes, are cleared whole.
void PixelBuffer::ClearMargins(int usedWidth, int usedHeight) {
  if (levelCount < 1 || bytesPerPixel <= 0) return;
  const int w = levelWidths[0], h = levelHeights[0];
  usedWidth = std::clamp(usedWidth, 0, w);
  usedHeight = std::clamp(usedHeight, 0, h);
  const size_t rowBytes = static_cast<size_t>(w) * bytesPerPixel;
  const size_t used = static_cast<size_t>(usedWidth) * bytesPerPixel;
  uint8_t* px = LevelData(0);
  if (used < rowBytes)
    for (int r = 0; r < usedHeight; ++r) std::memset(px + r * rowBytes + used, 0, rowBytes - used);
  std::memset(px + static_cast<size_t>(usedHeight) * rowBytes, 0, static_cast<size_t>(h - usedHeight) * rowBytes);
}

}  // namespace ZRGL

void PixelBuffer::Init(int format, int width, int height) {
  static const int kBits[] = {16, 16, 16, 24, 32, 8, 16};
  format_ = format;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  // The format is an index into the table, and one outside 0 to 6 gives 0 bits. Rows are packed
  // without padding, so 10 pixels of 24 bits take 30 bytes.
  bitsPerPixel_ = format >= 0 && format <= 6 ? kBits[format] : 0;
  bytesPerPixel_ = bitsPerPixel_ / 8;
  rowBytes_ = width_ * bytesPerPixel_;
  // A data pointer that is already set is kept whatever its size, so new dimensions that need new
  // storage call for FreeData first.
  if (!data_ && GetSize() > 0) {
    data_ = new uint8_t[GetSize()]();
    owned_ = true;
  }
}

void PixelBuffer::FreeData() {
  // Only storage allocated by Init is deleted; a borrowed pointer is just forgotten. Clearing both
  // fields makes a second call harmless and lets the next Init allocate again.
  if (owned_) delete[] data_;
  data_ = nullptr;
  owned_ = false;
}

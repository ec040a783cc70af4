// Pixel formats, decoded images with their mip levels and layers, colour
// tables of 8-bit images, and the light buffer behind the render target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "platform/uninit_allocator.h"

namespace ZRGL {

enum PixelFormat : int {
  kFormatIndex8 = 1,
  kFormatRGB565 = 3,
  kFormatRGBA4444 = 4,
  kFormatRGBA5551 = 5,
  kFormatRGB888 = 6,
  kFormatRGBA8888 = 7,
  kFormatDepth16 = 8,
  kFormatDepth24 = 9,
  kFormatStencil8 = 13,
  kFormatCompressedFirst = 14,
  kFormatCompressedLast = 16,
};

// Bytes per pixel of the formats 3..7, else 0.
int BytesPerPixelOf(int format);
// The GL columns of a format; 0 where a format has none.
unsigned GLInternalFormatOf(int format);
unsigned GLFormatOf(int format);
unsigned GLTypeOf(int format);

// The full mip chain of a size: floor(log2(max side)) + 1, 0 with a zero
// side.
int FullMipCount(int width, int height);

// Largest side and largest pixel block a decoded image may have; headers
// asking for more are refused before anything is allocated.
constexpr int kMaxImageSide = 16384;
constexpr size_t kMaxImageBytes = size_t{256} << 20;
constexpr int kMaxMipLevels = 16;

// Decode buffers grow without zero-filling: a decoder writes every pixel
// of its buffer, so filling it first only costs time at start-up.
template <typename T>
using UninitAllocator = lb::UninitAllocator<T>;

class ColorPalette : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  ColorPalette(int kind, int count, const uint32_t* colours);

  int32_t kind;
  std::vector<uint32_t> entries;  // bytes R, G, B, A in memory order
};

class PixelBuffer : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  // A level count of 0 asks for the full chain.
  PixelBuffer(int width, int height, int format, int levelCount, int layerCount);
  ~PixelBuffer() override;

  // Lays the buffer out anew without filling it: the caller writes every
  // byte (ClearMargins for what a padded decode leaves). False (leaving an
  // empty buffer) for a negative size, a side above kMaxImageSide or more
  // than kMaxImageBytes in all.
  bool Reset(int width, int height, int format, int levelCount, int layerCount);
  // Zeroes level 0 of layer 0 outside its top-left usedWidth x usedHeight
  // pixels: the padding around a picture decoded into a larger texture.
  void ClearMargins(int usedWidth, int usedHeight);
  bool IsValid() const { return valid_; }

  int Width() const { return levelWidths.empty() ? 0 : levelWidths[0]; }
  int Height() const { return levelHeights.empty() ? 0 : levelHeights[0]; }
  size_t LayerSize() const { return offsets.empty() ? 0 : offsets.back(); }
  size_t LevelSize(int level) const { return offsets[level + 1] - offsets[level]; }
  uint8_t* LevelData(int level, int layer = 0) { return data.data() + layer * LayerSize() + offsets[level]; }
  const uint8_t* LevelData(int level, int layer = 0) const {
    return data.data() + layer * LayerSize() + offsets[level];
  }
  // Bytes one layer of this layout would need, or 0 when the layout is
  // refused (see Reset); readers compare it with what the file holds.
  static size_t LayoutBytes(int width, int height, int format, int levelCount);

  int32_t format = 0;
  int32_t bytesPerPixel = 0;
  int32_t levelCount = 0;
  int32_t layerCount = 0;
  std::vector<uint8_t, UninitAllocator<uint8_t>> data;
  std::vector<int32_t> levelWidths;
  std::vector<int32_t> levelHeights;
  std::vector<size_t> offsets;  // levelCount + 1 entries
  ColorPalette* palette = nullptr;  // owned

 private:
  bool valid_ = false;
};

}  // namespace ZRGL

// The off-screen render target's plain pixel block (formats 0..6).
class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer() { FreeData(); }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // Derives the sizes; allocates zeroed pixels unless data was set.
  void Init(int format, int width, int height);
  void FreeData();
  uint8_t* GetData() { return data_; }
  size_t GetSize() const { return static_cast<size_t>(rowBytes_) * height_; }
  int GetFormat() const { return format_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  int RowBytes() const { return rowBytes_; }
  // Uses caller memory instead of allocating (not freed here).
  void SetData(uint8_t* data) {
    FreeData();
    data_ = data;
  }

 private:
  uint8_t* data_ = nullptr;
  bool owned_ = false;
  int width_ = 0, height_ = 0, format_ = 0;
  int bitsPerPixel_ = 0, bytesPerPixel_ = 0, rowBytes_ = 0;
};

// Small image files built in memory for the image reader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imgfix {

using Bytes = std::string;

void Put32(Bytes& b, size_t at, uint32_t v);
void Put16(Bytes& b, size_t at, uint16_t v);

// Pixels are given top row first as RGB(A) bytes (8-bit: indexes with a
// palette of RGB triples).
Bytes Bmp(int bpp, int width, int height, bool topDown, const std::vector<uint8_t>& pixels,
          const std::vector<uint8_t>& paletteRgb = {});
// `levels` concatenated as stored; caps2 0x200|0xFC00 for a cube.
Bytes Dds(int width, int height, int bpp, uint32_t mipCount, uint32_t caps, uint32_t caps2, const Bytes& data,
          uint32_t pfFlags = 0x40 | 0x1);
// Legacy header; `data` as stored (bottom row first per level).
Bytes Pvr(int width, int height, uint32_t mipCount, uint32_t pixelType, const Bytes& data);
// colourType as libpng's; palette entries RGB, trns alpha per entry.
Bytes Png(int width, int height, int colourType, const std::vector<uint8_t>& pixels,
          const std::vector<uint8_t>& paletteRgb = {}, const std::vector<uint8_t>& trns = {}, int depth = 8);
Bytes Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95);

}  // namespace imgfix

// Pictures handed between applications (PNG or JPEG bytes): decoded to
// RGBA pixels, or redrawn at a fraction of their size as PNG (the
// thumbnail the NR app shows of a shared picture). JPEG encoding is
// platform/jpeg_writer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/uninit_allocator.h"

namespace lb::picture {

// Pictures larger than this (in pixels) are not decoded.
constexpr uint64_t kMaxPixels = 8192ull * 8192ull;
// A photo handed on (a shared picture, a head picture): at most what the
// platforms take, 3264 x 2448 (their head pictures' limit). Decoded whole,
// 32 MB.
constexpr uint64_t kMaxPhotoPixels = 3264ull * 2448ull;
// A thumbnail (a few tens of kilobytes): a small picture, 16 MB decoded.
constexpr uint64_t kMaxThumbnailPixels = 2048ull * 2048ull;

// The picture at `scale` (0 < scale <= 1) of its width and height, at
// least one pixel each way, as PNG bytes; none for bytes that are not a
// whole PNG or JPEG picture, or one over `maxPixels` (checked on the
// header, before anything is decoded).
std::optional<std::vector<uint8_t>> ScaledPng(const uint8_t* data, size_t size, double scale, uint64_t maxPixels);

// The RGBA pixels of PNG or JPEG bytes (tests, and ScaledPng itself). The
// pixels are not filled when they are made: whoever sizes them writes every
// byte (the decoders, the scaler), or fills them with `assign`.
using Pixels = std::vector<uint8_t, UninitAllocator<uint8_t>>;
struct Rgba {
  int width = 0;
  int height = 0;
  Pixels pixels;
};
// `maxPixels` lowers the limit for callers that hold pictures in memory.
std::optional<Rgba> Decode(const uint8_t* data, size_t size, uint64_t maxPixels = kMaxPixels);

// The picture redrawn at `width` x `height` (at least one pixel each way):
// each target pixel averages the source pixels its square covers.
Rgba ScaleTo(const Rgba& in, int width, int height);

// RGBA pixels as PNG bytes; none for a picture whose pixels do not match
// its size.
std::optional<std::vector<uint8_t>> EncodePng(const Rgba& picture);

}  // namespace lb::picture

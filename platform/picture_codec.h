// The game's one picture codec (PNG or JPEG bytes, told apart by their
// first bytes). Three kinds of callers use it:
// - pictures handed between applications (`lb::picture`): decoded to RGBA
//   under a cap the use sets, or redrawn at a fraction of their size as PNG
//   (the thumbnail the NR app shows of a shared picture);
// - pictures fetched over HTTP for the game's own controls (head pictures,
//   covers, item icons: `DecodePicture`), held to the largest texture the
//   engine takes, scaled to fill a control and cached as PNG;
// - pictures of the page windows (`DecodeFitted`), read at the size they
//   are shown and given up at once when the process ends.
// Every size is checked on the header before anything is allocated; a
// picture that does not decode, or is too large, gives nothing and one log
// line. JPEG encoding is platform/jpeg_writer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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
// The longest side of a picture for the game's controls: the engine's
// largest texture (engine/pixel_buffer.h holds its own limits to these).
constexpr int kMaxSide = 16384;
constexpr size_t kMaxBytes = size_t{256} << 20;

// Whether the bytes begin with the PNG signature (the codec tells PNG
// from JPEG by it).
bool IsPng(const uint8_t* data, size_t size);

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

// A picture fitted into `fitWidth` x `fitHeight` (never enlarged, its
// aspect kept), with its own size as its header gives it. A JPEG is
// decoded at the smallest of the decoder's reduced scales that still holds
// the fit, so a large photo costs a fraction of a whole decode. `stop`,
// when given, is asked between rows: once it answers true the decode gives
// nothing, and logs nothing.
struct Fitted {
  Rgba picture;
  int sourceWidth = 0, sourceHeight = 0;
};
std::optional<Fitted> DecodeFitted(const uint8_t* data, size_t size, int fitWidth, int fitHeight, uint64_t maxPixels,
                                   bool (*stop)() = nullptr);

// The picture redrawn at `width` x `height` (at least one pixel each way),
// stretched: each target pixel averages the source pixels its square
// covers. (ScalePicture below fills a control instead.)
Rgba ScaleTo(const Rgba& in, int width, int height);

// RGBA pixels as PNG bytes; none for a picture whose pixels do not match
// its size.
std::optional<std::vector<uint8_t>> EncodePng(const Rgba& picture);

}  // namespace lb::picture

// A picture for the game's controls, with what its texture may drop.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  // Bits per colour component of the source: a palette picture counts by
  // its index depth, since its colours cannot be richer than that.
  int bitsPerComponent = 8;
  bool hasAlpha = false;
  // width * height * 4, top row first; made without being filled, as the
  // decoders and the scaler write every byte.
  std::vector<uint8_t, lb::UninitAllocator<uint8_t>> rgba;
};

// Within kMaxSide and kMaxBytes; `what` names the picture in the log line.
// A damaged JPEG (a cut download ends on a made-up end marker) is refused
// here, where the lenient `lb::picture::Decode` shows what it has.
bool DecodePicture(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what);
// The picture drawn at exactly width x height (bilinear), keeping its
// aspect: its middle part of the target's shape fills the target.
DecodedPicture ScalePicture(const DecodedPicture& in, int width, int height);
// Writes an 8-bit RGBA PNG through a temporary file renamed into place;
// false (with a log line) when it cannot be written.
bool WritePicturePng(const DecodedPicture& picture, const std::string& path);

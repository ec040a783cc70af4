// Pictures fetched over HTTP (head pictures, covers, item icons), decoded
// from memory by their first bytes (PNG or JPEG) into RGBA at their own
// size, scaled, and encoded again as PNG for the caches folder.
//
// Every size is checked against the engine's picture limits before
// anything is allocated; a picture that does not decode, or is too large,
// gives false with one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pixel_buffer.h"

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // Bits per colour component of the source: a palette picture counts by
  // its index depth, since its colours cannot be richer than that.
  int bitsPerComponent = 8;
  bool hasAlpha = false;
  // width * height * 4, top row first; made without being filled, as the
  // decoders and the scaler write every byte.
  std::vector<uint8_t, ZRGL::UninitAllocator<uint8_t>> rgba;
};

bool DecodePicture(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what);
// The picture drawn at exactly width x height (bilinear), keeping its
// aspect: its middle part of the target's shape fills the target.
DecodedPicture ScalePicture(const DecodedPicture& in, int width, int height);
// Writes an 8-bit RGBA PNG through a temporary file renamed into place;
// false (with a log line) when it cannot be written.
bool WritePicturePng(const DecodedPicture& picture, const std::string& path);

// The launch picture stored as it is drawn: a 16-byte head (the 8 bytes of
// kRawPictureMagic, then width and height as little-endian 32-bit numbers)
// and the RGBA pixels, top row first. Mapped from the file and handed to
// the driver as they are, they cost the first frame no decoding and no
// buffer of their own. tools/rawpicture writes them from the PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lb {

inline constexpr char kRawPictureMagic[8] = {'L', 'B', 'R', 'G', 'B', 'A', '1', '\n'};
inline constexpr size_t kRawPictureHead = 16;
// Sides above this are refused, as a damaged head would ask for.
inline constexpr uint32_t kRawPictureMaxSide = 8192;

// Clears the surface and draws the raw picture at `path` unscaled in its
// centre; false with a log line when the file is missing, or its head or
// its size is wrong (nothing is drawn then).
bool DrawRawCentred(const std::string& path);

}  // namespace lb

// JPEG encoding of RGBA pixels (alpha dropped), for pictures the game hands
// on: the shared screenshot and authored previews.
#pragma once

#include <cstdint>
#include <vector>

namespace lb {

// Quality 1 to 100. False (with a log line) for an empty or odd-sized
// picture or when the encoder fails.
bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>* out);

}  // namespace lb

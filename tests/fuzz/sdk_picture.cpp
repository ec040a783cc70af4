// Feeds arbitrary bytes to the game SDK's thumbnail maker (PNG or JPEG in,
// a fifth of the size out): it must refuse or scale, never read past the
// data or decode what a header claims beyond its pixel bound.
#include <cstddef>
#include <cstdint>

#include "platform/log.h"
#include "platform/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  lb::picture::ScaledPng(data, size, 0.2);
  return 0;
}

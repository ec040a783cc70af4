// Feeds arbitrary bytes to the game SDK's thumbnail maker (PNG or JPEG in,
// a fifth of the size out), with the SDK's own bound on the picture: it
// must refuse or scale, never read past the data or decode what a header
// claims beyond that bound.
#include <cstddef>
#include <cstdint>

#include "platform/log.h"
#include "platform/picture_codec.h"
#include "sdk/game/nr_interface.h"

// scripts/fuzz holds every target but the answer handlers to 256 MB. The
// largest picture the bound lets through is decoded whole, then scaled and
// encoded; with the sanitizers' share that must stay well inside it.
constexpr uint64_t kFuzzMemoryLimit = uint64_t{256} << 20;
static_assert(NRInterface::kMaxPictureThumbSource * 4 * 2 < kFuzzMemoryLimit / 2,
              "the thumbnail's source bound no longer fits the fuzz target's memory limit");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  lb::picture::ScaledPng(data, size, NRInterface::kPictureThumbScale, NRInterface::kMaxPictureThumbSource);
  return 0;
}

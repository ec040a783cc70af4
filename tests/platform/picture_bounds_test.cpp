// A picture's header may claim any size: each use decodes up to its own
// bound (a thumbnail, a photo), and a claim over it is refused on the
// header, with a log line, before a pixel buffer is made. The watch below
// sees every allocation the decoder asks of `new` while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/jpeg_writer.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"

namespace {
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};
}  // namespace

void* operator new(size_t n) {
  if (gWatching.load(std::memory_order_relaxed)) {
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// A small JPEG whose frame header is made to claim `width` x `height`.
std::vector<uint8_t> JpegClaiming(int width, int height) {
  std::vector<uint8_t> pixels(8 * 8 * 4, 0x80), jpeg;
  EXPECT_TRUE(lb::EncodeJpeg(pixels.data(), 8, 8, 90, &jpeg));
  for (size_t i = 2; i + 9 < jpeg.size();) {
    const uint8_t marker = jpeg[i + 1];
    const size_t length = static_cast<size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3];
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
    i += 2 + length;
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(PictureBounds, AClaimOverTheUsesBoundIsRefusedOnItsHeaderWithoutABuffer) {
  std::string finding;
  ASSERT_TRUE(lb::ReadWholeFile(std::string(LANEBEAT_SOURCE_DIR) + "/tests/fuzz/corpus/sdk_picture/claims_14856x2056.jpg",
                                &finding));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint64_t bound;
    const char* logged;  // null: it decodes
  } cases[] = {
      // The fuzz target's finding: 122 MB of pixels for a few hundred bytes.
      {"the finding, as a photo", std::vector<uint8_t>(finding.begin(), finding.end()), lb::picture::kMaxPhotoPixels,
       "Picture: a JPEG of 14856 x 2056 pixels is refused"},
      {"one column over a photo", JpegClaiming(3265, 2448), lb::picture::kMaxPhotoPixels,
       "Picture: a JPEG of 3265 x 2448 pixels is refused"},
      {"one row over a thumbnail", JpegClaiming(2048, 2049), lb::picture::kMaxThumbnailPixels,
       "Picture: a JPEG of 2048 x 2049 pixels is refused"},
      {"a thumbnail of 8 x 8", JpegClaiming(8, 8), lb::picture::kMaxThumbnailPixels, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    gLargest = 0;
    gWatching = true;
    const std::optional<std::vector<uint8_t>> thumb =
        lb::picture::ScaledPng(c.bytes.data(), c.bytes.size(), 0.2, c.bound);
    gWatching = false;
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(thumb.has_value(), c.logged == nullptr) << said;
    if (c.logged != nullptr) EXPECT_NE(said.find(c.logged), std::string::npos) << said;
    EXPECT_LT(gLargest.load(), size_t{1} << 20) << "a buffer for the claimed size";
  }
}

}  // namespace

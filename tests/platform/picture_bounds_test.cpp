// A picture's header may claim any size: each use decodes up to its own
// bound (a thumbnail, a photo), and a claim over it is refused on the
// header, with a log line, before a pixel buffer is made. Each decode runs
// in a child process, whose peak address space (which the kernel starts at
// the child's size when it forks) shows the most the decode held at once,
// whichever allocator served it: the C library's or a sanitizer's, `new`
// or `malloc`, the codec's or the JPEG library's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/jpeg_writer.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"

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

// A line of /proc/self/status in kB ("VmPeak"); -1 when it cannot be read.
long long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  long long kb = -1;
  char line[256];
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atoll(line + n + 1);
  std::fclose(f);
  return kb;
}

struct Decoded {
  bool picture = false;
  long long peakGrowthKb = -1;  // the address space the decode added at its peak
};

// ScaledPng in a child process; its log lines go where the parent's
// standard output goes.
Decoded DecodeInAChild(const std::vector<uint8_t>& bytes, uint64_t bound) {
  Decoded out;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return out;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    const long long before = StatusKb("VmPeak");
    const bool picture = lb::picture::ScaledPng(bytes.data(), bytes.size(), 0.2, bound).has_value();
    const long long after = StatusKb("VmPeak");
    const Decoded seen{picture, before < 0 || after < 0 ? -1 : after - before};
    std::fflush(nullptr);
    const bool written = ::write(pipeFds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeFds[1]);
  if (pid > 0) {
    if (::read(pipeFds[0], &out, sizeof out) != static_cast<ssize_t>(sizeof out)) out = Decoded{};
    ::waitpid(pid, nullptr, 0);
  }
  ::close(pipeFds[0]);
  return out;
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
  // The smallest buffer a refused claim here would make is a thumbnail's
  // 16 MB of pixels; the decode of a small picture needs well under half.
  constexpr long long kMostKb = 8 << 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    const Decoded d = DecodeInAChild(c.bytes, c.bound);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_GE(d.peakGrowthKb, 0) << "the child did not report";
    EXPECT_EQ(d.picture, c.logged == nullptr) << said;
    if (c.logged != nullptr) EXPECT_NE(said.find(c.logged), std::string::npos) << said;
    EXPECT_LT(d.peakGrowthKb, kMostKb) << "a buffer for the claimed size";
  }
}

}  // namespace

// The pictures other applications hand the game: decoded into buffers that
// are not filled first, so every byte kept must come from the picture, and
// a picture that does not decode leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/picture_codec.h"

namespace {

using lb::picture::Rgba;

// Large enough that the pixels come from fresh pages of the heap (zeros),
// where a byte the decoder forgot would show as 0 instead of 0xFF.
Rgba Stripes(int w, int h) {
  Rgba p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.pixels[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      px[1] = static_cast<uint8_t>((y / 8) % 2 ? 200 : 40);
      px[2] = 128;
      px[3] = static_cast<uint8_t>(x < w / 2 ? 255 : 90);
    }
  return p;
}

std::vector<uint8_t> Jpeg(const Rgba& p) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(lb::EncodeJpeg(p.pixels.data(), p.width, p.height, 90, &out));
  return out;
}

TEST(PictureCodec, DecodedPicturesHoldOnlyTheirOwnPixels) {
  const Rgba source = Stripes(600, 400);
  // PNG: every byte back as it was, the half-transparent half included.
  const std::vector<uint8_t> png = *lb::picture::EncodePng(source);
  std::optional<Rgba> fromPng = lb::picture::Decode(png.data(), png.size());
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->width, 600);
  EXPECT_EQ(fromPng->height, 400);
  EXPECT_TRUE(fromPng->pixels == source.pixels);
  // JPEG has no alpha: every pixel is opaque, and the colours of the
  // opaque half are near (the writer blends the other half).
  const std::vector<uint8_t> jpeg = Jpeg(source);
  std::optional<Rgba> fromJpeg = lb::picture::Decode(jpeg.data(), jpeg.size());
  ASSERT_TRUE(fromJpeg);
  ASSERT_EQ(fromJpeg->pixels.size(), source.pixels.size());
  int notOpaque = 0;
  long error = 0, compared = 0;
  for (size_t i = 0; i < source.pixels.size(); i += 4) {
    notOpaque += fromJpeg->pixels[i + 3] != 0xFF ? 1 : 0;
    if ((i / 4) % 600 >= 300) continue;
    for (int c = 0; c < 3; ++c, ++compared) error += std::abs(fromJpeg->pixels[i + c] - source.pixels[i + c]);
  }
  EXPECT_EQ(notOpaque, 0);
  EXPECT_LT(static_cast<double>(error) / static_cast<double>(compared), 6.0);
}

TEST(PictureCodec, PicturesThatDoNotDecodeLeaveNothing) {
  const Rgba source = Stripes(300, 200);
  const std::vector<uint8_t> png = *lb::picture::EncodePng(source);
  const std::vector<uint8_t> jpeg = Jpeg(source);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badCrc = png;
  badCrc[png.size() / 2] ^= 0x5A;
  const Case cases[] = {
      {"a PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"a PNG with a damaged block", badCrc},
      {"a JPEG header alone", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 3)},
      {"neither", {'G', 'I', 'F', '8', '9', 'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(lb::picture::Decode(c.bytes.data(), c.bytes.size()));
  }
  // Nothing to scale (pixels that do not match the size): a clear picture
  // of the asked size, never what the heap held.
  Rgba broken = Stripes(40, 30);
  broken.pixels.resize(10);
  const Rgba scaled = lb::picture::ScaleTo(broken, 500, 400);
  ASSERT_EQ(scaled.pixels.size(), 500u * 400u * 4u);
  size_t lit = 0;
  for (uint8_t b : scaled.pixels) lit += b != 0 ? 1 : 0;
  EXPECT_EQ(lit, 0u);
}

// A large picture is read at the size it is shown: fitted into the box
// (never enlarged, its aspect kept), a JPEG from the decoder's own reduced
// scale, with its own size beside. A decode the process gives up on ends
// at its next row and says nothing: it is no broken picture.
int gRowsAsked = 0;
bool StopAfterFewRows() { return ++gRowsAsked > 20; }

TEST(PictureCodec, PicturesAreDecodedFittedAndStopWhenAsked) {
  const Rgba source = Stripes(1600, 1200);
  const std::vector<uint8_t> png = *lb::picture::EncodePng(source);
  const std::vector<uint8_t> jpeg = Jpeg(source);
  const struct {
    const char* what;
    const std::vector<uint8_t>* bytes;
    int fitWidth, fitHeight, width, height;
  } cases[] = {
      {"a JPEG held by the width", &jpeg, 400, 4096, 400, 300},
      {"a PNG held by the height", &png, 4096, 150, 200, 150},
      {"a JPEG smaller than the box", &jpeg, 4000, 4000, 1600, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<lb::picture::Fitted> fitted =
        lb::picture::DecodeFitted(c.bytes->data(), c.bytes->size(), c.fitWidth, c.fitHeight, lb::picture::kMaxPixels);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->sourceWidth, 1600);
    EXPECT_EQ(fitted->sourceHeight, 1200);
    EXPECT_EQ(fitted->picture.width, c.width);
    EXPECT_EQ(fitted->picture.height, c.height);
    ASSERT_EQ(fitted->picture.pixels.size(), static_cast<size_t>(c.width) * c.height * 4);
    // The red ramp runs left to right whatever the scale (a quarter in: the
    // opaque half; JPEG blurs the colours of the stripes into it).
    const uint8_t* quarter = &fitted->picture.pixels[(static_cast<size_t>(c.height / 2) * c.width + c.width / 4) * 4];
    EXPECT_NEAR(quarter[0], 64, 32);
  }
  for (const std::vector<uint8_t>* bytes : {&png, &jpeg}) {
    gRowsAsked = 0;
    const unsigned linesBefore = lb::LogLineCount();
    EXPECT_FALSE(lb::picture::DecodeFitted(bytes->data(), bytes->size(), 400, 300, lb::picture::kMaxPixels,
                                           &StopAfterFewRows));
    EXPECT_EQ(gRowsAsked, 21) << "stopped at the row it was told to";
    EXPECT_EQ(lb::LogLineCount(), linesBefore) << "a stopped decode is not reported broken";
  }
}

}  // namespace

// The launch picture: drawn at its own size, centred on the screen, over
// the background, whatever its width and height (odd ones included, which
// the driver either takes as they are or gets padded to a power of two).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/glview.h"
#include "platform/launch_picture.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

class LaunchPicture : public lbtest::GlTest {};

// The head of platform/launch_picture.h, then the pixels.
std::string RawPicture(const lb::FrameImage& p) {
  std::string out(lb::kRawPictureMagic, sizeof lb::kRawPictureMagic);
  for (uint32_t side : {static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height)})
    for (int b = 0; b < 4; ++b) out += static_cast<char>(side >> (8 * b));
  out.append(reinterpret_cast<const char*>(p.rgba.data()), p.rgba.size());
  return out;
}

TEST_F(LaunchPicture, OddSizedPictureLandsCentredPixelForPixel) {
  ASSERT_EQ(GetDeviceType(), 6) << "the desktop screen is the 960 x 640 test surface";
  // Three columns (red, green, blue) and five rows; the last row is half
  // transparent and shows the black background blended in.
  lb::FrameImage picture;
  picture.width = 3;
  picture.height = 5;
  picture.rgba.resize(3 * 5 * 4);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = &picture.rgba[(y * 3 + x) * 4];
      p[x] = 255;
      p[3] = y == 4 ? 128 : 255;
    }
  // Drawn from memory, from a PNG file, decoded into a buffer that is not
  // cleared first, and from the raw pixels the launch maps.
  lbtest::TempDir dir;
  const std::string file = dir.path() + "/odd.png";
  ASSERT_TRUE(lb::WritePng(file, picture));
  const std::string raw = dir.Write("odd.rgba", RawPicture(picture));
  for (const char* from : {"memory", "png", "raw"}) {
    SCOPED_TRACE(from);
    if (from == std::string("png")) {
      ASSERT_TRUE(lb::DrawPngCentred(file));
    } else if (from == std::string("raw")) {
      ASSERT_TRUE(lb::DrawRawCentred(raw));
    } else {
      lb::DrawImageCentred(picture);
    }
    const int x0 = (960 - 3) / 2, y0 = (640 - 5) / 2;
    EXPECT_EQ(PixelAt(x0, y0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(x0 + 1, y0 + 2), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(x0 + 2, y0 + 3), 0x0000FFFFu);
    const uint32_t faded = PixelAt(x0, y0 + 4);
    EXPECT_NEAR(static_cast<int>(faded >> 24), 128, 2);
    // Nothing drawn outside the picture.
    EXPECT_EQ(PixelAt(x0 - 1, y0), 0x000000FFu);
    EXPECT_EQ(PixelAt(x0 + 3, y0 + 2), 0x000000FFu);
    EXPECT_EQ(PixelAt(x0, y0 - 1), 0x000000FFu);
    EXPECT_EQ(PixelAt(x0 + 1, y0 + 5), 0x000000FFu);
  }
  // A file that is not a whole PNG draws nothing and says so.
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(lb::DrawPngCentred(dir.Write("cut.png", std::string("\x89PNG\r\n\x1a\n", 8))));
  EXPECT_FALSE(lb::DrawPngCentred(dir.path() + "/none.png"));
  // Raw pixels whose head does not match the file, or no file: nothing
  // drawn (the launch then shows the PNG).
  const std::string whole = RawPicture(picture);
  std::string wrongMagic = whole;
  wrongMagic[0] = 'X';
  std::string huge = whole;
  huge[11] = '\x7f';
  for (const auto& [what, bytes] : {std::pair<const char*, std::string>{"cut short", whole.substr(0, whole.size() - 1)},
                                    {"one byte over", whole + "x"},
                                    {"another magic", wrongMagic},
                                    {"a side too large", huge},
                                    {"a head alone", whole.substr(0, 10)}}) {
    SCOPED_TRACE(what);
    lb::DrawImageCentred(picture);
    EXPECT_FALSE(lb::DrawRawCentred(dir.Write("bad.rgba", bytes)));
    // What was on the surface stays: nothing was cleared or drawn.
    EXPECT_EQ(PixelAt((960 - 3) / 2, (640 - 5) / 2), 0xFF0000FFu);
  }
  EXPECT_FALSE(lb::DrawRawCentred(dir.path() + "/none.rgba"));
}

}  // namespace

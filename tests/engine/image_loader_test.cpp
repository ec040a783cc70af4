/*
 * Decodes images built by imgfix and checks the resulting PixelBuffer: format, size, levels,
 * layers and single pixels. Good files are compared byte by byte, while damaged, truncated or
 * untruthful ones must be refused. Most tests go through ImageLoader, which chooses the reader;
 * two call a reader's ReadInto directly because they need to see or prepare the buffer it fills.
 * Refusals write to the log, so the tests that provoke them mute it.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <memory>

#include "engine/image_loader.h"
#include "image_fixtures.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using ZRGL::PixelBuffer;

// Gives a buffer back through ZRGL::Release instead of delete, so a test that stops early at a
// failed ASSERT still returns it.
struct Releaser {
  void operator()(PixelBuffer* p) const { ZRGL::Release(p); }
};
using Buf = std::unique_ptr<PixelBuffer, Releaser>;

// The result is empty when the bytes are refused, so tests can use it as a condition.
Buf Decode(const std::string& bytes) { return Buf(ZRGL::ImageLoader::GetInstance()->LoadMemory(bytes.data(), bytes.size())); }

// Returns the bytes of one pixel, as many as the format has. Rows are stepped by the width of the
// level, padding included: at 4 bytes per pixel in a level 4 wide, (1, 1) starts at (4 + 1) * 4 =
// 20. Coordinates are not checked.
std::vector<uint8_t> Pixel(const PixelBuffer& b, int x, int y, int level = 0, int layer = 0) {
  const uint8_t* p = b.LevelData(level, layer) + (static_cast<size_t>(y) * b.levelWidths[level] + x) * b.bytesPerPixel;
  return std::vector<uint8_t>(p, p + b.bytesPerPixel);
}

using V = std::vector<uint8_t>;

TEST(ImageReaders, Bmp24And32AndTopDown) {
  // 3 x 2, 24-bit: each row carries 3 padding bytes.
  const V rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  // Two pixels, used both as a column and as a row, with alpha values that show up if channels are
  // mixed up.
  const V rgba = {1, 2, 3, 200, 4, 5, 6, 100};
  struct Case {
    int bpp, w, h;
    bool topDown;
    V px;
    int format;
  };
  const Case cases[] = {
      {24, 3, 2, false, rgb, ZRGL::kFormatRGB888},
      {24, 3, 2, true, rgb, ZRGL::kFormatRGB888},
      {32, 1, 2, false, rgba, ZRGL::kFormatRGBA8888},
      {32, 2, 1, true, rgba, ZRGL::kFormatRGBA8888},
  };
  for (const auto& c : cases) {
    Buf b = Decode(imgfix::Bmp(c.bpp, c.w, c.h, c.topDown, c.px));
    ASSERT_TRUE(b) << c.bpp << " top-down " << c.topDown;
    EXPECT_EQ(b->format, c.format);
    // A BMP keeps its own size, here 3 x 2, whereas PNG and JPEG pictures below are padded to a
    // larger one.
    EXPECT_EQ(b->Width(), c.w);
    EXPECT_EQ(b->Height(), c.h);
    // The buffer holds the rows top first, channels in R, G, B(, A) order.
    EXPECT_EQ(V(b->data.begin(), b->data.end()), c.px) << c.bpp << " top-down " << c.topDown;
  }
}

// The file stores a palette entry as B, G, R, 0. It must come out as R, G, B with alpha 255; the
// first and last entry are checked to cover the whole table.
TEST(ImageReaders, Bmp8KeepsItsPaletteAsRgba) {
  V pal(256 * 3, 0);
  pal[0] = 10, pal[1] = 20, pal[2] = 30;
  pal[255 * 3] = 255;
  Buf b = Decode(imgfix::Bmp(8, 4, 1, false, {0, 1, 2, 255}, pal));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, ZRGL::kFormatIndex8);
  ASSERT_NE(b->palette, nullptr);
  ASSERT_EQ(b->palette->entries.size(), 256u);
  const uint8_t* e = reinterpret_cast<const uint8_t*>(b->palette->entries.data());
  EXPECT_EQ(V(e, e + 4), (V{10, 20, 30, 255}));
  EXPECT_EQ(V(e + 255 * 4, e + 256 * 4), (V{255, 0, 0, 255}));
}

TEST(ImageReaders, DdsLevelsAndCubeFaces) {
  // 4 x 2 RGBA with the full chain: 4x2, 2x1, 1x1.
  std::string data;
  // Each byte holds its own offset, so a pixel shows where it was read from: the second level
  // starts after 8 pixels, at 32, and the third after 10, at 40.
  for (int i = 0; i < (8 + 2 + 1) * 4; ++i) data += static_cast<char>(i);
  Buf b = Decode(imgfix::Dds(4, 2, 32, 3, 0x401008, 0, data));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->levelCount, 3);
  EXPECT_EQ(b->levelWidths[1], 2);
  EXPECT_EQ(Pixel(*b, 0, 0, 1), (V{32, 33, 34, 35}));
  EXPECT_EQ(Pixel(*b, 0, 0, 2), (V{40, 41, 42, 43}));

  // A cube map: six 2 x 2 faces of 24-bit pixels, one level.
  std::string faces;
  // Each face is 2 * 2 * 3 = 12 bytes filled with its number plus one, so layer 5 must read as 6.
  for (int f = 0; f < 6; ++f) faces += std::string(12, static_cast<char>(f + 1));
  b = Decode(imgfix::Dds(2, 2, 24, 1, 0x1008, 0x200 | 0xFC00, faces));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->layerCount, 6);
  EXPECT_EQ(b->levelCount, 1);
  EXPECT_EQ(Pixel(*b, 1, 1, 0, 5), (V{6, 6, 6}));

  lbtest::ScopedLogMute mute;
  struct Bad {
    const char* why;
    std::string file;
  };
  // Each row names the one thing that should get it refused. The data is 44 bytes, far below the
  // 64 * 64 * 4 = 16384 that the sixth row claims, and the last row's sizes multiply to far more
  // than 32 bits can hold, so a check done in 32 bits would wrap.
  const Bad bad[] = {
      {"four-character code", imgfix::Dds(4, 2, 32, 1, 0x1008, 0, data, 0x4 | 0x40)},
      {"partial cube", imgfix::Dds(2, 2, 24, 1, 0x1008, 0x200 | 0x400, faces)},
      {"volume", imgfix::Dds(2, 2, 24, 1, 0x1008, 0x200000, faces)},
      {"no caps", imgfix::Dds(2, 2, 24, 1, 0, 0, faces)},
      {"more levels than the chain", imgfix::Dds(4, 2, 32, 9, 0x401008, 0, data)},
      {"pixels beyond the file", imgfix::Dds(64, 64, 32, 1, 0x1008, 0, data)},
      {"lying size", imgfix::Dds(0x7FFFFFFF, 0x7FFFFFFF, 32, 1, 0x1008, 0, data)},
  };
  for (const auto& c : bad) EXPECT_FALSE(Decode(c.file)) << c.why;
}

TEST(ImageReaders, PvrIsFlippedAndCountsLevels) {
  // 1 x 2 RGBA stored bottom row first.
  const std::string rows = std::string("\x01\x02\x03\x04", 4) + std::string("\x05\x06\x07\x08", 4);
  struct Case {
    uint32_t mips;
    int levels;
  };
  // A count of 0 and a count of 1 both mean a single level.
  for (const Case c : {Case{0, 1}, Case{1, 1}}) {
    Buf b = Decode(imgfix::Pvr(1, 2, c.mips, 18, rows));
    ASSERT_TRUE(b) << c.mips;
    EXPECT_EQ(b->levelCount, c.levels);
    EXPECT_EQ(Pixel(*b, 0, 0), (V{5, 6, 7, 8}));
    EXPECT_EQ(Pixel(*b, 0, 1), (V{1, 2, 3, 4}));
  }
  // Two levels of RGB 5-6-5: 2x2 then 1x1.
  Buf b = Decode(imgfix::Pvr(2, 2, 2, 19, std::string(10, '\x11')));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, ZRGL::kFormatRGB565);
  EXPECT_EQ(b->levelCount, 2);
  lbtest::ScopedLogMute mute;
  // Sixteen bytes would be enough for four 32-bit pixels, so it is the type that is refused here;
  // in the next line it is the one missing byte.
  EXPECT_FALSE(Decode(imgfix::Pvr(2, 2, 1, 0x0C, std::string(16, '\0')))) << "compressed pixel type";
  EXPECT_FALSE(Decode(imgfix::Pvr(2, 2, 1, 18, std::string(15, '\0')))) << "short data";
}

TEST(ImageReaders, PngPaletteWithTransparencyAndPadding) {
  // 3 x 2, 4-bit palette with a transparent second entry.
  const V pal = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  const V trns = {255, 0};
  // Two indexes per byte, the high half first. Three indexes leave half a byte unused at the end
  // of each row.
  const V packed = {0x01, 0x20, 0x21, 0x00};  // indexes 0 1 2 / 2 1 0
  Buf b = Decode(imgfix::Png(3, 2, PNG_COLOR_TYPE_PALETTE, packed, pal, trns, 4));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, ZRGL::kFormatRGBA8888);
  EXPECT_EQ(b->Width(), 64);
  EXPECT_EQ(b->Height(), 64);
  EXPECT_EQ(Pixel(*b, 0, 0), (V{255, 0, 0, 255}));
  // The second entry keeps its green and gets alpha 0 from trns.
  EXPECT_EQ(Pixel(*b, 1, 0), (V{0, 255, 0, 0}));
  EXPECT_EQ(Pixel(*b, 2, 0), (V{0, 0, 255, 255}));  // no tRNS entry: opaque
  EXPECT_EQ(Pixel(*b, 0, 1), (V{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(*b, 3, 0), (V{0, 0, 0, 0})) << "padding stays transparent";

  // Palette without transparency expands to RGB.
  b = Decode(imgfix::Png(3, 2, PNG_COLOR_TYPE_PALETTE, packed, pal, {}, 4));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, ZRGL::kFormatRGB888);
  EXPECT_EQ(Pixel(*b, 1, 0), (V{0, 255, 0}));

  // The picture size and the buffer size expected for it. Small sides grow, 100 to 128 and 10 to
  // 64, but a width of 2000 stays as it is.
  struct Size {
    int w, h, pw, ph;
  };
  for (const Size s : {Size{100, 40, 128, 64}, Size{64, 64, 64, 64}, Size{2000, 10, 2000, 64}}) {
    V px(static_cast<size_t>(s.w) * s.h * 3, 7);
    b = Decode(imgfix::Png(s.w, s.h, PNG_COLOR_TYPE_RGB, px));
    ASSERT_TRUE(b) << s.w;
    EXPECT_EQ(b->Width(), s.pw);
    EXPECT_EQ(b->Height(), s.ph);
    // The last pixel lands in the right place only if rows are stepped by the padded width and not
    // by the picture's.
    EXPECT_EQ(Pixel(*b, s.w - 1, s.h - 1), (V{7, 7, 7}));
    if (s.w < s.pw) {
      EXPECT_EQ(Pixel(*b, s.w, 0), (V{0, 0, 0}));
    }
  }
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(Decode(imgfix::Png(2, 2, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4}))) << "grey";
  EXPECT_FALSE(Decode(imgfix::Png(1, 1, PNG_COLOR_TYPE_RGB, V(6, 1), {}, {}, 16))) << "16-bit";
}

// JPEG is lossy, so a picture of one colour is compared with a tolerance of 6 per channel.
TEST(ImageReaders, JpegDecodesToPaddedRgb) {
  V rgb(16 * 8 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 10, rgb[i + 2] = 10;
  Buf b = Decode(imgfix::Jpeg(16, 8, rgb));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, ZRGL::kFormatRGB888);
  EXPECT_EQ(b->Width(), 64);
  V p = Pixel(*b, 5, 5);
  EXPECT_NEAR(p[0], 250, 6);
  EXPECT_NEAR(p[1], 10, 6);
  EXPECT_NEAR(p[2], 10, 6);
}

// Decode buffers are not filled before the decoder writes them: the
// padding of a picture smaller than its texture must still come out
// transparent, even in a buffer that held other pixels before.
TEST(ImageReaders, PaddingIsClearedInAReusedBuffer) {
  struct Case {
    const char* what;
    ZRGL::ImageReader* reader;
    std::string file;
    int w, h;
  };
  const Case cases[] = {
      {"png", new ZRGL::ImageReaderPNG(), imgfix::Png(100, 40, PNG_COLOR_TYPE_RGB, V(100 * 40 * 3, 7)), 100, 40},
      {"jpeg", new ZRGL::ImageReaderJPEG(), imgfix::Jpeg(40, 24, V(40 * 24 * 3, 200)), 40, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelBuffer buffer(128, 64, ZRGL::kFormatRGB888, 1, 1);
    // Stands for leftovers of an earlier picture. Padding the reader does not clear would read
    // back as 0xAB.
    std::fill(buffer.data.begin(), buffer.data.end(), uint8_t{0xAB});
    ZRGL::File file;
    ASSERT_TRUE(file.OpenMemory(c.file.data(), c.file.size()));
    ASSERT_EQ(c.reader->ReadInto(file, buffer), 1);
    EXPECT_NE(Pixel(buffer, c.w - 1, c.h - 1), (V{0, 0, 0})) << "the picture itself";
    // Four places in the padding: right of the first row, the far end of the last picture row,
    // just below the picture, and the bottom right corner. The size is read from the buffer after
    // the decode.
    for (const auto& at : {std::pair{c.w, 0}, std::pair{buffer.Width() - 1, c.h - 1}, std::pair{0, c.h},
                           std::pair{buffer.Width() - 1, buffer.Height() - 1}})
      EXPECT_EQ(Pixel(buffer, at.first, at.second), (V{0, 0, 0})) << at.first << "," << at.second;
    delete c.reader;
  }
}

// Every prefix shorter than what a file needs must be refused, never read
// past.
TEST(ImageReaders, TruncatedFilesFailCleanly) {
  // Two palette entries, stored as four bytes each, which gives the 8 bytes after the header in
  // the second case.
  V pal(6, 9);
  struct Case {
    std::string file;
    size_t needed;  // bytes a decode needs; 0 for the whole file
  };
  // A 3-pixel 24-bit row is 12 bytes with padding and 9 without, so the first file decodes from 54
  // + 12 + 9 = 75 bytes on although it is 78 long.
  const Case cases[] = {
      {imgfix::Bmp(24, 3, 2, false, V(18, 1)), 54 + 12 + 9},  // the last row's padding may be missing
      {imgfix::Bmp(8, 2, 2, false, V(4, 0), pal), 54 + 8},      // index images keep only the palette
      {imgfix::Dds(2, 2, 32, 2, 0x401008, 0, std::string(20, 'x')), 0},
      {imgfix::Pvr(2, 2, 1, 18, std::string(16, 'x')), 0},
      {imgfix::Png(5, 3, PNG_COLOR_TYPE_RGB, V(45, 3)), 0},
      {imgfix::Jpeg(8, 8, V(192, 100)), 0},
  };
  lbtest::ScopedLogMute mute;
  for (const Case& c : cases) {
    const size_t needed = c.needed ? c.needed : c.file.size();
    ASSERT_TRUE(Decode(c.file)) << "fixture must be valid";
    // Starts with the empty prefix. Prefixes at or above the needed length must decode, so a
    // reader that is too strict fails here as well.
    for (size_t n = 0; n < c.file.size(); ++n)
      EXPECT_EQ(static_cast<bool>(Decode(c.file.substr(0, n))), n >= needed) << "prefix " << n << " of " << c.file.size();
  }
}

// The CRC that PNG chunks carry, one bit at a time over the bytes from `from` up to but not
// including `to`. The expression 0u - (c & 1) is all ones when the low bit is set and 0 otherwise,
// so the polynomial is applied without a branch.
uint32_t Crc32(const std::string& bytes, size_t from, size_t to) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < to; ++i) {
    c ^= static_cast<uint8_t>(bytes[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Writes the high byte first, as PNG and JPEG store numbers: 4000 in two bytes becomes 0F A0.
void PutBe(std::string& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}

// A small file whose header claims a large picture.
std::string ClaimingLarge(std::string file, int side) {
  if (file.compare(1, 3, "PNG") == 0) {
    PutBe(file, 16, static_cast<uint32_t>(side), 4);
    PutBe(file, 20, static_cast<uint32_t>(side), 4);
    // The checksum covers the chunk's type and data, bytes 12 to 28. It has to be computed after
    // both sizes are in place, or the file would be refused for its checksum and the claimed size
    // never tested.
    PutBe(file, 29, Crc32(file, 12, 29), 4);
  } else if (file.compare(0, 2, "BM") == 0) {
    imgfix::Put32(file, 18, static_cast<uint32_t>(side));
    imgfix::Put32(file, 22, static_cast<uint32_t>(side));
  } else {
    // Finds the JPEG frame header. Its two sizes are 16-bit and lie 5 and 7 bytes after the
    // marker; both get the same value, so their order does not matter.
    const size_t sof = file.find("\xFF\xC0");
    PutBe(file, sof + 5, static_cast<uint32_t>(side), 2);
    PutBe(file, sof + 7, static_cast<uint32_t>(side), 2);
  }
  return file;
}

// A 54-byte BMP made the game allocate 256 MB before it failed: what a
// header claims is checked against the bytes present first.
TEST(ImageReaders, HeadersClaimingMoreThanTheFileHoldsAllocateNothing) {
  const struct {
    const char* what;
    ZRGL::ImageReader* reader;
    std::string file;
  } cases[] = {
      {"bmp 24", new ZRGL::ImageReaderBMP(), ClaimingLarge(imgfix::Bmp(24, 3, 2, false, V(18, 1)), 4000)},
      {"bmp 32, header only", new ZRGL::ImageReaderBMP(), ClaimingLarge(imgfix::Bmp(32, 1, 1, false, V(4, 1)), 4000).substr(0, 54)},
      {"png", new ZRGL::ImageReaderPNG(), ClaimingLarge(imgfix::Png(5, 3, PNG_COLOR_TYPE_RGB, V(45, 3)), 4000)},
      {"jpeg", new ZRGL::ImageReaderJPEG(), ClaimingLarge(imgfix::Jpeg(8, 8, V(192, 100)), 4000)},
  };
  lb::SetLogMuted(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZRGL::File file;
    ASSERT_TRUE(file.OpenMemory(c.file.data(), c.file.size()));
    // Starts with no storage, so any capacity afterwards was allocated by the reader. At 4000 x
    // 4000 the 24-bit claim alone is 48,000,000 bytes.
    PixelBuffer buffer(0, 0, 0, 1, 1);
    const unsigned lines = lb::LogLineCount();
    EXPECT_EQ(c.reader->ReadInto(file, buffer), 0);
    EXPECT_EQ(buffer.data.capacity(), 0u) << "nothing allocated for the claimed pixels";
    // A refusal must also leave at least one log line; the counter goes up even while the log is
    // muted.
    EXPECT_GT(lb::LogLineCount(), lines);
    delete c.reader;
  }
  lb::SetLogMuted(false);
}

// The extension decides whether a file is tried at all, and the first bytes decide which reader
// gets it. "PNG" passes the first step in capitals but not in mixed case, and JPEG bytes under a
// .png name load.
TEST(ImageLoader, ExtensionGatesAndFirstBytesChoose) {
  lbtest::TempDir dir;
  const std::string png = imgfix::Png(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3});
  const std::string jpg = imgfix::Jpeg(8, 8, V(192, 128));
  auto* loader = ZRGL::ImageLoader::GetInstance();
  struct Case {
    const char* name;
    const std::string* bytes;
    bool loads;
  };
  const Case cases[] = {
      {"a.PNG", &png, true},         {"a.Png", &png, false},       {"noext", &png, false},
      {"cover.png", &jpg, true},     // a downloaded JPEG under a PNG name
      {"pic.jpg", &jpg, true},       {"pic.bmp", &png, true},      // content wins over the name
  };
  for (const auto& c : cases) {
    std::string path = dir.Write(c.name, *c.bytes);
    EXPECT_EQ(loader->FindReader(path), c.loads ? 1 : 0) << c.name;
    Buf b(loader->Load(path));
    EXPECT_EQ(static_cast<bool>(b), c.loads) << c.name;
  }
  EXPECT_FALSE(Buf(loader->Load(dir.path() + "/missing.png")));
}

// The same unreadable bytes under two paths: the copy in the cache directory is removed after the
// failed load, while the shipped one must be left untouched.
TEST(ImageLoader, CorruptCachedDownloadIsDeleted) {
  lbtest::TempDir dir;
  const std::string cached = dir.Write("Library/Caches/res/bad.png", "not an image");
  const std::string shipped = dir.Write("data/bad.png", "not an image");
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(Buf(ZRGL::ImageLoader::GetInstance()->Load(cached)));
  EXPECT_FALSE(Buf(ZRGL::ImageLoader::GetInstance()->Load(shipped)));
  EXPECT_FALSE(lbtest::ReadFile(cached).size());
  EXPECT_EQ(lbtest::ReadFile(shipped), "not an image");
}

TEST(PixelBuffer, MipLayouts) {
  // Asking for 0 levels gives the full chain: 256 halves down to 1 in nine levels, and the height
  // stays at 1 once it gets there.
  PixelBuffer b(256, 64, ZRGL::kFormatRGBA8888, 0, 1);
  ASSERT_EQ(b.levelCount, 9);
  const int w[] = {256, 128, 64, 32, 16, 8, 4, 2, 1}, h[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(b.levelWidths[i], w[i]) << i;
    EXPECT_EQ(b.levelHeights[i], h[i]) << i;
  }
  // The entry after the last level is the total size: 21847 pixels over the nine levels, times 4
  // bytes.
  EXPECT_EQ(b.offsets[9], 87388u);
  EXPECT_EQ(b.data.size(), 87388u);

  PixelBuffer empty(0, 16, ZRGL::kFormatRGBA8888, 0, 1);
  EXPECT_EQ(empty.levelCount, 0);
  PixelBuffer cube(4, 4, ZRGL::kFormatRGB565, 1, 6);
  // One 4 x 4 level at two bytes per pixel is 32 bytes, held once for each of the six faces.
  EXPECT_EQ(cube.data.size(), 6u * 32u);
  // One past the largest side allowed: the buffer reports itself invalid and holds no storage.
  PixelBuffer huge(ZRGL::kMaxImageSide + 1, 1, ZRGL::kFormatRGBA8888, 1, 1);
  EXPECT_FALSE(huge.IsValid());
  EXPECT_TRUE(huge.data.empty());
}

}  // namespace

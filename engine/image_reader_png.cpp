// PNG through libpng's read callbacks. libpng reports errors by longjmp,
// so nothing with a destructor lives between setjmp and the calls.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "engine/image_loader.h"
#include "platform/log.h"

namespace ZRGL {
namespace {

void ReadFromFile(png_structp png, png_bytep out, png_size_t length) {
  auto* file = static_cast<File*>(png_get_io_ptr(png));
  if (!file->ReadExact(out, length)) png_error(png, "read past the end of the file");
}

void Quiet(png_structp, png_const_charp) {}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

int ImageReaderPNG::AcceptsExtension(const std::string& ext) { return ext == ".png" || ext == ".PNG"; }

bool ImageReaderPNG::Sniff(const uint8_t* h, size_t n) { return n >= 8 && png_sig_cmp(h, 0, 8) == 0; }

int ImageReaderPNG::ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) {
  // The signature, then the first chunk, which must be IHDR: its length,
  // its name, then width and height as big-endian 32-bit numbers.
  uint8_t h[24];
  LB_FAIL_IF(!file.ReadExact(h, sizeof h), 0, "ImageReaderPNG::ReadHeader short header");
  LB_FAIL_IF(png_sig_cmp(h, 0, 8) != 0 || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R', 0,
             "ImageReaderPNG::ReadHeader not a PNG");
  auto be32 = [&](int at) { return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3]; };
  const uint32_t w = be32(16), hgt = be32(20);
  LB_FAIL_IF(w == 0 || hgt == 0 || w > uint32_t(kMaxImageSide) || hgt > uint32_t(kMaxImageSide), 0,
             "ImageReaderPNG::ReadHeader size %ux%u", w, hgt);
  width = int(w);
  height = int(hgt);
  format = 0;
  layers = 1;
  hasMipmaps = 0;
  return 1;
}

int ImageReaderPNG::ReadInto(File& file, PixelBuffer& buffer) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, Quiet);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 0;
  }
  // Row pointers live outside the setjmp scope's locals.
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    LB_LOG("ImageReaderPNG::ReadInto corrupt or truncated PNG");
    return 0;
  }
  png_set_read_fn(png, &file, ReadFromFile);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
  // Deflate packs at most 1032 bytes into one: a header claiming more rows
  // than the rest of the file can hold is refused before the buffer is made.
  const uint64_t rawBytes = uint64_t{h} * (uint64_t{png_get_rowbytes(png, info)} + 1);
  if (rawBytes > uint64_t{kMaxDeflateRatio} * file.Remaining()) {
    png_destroy_read_struct(&png, &info, nullptr);
    LB_LOG("ImageReaderPNG::ReadInto %u x %u pixels cannot come from %zu bytes", static_cast<unsigned>(w),
           static_cast<unsigned>(h), file.Remaining());
    return 0;
  }
  int format = 0;
  if (depth == 16 || colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_destroy_read_struct(&png, &info, nullptr);
    LB_LOG("ImageReaderPNG::ReadInto depth %d colour type %d not supported", depth, colourType);
    return 0;
  }
  if (depth < 8) png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
    // A palette with transparency becomes RGBA so the alpha is kept and
    // no row gets more bytes than its format holds.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_set_tRNS_to_alpha(png);
      format = kFormatRGBA8888;
    } else {
      format = kFormatRGB888;
    }
  } else if (colourType == PNG_COLOR_TYPE_RGB) {
    format = kFormatRGB888;
  } else if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
    format = kFormatRGBA8888;
  } else {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t bpp = format == kFormatRGBA8888 ? 4 : 3;
  if (png_get_rowbytes(png, info) != bpp * w) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  const int pw = PaddedTextureSide(static_cast<int>(w)), ph = PaddedTextureSide(static_cast<int>(h));
  if (!buffer.Reset(pw, ph, format, 1, 1)) {
    png_destroy_read_struct(&png, &info, nullptr);
    LB_LOG("ImageReaderPNG::ReadInto image too large");
    return 0;
  }
  buffer.ClearMargins(static_cast<int>(w), static_cast<int>(h));
  rows = new png_bytep[h];
  for (png_uint_32 r = 0; r < h; ++r) rows[r] = buffer.LevelData(0) + static_cast<size_t>(r) * pw * bpp;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  delete[] rows;
  png_destroy_read_struct(&png, &info, nullptr);
  levelCount = 1;
  return 1;
}

}  // namespace ZRGL

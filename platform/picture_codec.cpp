#include "platform/picture_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/log.h"

namespace lb::picture {
namespace {

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

std::optional<Rgba> DecodePng(const uint8_t* data, size_t size, uint64_t maxPixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    LB_LOG("Picture: not a readable PNG (%s)", image.message);
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || static_cast<uint64_t>(image.width) * image.height > maxPixels) {
    LB_LOG("Picture: a PNG of %u x %u pixels is refused", image.width, image.height);
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Rgba out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    // The unfilled pixels go with the picture: nothing half-decoded shows.
    LB_LOG("Picture: the PNG does not decode (%s)", image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

struct JpegError {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  LB_LOG("Picture: the JPEG does not decode (%s)", text);
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void QuietJpeg(j_common_ptr, int) {}

std::optional<Rgba> DecodeJpeg(const uint8_t* data, size_t size, uint64_t maxPixels) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  err.base.emit_message = QuietJpeg;
  // Everything with a destructor lives on the heap, out of the jump's way:
  // a longjmp skips the destructors of this frame.
  struct Work {
    Rgba out;
    std::vector<uint8_t> row;
  };
  Work* volatile work = new Work();
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete work;
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
    LB_LOG("Picture: a JPEG of %u x %u pixels is refused", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    delete work;
    return std::nullopt;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  Rgba& result = work->out;
  std::vector<uint8_t>& row = work->row;
  result.width = static_cast<int>(cinfo.output_width);
  result.height = static_cast<int>(cinfo.output_height);
  // Every pixel is written below, its alpha with it: the buffer is not
  // filled first. A decode that fails jumps out and frees it.
  result.pixels.resize(static_cast<size_t>(result.width) * result.height * 4);
  row.resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    uint8_t* dst = result.pixels.data() + y * result.width * 4;
    for (int x = 0; x < result.width; ++x) {
      const uint8_t* src = row.data() + static_cast<size_t>(x) * cinfo.output_components;
      dst[x * 4] = src[0];
      dst[x * 4 + 1] = cinfo.output_components >= 3 ? src[1] : src[0];
      dst[x * 4 + 2] = cinfo.output_components >= 3 ? src[2] : src[0];
      dst[x * 4 + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  Rgba out = std::move(work->out);
  delete work;
  return out;
}

}  // namespace

std::optional<Rgba> Decode(const uint8_t* data, size_t size, uint64_t maxPixels) {
  if (data == nullptr || size == 0) return std::nullopt;
  maxPixels = std::min(maxPixels, kMaxPixels);
  if (IsPng(data, size)) return DecodePng(data, size, maxPixels);
  if (IsJpeg(data, size)) return DecodeJpeg(data, size, maxPixels);
  LB_LOG("Picture: %zu bytes that are neither PNG nor JPEG", size);
  return std::nullopt;
}

// Each target pixel averages the source pixels its square covers.
Rgba ScaleTo(const Rgba& in, int width, int height) {
  Rgba out;
  out.width = std::max(1, width);
  out.height = std::max(1, height);
  const size_t bytes = static_cast<size_t>(out.width) * out.height * 4;
  if (in.width <= 0 || in.height <= 0 ||
      in.pixels.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
    // Nothing to scale: a clear picture, never whatever the heap held.
    out.pixels.assign(bytes, 0);
    return out;
  }
  // The loops below write every byte.
  out.pixels.resize(bytes);
  for (int y = 0; y < out.height; ++y) {
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * in.height / out.height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * in.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * in.width / out.width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * in.width / out.width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += in.pixels[(static_cast<size_t>(sy) * in.width + sx) * 4 + c];
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 4; ++c)
        out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

std::optional<std::vector<uint8_t>> EncodePng(const Rgba& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
    return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr)) return std::nullopt;
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.pixels.data(), 0, nullptr)) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::vector<uint8_t>> ScaledPng(const uint8_t* data, size_t size, double scale, uint64_t maxPixels) {
  if (!(scale > 0 && scale <= 1)) return std::nullopt;
  std::optional<Rgba> picture = Decode(data, size, maxPixels);
  if (!picture) return std::nullopt;
  return EncodePng(ScaleTo(*picture, static_cast<int>(std::lround(picture->width * scale)),
                           static_cast<int>(std::lround(picture->height * scale))));
}

}  // namespace lb::picture

/*
 * Decodes PNG or JPEG data into tightly packed 8-bit RGBA, scales such pictures and writes them
 * out as PNG. DecodePicture resets the result and picks the decoder by the leading bytes; both
 * decoders check the dimensions before they allocate pixels. Errors inside the libraries return by
 * longjmp to the decoder's setjmp branch, which frees its resources, empties the pixels and
 * reports false. Width and height may already be filled in by then, so callers must go by the
 * return value.
 */
#include "core/picture_codec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/pixel_buffer.h"
#include "platform/glview.h"
#include "platform/log.h"

namespace {

bool SizeAllowed(uint32_t w, uint32_t h) {
  // A zero side is refused, and the byte count is formed in size_t only after both sides have
  // passed their limit.
  return w > 0 && h > 0 && w <= static_cast<uint32_t>(ZRGL::kMaxImageSide) &&
         h <= static_cast<uint32_t>(ZRGL::kMaxImageSide) && size_t{w} * h * 4 <= ZRGL::kMaxImageBytes;
}

// [SECTION] PNG

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // The position never passes the size, so the subtraction cannot wrap. A request beyond the end
  // becomes an error rather than a read outside the buffer.
  if (n > src->size - src->at) png_error(png, "truncated");
  std::memcpy(out, src->data + src->at, n);
  src->at += n;
}
// libpng requires that its error handler does not return, hence the jump back into DecodePng.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{data, size, 0};
  // Kept outside the setjmp scope's locals.
  std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>();
  // Later libpng errors land in this branch. longjmp runs no destructors, so the row table lives
  // on the heap and is deleted by hand on both ways out.
  if (setjmp(png_jmpbuf(png))) {
    delete rows;
    out->rgba.clear();
    png_destroy_read_struct(&png, &info, nullptr);
    LB_LOG("DecodePicture %s: corrupt or truncated PNG", what.c_str());
    return false;
  }
  png_set_read_fn(png, &src, PngRead);
  png_set_user_limits(png, ZRGL::kMaxImageSide, ZRGL::kMaxImageSide);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
  if (!SizeAllowed(w, h)) png_error(png, "too large");
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->bitsPerComponent = depth;
  out->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  // Everything becomes 8-bit RGBA.
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds opaque alpha where the picture has none: the pixel 10, 20, 30 becomes 10, 20, 30, 255.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are spaced w * 4 bytes apart, so a longer row would run into the next
  // one and past the buffer at the end.
  if (png_get_rowbytes(png, info) != size_t{w} * 4) png_error(png, "unexpected row size");
  out->rgba.clear();
  out->rgba.resize(size_t{w} * h * 4);
  rows->resize(h);
  // The pointers go straight into the output, so rgba must not be resized again before the read is
  // done.
  for (png_uint_32 r = 0; r < h; ++r) (*rows)[r] = out->rgba.data() + size_t{r} * w * 4;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// [SECTION] JPEG

struct JpegError {
  // Must stay the first member, because JpegFail casts the library's pointer to it back to
  // JpegError.
  jpeg_error_mgr base;
  jmp_buf jump;
};
void JpegFail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
// A warning means damaged data (a cut download gets a fake end marker).
void JpegMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes a negative level for warnings; trace messages have levels from 0 up and are
  // dropped.
  if (level < 0) JpegFail(cinfo);
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = JpegFail;
  err.base.emit_message = JpegMessage;
  std::vector<uint8_t>* volatile row = new std::vector<uint8_t>();
  if (setjmp(err.jump)) {
    delete row;
    out->rgba.clear();
    jpeg_destroy_decompress(&cinfo);
    LB_LOG("DecodePicture %s: corrupt, truncated or unsupported JPEG", what.c_str());
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // libjpeg cannot convert CMYK or YCCK to RGB, so these are refused along with disallowed sizes
  // before any output is allocated.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK ||
      !SizeAllowed(cinfo.image_width, cinfo.image_height))
    JpegFail(reinterpret_cast<j_common_ptr>(&cinfo));
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const uint32_t w = cinfo.output_width, h = cinfo.output_height;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->bitsPerComponent = 8;
  out->hasAlpha = false;
  out->rgba.clear();
  out->rgba.resize(size_t{w} * h * 4);
  row->resize(size_t{w} * 3);
  while (cinfo.output_scanline < h) {
    // Taken before the read, which advances output_scanline.
    const uint32_t y = cinfo.output_scanline;
    JSAMPROW rowPtr = row->data();
    jpeg_read_scanlines(&cinfo, &rowPtr, 1);
    uint8_t* dst = out->rgba.data() + size_t{y} * w * 4;
    for (uint32_t x = 0; x < w; ++x) {
      // Spreads three bytes to four: pixel 2 is read from byte 6 of the row and written at byte 8,
      // with its alpha at byte 11.
      std::memcpy(dst + x * 4, row->data() + x * 3, 3);
      dst[x * 4 + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete row;
  return true;
}

}  // namespace

bool DecodePicture(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what) {
  *out = DecodedPicture{};
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return DecodePng(data, size, out, what);
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data, size, out, what);
  LB_LOG("DecodePicture %s: neither PNG nor JPEG (%zu bytes)", what.c_str(), size);
  return false;
}

DecodedPicture ScalePicture(const DecodedPicture& in, int width, int height) {
  DecodedPicture out;
  out.bitsPerComponent = in.bitsPerComponent;
  out.hasAlpha = in.hasAlpha;
  // A refused size gives a result without pixels; only the depth and the alpha flag are carried
  // over.
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 ||
      !SizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
    return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * height * 4);
  // The picture keeps its aspect: the middle of it that has the target's
  // shape fills the target (a 100 x 60 head becomes its middle square).
  float srcW = float(in.width), srcH = float(in.height);
  // Cross-multiplying compares the two shapes without dividing. For 100 x 60 scaled to 50 x 50,
  // 5000 exceeds 3000, so srcW becomes 60 and left becomes 20.
  if (srcW * height > srcH * width) srcW = srcH * width / height;
  else srcH = srcW * height / width;
  const float left = (in.width - srcW) / 2, top = (in.height - srcH) / 2;
  for (int y = 0; y < height; ++y) {
    // Maps pixel centres rather than corners: from 4 rows to 2, row 0 lands at 0.5 and blends
    // source rows 0 and 1 equally. Enlarging can give positions outside the picture, such as
    // -0.25, which the clamp brings back to the edge.
    const float fy = std::clamp(top + (y + 0.5f) * srcH / height - 0.5f, 0.0f, float(in.height - 1));
    const int y0 = int(fy), y1 = std::min(y0 + 1, in.height - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp(left + (x + 0.5f) * srcW / width - 0.5f, 0.0f, float(in.width - 1));
      const int x0 = int(fx), x1 = std::min(x0 + 1, in.width - 1);
      const float tx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return float(in.rgba[(size_t(py) * in.width + px) * 4 + c]); };
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        // Blends of byte values stay within 0 to 255, so the rounded result fits the cast.
        out.rgba[(size_t(y) * width + x) * 4 + c] = uint8_t(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  return out;
}

bool WritePicturePng(const DecodedPicture& picture, const std::string& path) {
  lb::FrameImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba.assign(picture.rgba.begin(), picture.rgba.end());
  // Written beside the target and renamed once complete, so a failed write leaves no partial
  // picture under the final name.
  const std::string tmp = path + ".part";
  if (!lb::WritePng(tmp, image) || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    LB_LOG("WritePicturePng cannot write %s", path.c_str());
    return false;
  }
  return true;
}

/*
 * Decodes PNG and JPEG bytes in memory to 8-bit RGBA, scales the pixels and encodes them as PNG.
 * Each decode passes through DecodeAny, which picks the decoder by the leading bytes, while a
 * Limits value carries what differs between callers. Both decoders check the header's size before
 * they allocate pixels, and they leave by longjmp on failure, so their working vectors live on the
 * heap and are deleted on both exits. DecodeFitted follows a reduced JPEG decode with the
 * averaging ScaleTo; pictures for controls are decoded under the strict limits and cropped to
 * shape by ScalePicture.
 */
#include "platform/picture_codec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/glview.h"
#include "platform/log.h"

namespace lb::picture {
namespace {

// What a use lets through. The game's controls want what the engine can
// hold and nothing damaged; pictures handed between applications are held
// to their use's cap and shown as far as they decode.
struct Limits {
  uint64_t maxPixels;
  uint32_t maxSide;
  // Only the JPEG path reads this; a PNG error ends the decode under any limits.
  bool refuseDamagedJpeg;
  // A JPEG is decoded at the smallest of its reduced scales that still
  // holds the picture fitted into this box (0: whole).
  int fitWidth = 0, fitHeight = 0;
  // Asked between rows; true gives up without a log line.
  bool (*stop)() = nullptr;
  // The picture's own size, as its header gives it.
  uint32_t* sourceWidth = nullptr;
  uint32_t* sourceHeight = nullptr;
};

bool Stopped(const Limits& limits) { return limits.stop != nullptr && limits.stop(); }

// The decoders call this once the size has passed, so a refused picture leaves the caller's
// numbers as they were. A JPEG's header size is needed apart from its decoded size, which may be
// reduced.
void NoteSource(const Limits& limits, uint32_t w, uint32_t h) {
  if (limits.sourceWidth != nullptr) *limits.sourceWidth = w;
  if (limits.sourceHeight != nullptr) *limits.sourceHeight = h;
}

// The scale (at most 1: never enlarged) that fits a w x h picture into
// the box; w and h are not 0.
double FitScale(uint32_t w, uint32_t h, int fitWidth, int fitHeight) {
  // A 4000 x 3000 picture in a 1000 x 1000 box gives min(1, 0.25, 0.333) = 0.25; a 200 x 100 one
  // stays at 1.
  return std::min({1.0, static_cast<double>(fitWidth) / w, static_cast<double>(fitHeight) / h});
}

// The scale (in eighths, 1 to 8) that still holds a w x h picture fitted
// into the box, never enlarged.
unsigned EighthsToFit(uint32_t w, uint32_t h, int fitWidth, int fitHeight) {
  // Without a box the answer is eight eighths, the full size.
  if (fitWidth <= 0 || fitHeight <= 0 || w == 0 || h == 0) return 8;
  const double s = FitScale(w, h, fitWidth, fitHeight);
  // Rounding up keeps the decode at least as large as the fit: 0.3 is 2.4 eighths and becomes 3.
  // The small subtraction stops a rounding error from lifting an exact 2 to 3. Below one eighth
  // the result stays 1 and ScaleTo does the rest.
  return std::clamp(static_cast<unsigned>(std::ceil(s * 8 - 1e-9)), 1u, 8u);
}
// libpng's own default side limit, for the uses that set none.
constexpr uint32_t kLibpngSideLimit = 1000000;

// Limits are inclusive. The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in
// 32.
bool SizeAllowed(uint32_t w, uint32_t h, const Limits& limits) {
  return w > 0 && h > 0 && w <= limits.maxSide && h <= limits.maxSide && uint64_t{w} * h <= limits.maxPixels;
}

bool IsJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

// [SECTION] PNG

struct PngSource {
  const uint8_t* data;
  size_t size;
  // Bytes handed out so far; PngRead keeps it at or below `size`, so size - at cannot wrap.
  size_t at;
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when n bytes are left.
  if (n > src->size - src->at) png_error(png, "truncated");
  std::memcpy(out, src->data + src->at, n);
  src->at += n;
}
// libpng requires that an error handler never returns. The message is dropped because DecodePng
// writes its own log line.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// `out` is the caller's: nothing with a destructor lives in this frame,
// which a longjmp leaves without running them.
bool DecodePng(const uint8_t* data, size_t size, const Limits& limits, const char* tag, DecodedPicture* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{data, size, 0};
  // The jump would skip a local vector's destructor, so it is held by pointer and deleted by hand
  // on both exits.
  std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>();
  // Set after setjmp and read after the jump, so it must be volatile to have a defined value
  // there. True means the log line is already written or none is wanted.
  volatile bool refused = false;
  // Errors raised inside libpng and the png_error calls below both land here, so the cleanup
  // stands in one place.
  if (setjmp(png_jmpbuf(png))) {
    delete rows;
    // The unfilled pixels go with the picture: nothing half-decoded shows.
    out->rgba = {};
    png_destroy_read_struct(&png, &info, nullptr);
    if (!refused) LB_LOG("%s: corrupt or truncated PNG", tag);
    return false;
  }
  png_set_read_fn(png, &src, PngRead);
  // For the game's controls this is min(16384, 1000000) = 16384. libpng refuses a longer side
  // within png_read_info, before SizeAllowed is asked.
  png_set_user_limits(png, std::min(limits.maxSide, kLibpngSideLimit), std::min(limits.maxSide, kLibpngSideLimit));
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
  if (!SizeAllowed(w, h, limits)) {
    LB_LOG("%s: a PNG of %u x %u pixels is refused", tag, static_cast<unsigned>(w), static_cast<unsigned>(h));
    refused = true;
    png_error(png, "too large");
  }
  NoteSource(limits, w, h);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  // Taken before the conversions below, so a 16-bit or a 4-bit palette source keeps its own depth
  // here although the pixels end up 8-bit.
  out->bitsPerComponent = depth;
  // A tRNS chunk gives transparency to colour types that have no alpha channel of their own.
  out->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  // Everything becomes 8-bit RGBA.
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque alpha byte to rows that have none; rows with real or tRNS alpha are left alone.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Returns 7 for an interlaced picture and 1 otherwise.
  const int passes = png_set_interlace_handling(png);
  // The row size reported below includes the conversions only after this call.
  png_read_update_info(png, info);
  // The rows are laid w * 4 bytes apart, so a longer one would overwrite its neighbour or run past
  // the buffer.
  if (png_get_rowbytes(png, info) != size_t{w} * 4) png_error(png, "unexpected row size");
  out->rgba.resize(size_t{w} * h * 4);
  rows->resize(h);
  // The pointers are taken after the resize, and rgba must not be resized again while they are in
  // use. At a width of 10, row 2 starts at byte 80.
  for (png_uint_32 r = 0; r < h; ++r) (*rows)[r] = out->rgba.data() + size_t{r} * w * 4;
  // Row by row, so a decode the process no longer wants ends at once.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 r = 0; r < h; ++r) {
      if (Stopped(limits)) {
        refused = true;
        png_error(png, "stopped");
      }
      // Each pass needs the same row memory: an interlaced pass adds its own pixels to those of
      // earlier passes.
      png_read_row(png, (*rows)[r], nullptr);
    }
  }
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// [SECTION] JPEG

struct JpegError {
  // Must stay the first member: the handlers cast libjpeg's pointer to it back to JpegError.
  jpeg_error_mgr base;
  jmp_buf jump;
  const char* tag;
  bool refuseDamaged;
  // True when the failure has its log line already, or is a stop that should have none.
  bool logged;
};

// libjpeg requires that error_exit does not return. DecodeJpeg also calls this for its own
// refusals, so they share the setjmp cleanup.
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  if (!err->logged) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LB_LOG("%s: the JPEG does not decode (%s)", err->tag, text);
  }
  std::longjmp(err->jump, 1);
}
// A warning means damaged data (a cut download gets a made-up end marker).
void OnJpegMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings and the others are trace messages. When damage is tolerated,
  // returning lets libjpeg carry on with what it has.
  if (level < 0 && reinterpret_cast<JpegError*>(cinfo->err)->refuseDamaged) OnJpegError(cinfo);
}

bool DecodeJpeg(const uint8_t* data, size_t size, const Limits& limits, const char* tag, DecodedPicture* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // jpeg_std_error fills in the default handlers, so the two replacements come after it. All are
  // in place before jpeg_create_decompress, which can itself report an error.
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  err.base.emit_message = OnJpegMessage;
  err.tag = tag;
  err.refuseDamaged = limits.refuseDamagedJpeg;
  err.logged = false;
  std::vector<uint8_t>* volatile row = new std::vector<uint8_t>();
  // No log line is written here: OnJpegError has written it, or `logged` told it not to.
  if (setjmp(err.jump)) {
    delete row;
    out->rgba = {};
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height, limits)) {
    LB_LOG("%s: a JPEG of %u x %u pixels is refused", tag, cinfo.image_width, cinfo.image_height);
    err.logged = true;
    OnJpegError(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  // libjpeg has no conversion from these colour spaces to RGB, so they are refused with a reason
  // of their own.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    LB_LOG("%s: a CMYK JPEG is not shown", tag);
    err.logged = true;
    OnJpegError(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  NoteSource(limits, cinfo.image_width, cinfo.image_height);
  // The output settings count only between jpeg_read_header and jpeg_start_decompress, which fixes
  // the output size from them.
  cinfo.out_color_space = JCS_RGB;
  // The decoder's own reduced scales cost a fraction of a whole decode.
  cinfo.scale_num = EighthsToFit(cinfo.image_width, cinfo.image_height, limits.fitWidth, limits.fitHeight);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  // The reduced size, not the header's: 4000 x 3000 at 2 eighths gives 1000 x 750.
  const uint32_t w = cinfo.output_width, h = cinfo.output_height;
  const int components = cinfo.output_components;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->bitsPerComponent = 8;
  out->hasAlpha = false;
  // Every pixel is written below, its alpha with it: the buffer is not
  // filled first. A decode that fails jumps out and frees it.
  out->rgba.resize(size_t{w} * h * 4);
  // One scanline without alpha; it is widened to RGBA as it is copied out.
  row->resize(size_t{w} * components);
  while (cinfo.output_scanline < h) {
    if (Stopped(limits)) {
      err.logged = true;
      OnJpegError(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    // Read before the call below, which advances output_scanline.
    const uint32_t y = cinfo.output_scanline;
    JSAMPROW rowPtr = row->data();
    jpeg_read_scanlines(&cinfo, &rowPtr, 1);
    uint8_t* dst = out->rgba.data() + size_t{y} * w * 4;
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* src = row->data() + size_t{x} * components;
      dst[x * 4] = src[0];
      // A single-component row repeats its grey value in all three colours.
      dst[x * 4 + 1] = components >= 3 ? src[1] : src[0];
      dst[x * 4 + 2] = components >= 3 ? src[2] : src[0];
      dst[x * 4 + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete row;
  return true;
}

// Callers must go by the result: a decode that fails late empties rgba but can leave width and
// height set.
bool DecodeAny(const uint8_t* data, size_t size, const Limits& limits, const char* tag, DecodedPicture* out) {
  *out = DecodedPicture{};
  if (data != nullptr && IsPng(data, size)) return DecodePng(data, size, limits, tag, out);
  if (data != nullptr && IsJpeg(data, size)) return DecodeJpeg(data, size, limits, tag, out);
  LB_LOG("%s: %zu bytes that are neither PNG nor JPEG", tag, size);
  return false;
}

}  // namespace

// The size is tested first, so shorter input is not read past its end.
bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

std::optional<Rgba> Decode(const uint8_t* data, size_t size, uint64_t maxPixels) {
  if (data == nullptr || size == 0) return std::nullopt;
  // A caller can lower the pixel cap but not raise it above kMaxPixels. The false accepts damaged
  // JPEGs.
  const Limits limits{std::min(maxPixels, kMaxPixels), kLibpngSideLimit, false};
  DecodedPicture picture;
  if (!DecodeAny(data, size, limits, "Picture", &picture)) return std::nullopt;
  Rgba out;
  out.width = picture.width;
  out.height = picture.height;
  out.pixels = std::move(picture.rgba);
  return out;
}

std::optional<Fitted> DecodeFitted(const uint8_t* data, size_t size, int fitWidth, int fitHeight, uint64_t maxPixels,
                                   bool (*stop)()) {
  if (data == nullptr || size == 0 || fitWidth <= 0 || fitHeight <= 0) return std::nullopt;
  uint32_t sourceWidth = 0, sourceHeight = 0;
  Limits limits{std::min(maxPixels, kMaxPixels), kLibpngSideLimit, false};
  limits.fitWidth = fitWidth;
  limits.fitHeight = fitHeight;
  limits.stop = stop;
  limits.sourceWidth = &sourceWidth;
  limits.sourceHeight = &sourceHeight;
  DecodedPicture decoded;
  if (!DecodeAny(data, size, limits, "Picture", &decoded) || sourceWidth == 0 || sourceHeight == 0) return std::nullopt;
  Fitted out;
  out.sourceWidth = static_cast<int>(sourceWidth);
  out.sourceHeight = static_cast<int>(sourceHeight);
  // Worked out from the header's size, so a reduced decode does not change the target. For 4000 x
  // 3000 in 300 x 300 the scale is 0.075: the JPEG decodes at one eighth as 500 x 375, then
  // shrinks to 300 x 225.
  const double s = FitScale(sourceWidth, sourceHeight, fitWidth, fitHeight);
  // A very thin picture would round to 0: 1000 x 1 at 0.1 becomes 100 x 1.
  const int w = std::max(1, static_cast<int>(std::lround(sourceWidth * s)));
  const int h = std::max(1, static_cast<int>(std::lround(sourceHeight * s)));
  out.picture.width = decoded.width;
  out.picture.height = decoded.height;
  out.picture.pixels = std::move(decoded.rgba);
  // PNGs arrive here at full size, since only JPEGs have reduced scales; a decode that already
  // fits exactly is kept as it is.
  if (w != decoded.width || h != decoded.height) out.picture = ScaleTo(out.picture, w, h);
  return out;
}

// Each target pixel averages the source pixels its square covers.
Rgba ScaleTo(const Rgba& in, int width, int height) {
  Rgba out;
  out.width = std::max(1, width);
  out.height = std::max(1, height);
  const size_t bytes = static_cast<size_t>(out.width) * out.height * 4;
  // The loops index by width and height alone, so the buffer must match them exactly.
  if (in.width <= 0 || in.height <= 0 ||
      in.pixels.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
    // Nothing to scale: a clear picture, never whatever the heap held.
    out.pixels.assign(bytes, 0);
    return out;
  }
  // The loops below write every byte.
  out.pixels.resize(bytes);
  for (int y = 0; y < out.height; ++y) {
    // Shrinking 5 rows to 2 gives rows 0-1 and 2-4: each source row is used once, with no gap.
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * in.height / out.height);
    // When enlarging, the range could be empty; at least one row keeps n from being 0 in the
    // division below.
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * in.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * in.width / out.width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * in.width / out.width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += in.pixels[(static_cast<size_t>(sy) * in.width + sx) * 4 + c];
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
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
  // With no memory given, libpng only reports the size needed; the second call writes the bytes.
  // The row stride of 0 means rows packed without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr)) return std::nullopt;
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.pixels.data(), 0, nullptr)) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::vector<uint8_t>> ScaledPng(const uint8_t* data, size_t size, double scale, uint64_t maxPixels) {
  // Written as a negated range so that NaN is refused too.
  if (!(scale > 0 && scale <= 1)) return std::nullopt;
  std::optional<Rgba> picture = Decode(data, size, maxPixels);
  if (!picture) return std::nullopt;
  // A side that rounds to 0 is raised to 1 by ScaleTo.
  return EncodePng(ScaleTo(*picture, static_cast<int>(std::lround(picture->width * scale)),
                           static_cast<int>(std::lround(picture->height * scale))));
}

}  // namespace lb::picture

namespace {

// Four bytes a pixel turn the byte limit into 67108864 pixels, so 8192 x 8192 and 16384 x 4096
// both just fit.
const lb::picture::Limits kControlLimits{lb::picture::kMaxBytes / 4, static_cast<uint32_t>(lb::picture::kMaxSide),
                                         true};

// The same limits applied to a target size. The sides are tested before they are multiplied, which
// keeps the product small.
bool ControlSizeAllowed(int w, int h) {
  return w > 0 && h > 0 && w <= lb::picture::kMaxSide && h <= lb::picture::kMaxSide &&
         size_t(w) * size_t(h) * 4 <= lb::picture::kMaxBytes;
}

}  // namespace

bool DecodePicture(const uint8_t* data, size_t size, DecodedPicture* out, const std::string& what) {
  const std::string tag = "DecodePicture " + what;
  return lb::picture::DecodeAny(data, size, kControlLimits, tag.c_str(), out);
}

DecodedPicture ScalePicture(const DecodedPicture& in, int width, int height) {
  DecodedPicture out;
  out.bitsPerComponent = in.bitsPerComponent;
  out.hasAlpha = in.hasAlpha;
  // A refused size gives a picture of 0 x 0 that still carries the source's depth and alpha flag.
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 || !ControlSizeAllowed(width, height)) return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * height * 4);
  // The picture keeps its aspect: the middle of it that has the target's
  // shape fills the target (a 100 x 60 head becomes its middle square).
  float srcW = float(in.width), srcH = float(in.height);
  // Compares the two aspects by cross-multiplying. For 100 x 60 into 50 x 50, 5000 > 3000, so srcW
  // becomes 60 and `left` 20.
  if (srcW * height > srcH * width) srcW = srcH * width / height;
  else srcH = srcW * height / width;
  const float left = (in.width - srcW) / 2, top = (in.height - srcH) / 2;
  for (int y = 0; y < height; ++y) {
    // Pixel centres are mapped, hence the half added and taken off again: 4 rows into 2 puts
    // target row 0 at 0.5, halfway between source rows 0 and 1. The clamp holds edge positions
    // inside the picture.
    const float fy = std::clamp(top + (y + 0.5f) * srcH / height - 0.5f, 0.0f, float(in.height - 1));
    const int y0 = int(fy), y1 = std::min(y0 + 1, in.height - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp(left + (x + 0.5f) * srcW / width - 0.5f, 0.0f, float(in.width - 1));
      const int x0 = int(fx), x1 = std::min(x0 + 1, in.width - 1);
      const float tx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        // Relies on in.rgba holding width * height * 4 bytes, as the decoders leave it.
        auto at = [&](int px, int py) { return float(in.rgba[(size_t(py) * in.width + px) * 4 + c]); };
        // This `top` is a colour value and hides the crop offset of the same name, which is
        // already part of fy.
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        // A blend with weights from 0 to 1 stays within 0 to 255, so the cast loses nothing.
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
  const std::string tmp = path + ".part";
  // The rename runs only after a complete write; on failure the temporary is removed and an
  // earlier file at `path` stays.
  if (!lb::WritePng(tmp, image) || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    LB_LOG("WritePicturePng cannot write %s", path.c_str());
    return false;
  }
  return true;
}

// JPEG through libjpeg-turbo, decoded to RGB and padded like PNG pages.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "engine/image_loader.h"
#include "platform/log.h"

namespace ZRGL {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void OnError(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }
// Warnings mean damaged data (a truncated download is padded with a fake
// end marker): refuse the file rather than show a half-grey picture.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnError(cinfo);
}

// Largest compressed file taken in (covers and pictures are far smaller).
constexpr size_t kMaxJpegBytes = size_t{64} << 20;

// Reads the rest of the file; false when it is empty or too large.
bool Slurp(File& file, std::vector<uint8_t>* bytes) {
  const size_t n = file.Remaining();
  if (n == 0 || n > kMaxJpegBytes) return false;
  bytes->resize(n);
  return file.ReadExact(bytes->data(), n);
}

// Decodes the header (and with `buffer` the pixels). The compressed bytes
// are kept by the caller, so nothing with a destructor lives in here.
int Decode(const std::vector<uint8_t>& bytes, PixelBuffer* buffer, int* width, int* height) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.emit_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    LB_LOG("ImageReaderJPEG::ReadInto corrupt or truncated JPEG");
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  // Progressive files keep every coefficient until the last scan: the same
  // ceiling as a decoded image (past it the library errors out).
  cinfo.mem->max_memory_to_use = static_cast<long>(kMaxImageBytes);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK || cinfo.image_width == 0 ||
      cinfo.image_height == 0 || cinfo.image_width > kMaxImageSide || cinfo.image_height > kMaxImageSide) {
    jpeg_destroy_decompress(&cinfo);
    LB_LOG("ImageReaderJPEG::ReadInto unsupported JPEG");
    return 0;
  }
  // Every scan codes each block of its component in one bit or more, and
  // no block covers more than 32 x 32 pixels: a header claiming more
  // blocks than the file has bits is refused before anything is made.
  const uint64_t blocks = ((uint64_t{cinfo.image_width} + 31) / 32) * ((uint64_t{cinfo.image_height} + 31) / 32);
  if (blocks > uint64_t{bytes.size()} * 8) {
    jpeg_destroy_decompress(&cinfo);
    LB_LOG("ImageReaderJPEG::ReadInto %u x %u pixels cannot come from %zu bytes", cinfo.image_width,
           cinfo.image_height, bytes.size());
    return 0;
  }
  *width = static_cast<int>(cinfo.image_width);
  *height = static_cast<int>(cinfo.image_height);
  if (!buffer) {
    jpeg_destroy_decompress(&cinfo);
    return 1;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int pw = PaddedTextureSide(*width), ph = PaddedTextureSide(*height);
  if (cinfo.output_components != 3 || !buffer->Reset(pw, ph, kFormatRGB888, 1, 1)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  buffer->ClearMargins(*width, *height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = buffer->LevelData(0) + static_cast<size_t>(cinfo.output_scanline) * pw * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 1;
}

}  // namespace

int ImageReaderJPEG::AcceptsExtension(const std::string& ext) {
  return ext == ".jpg" || ext == ".JPG" || ext == ".jpeg" || ext == ".JPEG";
}

bool ImageReaderJPEG::Sniff(const uint8_t* h, size_t n) { return n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF; }

int ImageReaderJPEG::ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) {
  std::vector<uint8_t> bytes;
  if (!Slurp(file, &bytes) || !Decode(bytes, nullptr, &width, &height)) return 0;
  format = kFormatRGB888;
  layers = 1;
  hasMipmaps = 0;
  levelCount = 1;
  return 1;
}

int ImageReaderJPEG::ReadInto(File& file, PixelBuffer& buffer) {
  std::vector<uint8_t> bytes;
  int w = 0, h = 0;
  if (!Slurp(file, &bytes) || !Decode(bytes, &buffer, &w, &h)) return 0;
  levelCount = 1;
  return 1;
}

}  // namespace ZRGL

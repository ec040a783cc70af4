/*
 * Encodes packed RGBA pixels as an in-memory JPEG through libjpeg, row by row, leaving alpha out.
 * A fatal libjpeg error is logged, then jumps back into the encoder, which returns false.
 */
#include "platform/jpeg_writer.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/log.h"

namespace lb {

namespace {
struct ErrorJump {
  // Must stay first: OnError casts this member's address back to the whole ErrorJump.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// libjpeg requires that error_exit never returns; its default one ends the process.
void OnError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  LB_LOG("EncodeJpeg: %s", text);
  std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}
}  // namespace

bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>* out) {
  out->clear();
  LB_FAIL_IF(rgba == nullptr || width <= 0 || height <= 0 || width > 65500 || height > 65500, false,
             "EncodeJpeg: no picture (%d x %d)", width, height);
  jpeg_compress_struct cinfo{};
  ErrorJump err{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Built before setjmp, so the jump back skips no destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Must follow jpeg_set_defaults, which sets its own quality.
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows have no padding: at width 100, row 2 starts at byte 800.
    const uint8_t* src = rgba + static_cast<size_t>(cinfo.next_scanline) * width * 4;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = src[x * 4];
      row[x * 3 + 1] = src[x * 4 + 1];
      row[x * 3 + 2] = src[x * 4 + 2];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Flushes the last bytes and settles buffer and size, so the copy comes after it.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  out->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

}  // namespace lb

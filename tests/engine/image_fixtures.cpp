/*
 * Builds small BMP, DDS, PVR, PNG and JPEG files as byte strings. The first three are written
 * field by field at fixed offsets into a zero-filled header, so a field not written is 0; PNG and
 * JPEG go through libpng and libjpeg. Sizes are not checked against the pixel data, which lets a
 * test produce a header that disagrees with its contents.
 */
#include "image_fixtures.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace imgfix {

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. It
// overwrites in place, so b must already reach at + 4.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

Bytes Bmp(int bpp, int width, int height, bool topDown, const std::vector<uint8_t>& px,
          const std::vector<uint8_t>& pal) {
  const int bytes = bpp / 8;
  const int rowBytes = bytes * width;
  // Rows are rounded up to a multiple of four bytes: three 24-bit pixels take 9 and are stored as
  // 12.
  const int padded = (rowBytes + 3) / 4 * 4;
  const int colours = static_cast<int>(pal.size() / 3);
  Bytes b(54 + colours * 4, '\0');
  Put16(b, 0, 19778);
  // The pixels begin after the 54 header bytes and four bytes per palette colour.
  Put32(b, 10, 54 + colours * 4);
  Put32(b, 14, 40);
  Put32(b, 18, width);
  // A negative height tells a reader that the rows are stored top first.
  Put32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint16_t>(bpp));
  Put32(b, 46, colours);
  for (int i = 0; i < colours; ++i) {  // stored B, G, R, 0
    b[54 + i * 4] = static_cast<char>(pal[i * 3 + 2]);
    b[54 + i * 4 + 1] = static_cast<char>(pal[i * 3 + 1]);
    b[54 + i * 4 + 2] = static_cast<char>(pal[i * 3]);
  }
  for (int r = 0; r < height; ++r) {
    // The input is top row first. A bottom-up file therefore begins with the last input row: with
    // height 2, r = 0 copies row 1.
    const int src = topDown ? r : height - 1 - r;
    Bytes row(padded, '\0');
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < bytes; ++c) {
        uint8_t v = px[(src * width + x) * bytes + c];
        // RGB(A) -> BGR(A)
        int dc = (bytes >= 3 && c < 3) ? 2 - c : c;
        row[x * bytes + dc] = static_cast<char>(v);
      }
    b += row;
  }
  return b;
}

Bytes Dds(int width, int height, int bpp, uint32_t mips, uint32_t caps, uint32_t caps2, const Bytes& data,
          uint32_t pfFlags) {
  Bytes b(128, '\0');
  Put32(b, 0, 0x20534444u);
  Put32(b, 4, 124);
  Put32(b, 8, 0x1007 | (mips > 1 ? 0x20000 : 0));
  Put32(b, 12, height);
  Put32(b, 16, width);
  Put32(b, 28, mips);
  Put32(b, 76, 32);
  Put32(b, 80, pfFlags);
  Put32(b, 88, bpp);
  Put32(b, 108, caps);
  Put32(b, 112, caps2);
  // Appended as given, whatever the header claims about size and levels.
  return b + data;
}

Bytes Pvr(int width, int height, uint32_t mips, uint32_t type, const Bytes& data) {
  Bytes b(52, '\0');
  Put32(b, 0, 52);
  Put32(b, 4, height);
  Put32(b, 8, width);
  Put32(b, 12, mips);
  Put32(b, 16, type);
  // The real length of the data, even where the dimensions call for more.
  Put32(b, 20, static_cast<uint32_t>(data.size()));
  Put32(b, 44, 0x21525650u);
  Put32(b, 48, 1);
  return b + data;
}

namespace {
// libpng hands over the file in pieces; the string set as its io pointer collects them.
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// Memory needs no flushing, but passing null would select libpng's own flush for a FILE.
void PngFlush(png_structp) {}
}  // namespace

Bytes Png(int width, int height, int colourType, const std::vector<uint8_t>& px, const std::vector<uint8_t>& pal,
          const std::vector<uint8_t>& trns, int depth) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  // A trailing group of fewer than three bytes is ignored.
  for (size_t i = 0; i + 2 < pal.size(); i += 3) colours.push_back({pal[i], pal[i + 1], pal[i + 2]});
  // The palette and its transparency must be set before png_write_info, which writes them out.
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                 : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // Rows are packed to whole bytes: three 4-bit indexes are 12 bits and take 2 bytes. px must be
  // laid out the same way.
  const size_t rowBytes = (static_cast<size_t>(width) * channels * depth + 7) / 8;
  for (int r = 0; r < height; ++r) png_write_row(png, const_cast<png_bytep>(px.data() + r * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // libjpeg allocates this buffer, as it starts out null, and the caller has to free it. Pointer
  // and size are final only after jpeg_finish_compress.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + c.next_scanline * width * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(reinterpret_cast<char*>(mem), size);
  std::free(mem);
  return out;
}

}  // namespace imgfix

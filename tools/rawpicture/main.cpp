// rawpicture IN.png OUT
//
// Writes the PNG's pixels as a raw picture (platform/launch_picture.h):
// the head, then RGBA rows, top row first. Written to OUT.tmp and renamed,
// so a failed run leaves no half file for the launch to map.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/launch_picture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rawpicture IN.png OUT\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "rawpicture: %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > lb::kRawPictureMaxSide ||
      image.height > lb::kRawPictureMaxSide) {
    std::fprintf(stderr, "rawpicture: %s is %u x %u pixels\n", argv[1], image.width, image.height);
    png_image_free(&image);
    return 1;
  }
  std::vector<uint8_t> out(lb::kRawPictureHead + PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data() + lb::kRawPictureHead, 0, nullptr)) {
    std::fprintf(stderr, "rawpicture: %s: %s\n", argv[1], image.message);
    return 1;
  }
  for (size_t i = 0; i < sizeof lb::kRawPictureMagic; ++i) out[i] = static_cast<uint8_t>(lb::kRawPictureMagic[i]);
  for (int b = 0; b < 4; ++b) {
    out[8 + b] = static_cast<uint8_t>(image.width >> (8 * b));
    out[12 + b] = static_cast<uint8_t>(image.height >> (8 * b));
  }
  const std::string tmp = std::string(argv[2]) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  const bool written = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f != nullptr && std::fclose(f) != 0) return 1;
  if (!written || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "rawpicture: cannot write %s\n", argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

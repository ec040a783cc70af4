/*
 * Makes a message's JPEG thumbnail by decoding a picture and encoding it again.
 */
#include "sdk/social2/nr_objects.h"

#include "platform/jpeg_writer.h"
#include "platform/picture_codec.h"

namespace {
// The quality 0.6 the NR app's thumbnails are made at.
constexpr int kThumbQuality = 60;
}  // namespace

void NRMediaMessage::setThumbImage(const std::vector<uint8_t>& picture) {
  if (picture.empty()) return;
  std::optional<lb::picture::Rgba> pixels =
      lb::picture::Decode(picture.data(), picture.size(), lb::picture::kMaxThumbnailPixels);
  if (!pixels) return;
  std::vector<uint8_t> jpeg;
  // Encoded into a local vector first, so a failed encode cannot leave thumbData half written.
  if (lb::EncodeJpeg(pixels->pixels.data(), pixels->width, pixels->height, kThumbQuality, &jpeg)) thumbData = jpeg;
}

// The value of every image property: one key frame of a sprite container
// and the insets of its nine-part stretch. The frame belongs to its
// container; a null frame is "no image" and draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/geometry.h"

class SpriteKFrameIns;
class SpriteContainer;

namespace ZRGL {
class CommonTexture;
}

namespace MYUI {

struct ImageRef {
  const SpriteKFrameIns* frame = nullptr;
  int32_t border[4] = {0, 0, 0, 0};  // insets: left, top, right, bottom

  ImageRef() = default;
  // Key frame `frameIndex` of the named container, fetched from the sprite
  // container manager (loaded when it is not yet). A container that cannot
  // be had, or an index past its key frames, leaves the image empty.
  ImageRef(const std::string& container, uint16_t frameIndex, const std::string& alias = {},
           const std::string& textureName = {}, const int32_t* insets = nullptr, int load = 0);

  // A picture file (PNG, JPEG, ...) as one key frame of its own size, made
  // on the first request for the path and kept by the sprite container
  // manager under the path (until its Clear). An empty image (with a log
  // line) when the file cannot be decoded.
  static ImageRef FromPicture(const std::string& path);

  bool IsEmpty() const { return frame == nullptr; }
  // The key frame's width and height; (0, 0) without a frame.
  Size FrameSize() const;
  bool HasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
  static ImageRef ImageRefFromFrame(const SpriteKFrameIns* f) {
    ImageRef r;
    r.frame = f;
    return r;
  }
};

// A picture held by whoever draws it, not by the container manager: a
// container and a texture of its own, made from pixels and gone with the
// object (FromPicture's pictures stay for the life of the process). Main
// thread.
class OwnedImage {
 public:
  // `rgba` holds width x height pixels, top row first. Null without a
  // current GL context or for a size the engine does not take.
  static std::unique_ptr<OwnedImage> FromPixels(const uint8_t* rgba, int width, int height);
  ~OwnedImage();
  OwnedImage(const OwnedImage&) = delete;
  OwnedImage& operator=(const OwnedImage&) = delete;

  ImageRef Image() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What its texture holds.
  uint64_t Bytes() const { return uint64_t(width_) * uint64_t(height_) * 4; }

 private:
  OwnedImage() = default;
  int width_ = 0, height_ = 0;
  ZRGL::CommonTexture* texture_ = nullptr;
  SpriteContainer* container_ = nullptr;
};

}  // namespace MYUI

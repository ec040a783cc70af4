// The value of every image property: one key frame of a sprite container
// and the insets of its nine-part stretch. The frame belongs to its
// container; a null frame is "no image" and draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "ui/geometry.h"

class SpriteKFrameIns;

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

}  // namespace MYUI

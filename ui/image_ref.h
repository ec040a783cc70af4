// The value of every image property: one key frame of a sprite container
// and the insets of its nine-part stretch. The frame belongs to its
// container; a null frame is "no image" and draws nothing.
#pragma once

#include <cstdint>
#include <string>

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

  bool IsEmpty() const { return frame == nullptr; }
  bool HasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
  static ImageRef ImageRefFromFrame(const SpriteKFrameIns* f) {
    ImageRef r;
    r.frame = f;
    return r;
  }
};

}  // namespace MYUI

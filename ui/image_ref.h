// The value of every image property: one key frame of a sprite container
// and the insets of its nine-part stretch. The frame belongs to its
// container; a null frame is "no image" and draws nothing.
#pragma once

#include <cstdint>

class SpriteKFrameIns;

namespace MYUI {

struct ImageRef {
  const SpriteKFrameIns* frame = nullptr;
  int32_t border[4] = {0, 0, 0, 0};  // left, top, right, bottom

  bool IsEmpty() const { return frame == nullptr; }
  static ImageRef ImageRefFromFrame(const SpriteKFrameIns* f) {
    ImageRef r;
    r.frame = f;
    return r;
  }
};

}  // namespace MYUI

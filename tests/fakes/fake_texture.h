// A texture with a size and no GL texture, for geometry that only reads
// the size (no context needed).
#pragma once

#include "engine/texture.h"

namespace lbtest {

class FakeTexture : public ZRGL::Texture {
 public:
  FakeTexture(int w, int h) {
    width = w;
    height = h;
    format = 7;
  }
};

}  // namespace lbtest

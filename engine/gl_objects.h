// The GL textures and buffers the engine holds right now, with the bytes
// their storage takes (level 0 and the levels uploaded after it). Every
// creation and deletion of the engine's own GL names goes through here, so
// one line at a stage change shows at once when a screen leaves some
// behind.
#pragma once

#include <cstdint>

namespace ZRGL {

struct LiveGLObjects {
  int32_t textures = 0;
  int64_t textureBytes = 0;
  int32_t buffers = 0;
  int64_t bufferBytes = 0;
};

const LiveGLObjects& GetLiveGLObjects();

// A name created (+1) or deleted (-1), and bytes added or given back.
void CountGLTexture(int names, int64_t bytes);
void CountGLBuffer(int names, int64_t bytes);

}  // namespace ZRGL

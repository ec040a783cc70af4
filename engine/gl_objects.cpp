#include "engine/gl_objects.h"

namespace ZRGL {

namespace {
// Main thread only, like every GL call of the engine.
LiveGLObjects gLive;
}  // namespace

const LiveGLObjects& GetLiveGLObjects() { return gLive; }

void CountGLTexture(int names, int64_t bytes) {
  gLive.textures += names;
  gLive.textureBytes += bytes;
}

void CountGLBuffer(int names, int64_t bytes) {
  gLive.buffers += names;
  gLive.bufferBytes += bytes;
}

}  // namespace ZRGL

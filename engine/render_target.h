// Off-screen drawing into a texture: an OES framebuffer object with the
// texture as its colour attachment, or -- where framebuffer objects fail --
// a copy of the screen's lower-left corner taken when drawing ends.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <string>

#include "engine/texture.h"

class PixelBuffer;

namespace ZRGL {

// A texture that is drawn into.
class RenderTexture : public CommonTexture {
  ZRGL_DECLARE_CLASS();

 protected:
  RenderTexture() = default;
};

}  // namespace ZRGL

class RenderTarget : public ZRGL::RenderTexture {
  ZRGL_DECLARE_CLASS();
  // Formats (the light pixel buffer's numbering): 0 RGBA 5551, 1 RGBA
  // 4444, 2 RGB 565, 3 RGB 888, 4 RGBA 8888, 5 alpha, 6 luminance alpha.
  RenderTarget(const std::string& name, int width, int height, int format, bool withDepth,
               bool withPixelBuffer);
  ~RenderTarget() override;

  // Draws go into the target until End. The viewport keeps the design
  // space's scale with its top-left corner at the target's top left.
  void Begin();
  void End();
  void Clear(float r, float g, float b, float a);

  bool CopyMode() const { return framebuffer == 0; }

  std::string name;
  PixelBuffer* pixels = nullptr;  // owned, optional
  GLenum glInternalFormat = 0, glFormat = 0, glType = 0;
  GLenum minFilter = GL_NEAREST, magFilter = GL_NEAREST;
  GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;
  GLuint framebuffer = 0;
  GLuint depthbuffer = 0;
  uint8_t flagA = 1, flagB = 0;

 private:
  GLint savedFramebuffer_ = 0;
  GLint savedViewport_[4] = {0, 0, 0, 0};
  bool active_ = false;
};

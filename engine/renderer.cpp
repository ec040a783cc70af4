/*
 * Prepares the shared defaults for drawing, clears the buffers, and loads the projection of the
 * current camera, or of the default one when none is set, as a frame begins.
 */
#include "engine/renderer.h"

#include <GLES/gl.h>

#include "platform/glview.h"

namespace ZRGL {

ZRGL_DEFINE_CLASS(Renderer, "Renderer", ObjectRef);

namespace {
// One default object of each render property, made with the renderer.
PropertyShade* gShade = nullptr;
PropertyCull* gCull = nullptr;
PropertyAlpha* gAlpha = nullptr;
PropertyTexture* gTexture = nullptr;
PropertyZBuffer* gZBuffer = nullptr;
}  // namespace

Renderer::Renderer() {
  GetDefaultCamera();
  // The null tests let a later Renderer reuse the objects of the first.
  if (!gShade) gShade = new PropertyShade();
  if (!gCull) gCull = new PropertyCull();
  if (!gAlpha) gAlpha = new PropertyAlpha();
  if (!gTexture) gTexture = new PropertyTexture();
  if (!gZBuffer) gZBuffer = new PropertyZBuffer();
}

void Renderer::Clear(uint32_t flags, uint32_t argb, float depth, int32_t stencil) {
  // 0x80FF0000 gives red 255/255 = 1.0 and alpha 128/255, about 0.5.
  glClearColor(((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f,
               ((argb >> 24) & 0xff) / 255.0f);
  glClearDepthf(depth);
  glClearStencil(stencil);
  GLbitfield mask = 0;
  if (flags & kClearColor) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & kClearStencil) mask |= GL_STENCIL_BUFFER_BIT;
  // While draws are skipped the clear values above are still set; only the clearing is left out.
  if (mask && !lb::DrawsSkipped()) glClear(mask);
}

void Renderer::BeginFrame() {
  Camera* cam = camera_ ? camera_ : GetDefaultCamera();
  cam->ApplyProjection();
}

}  // namespace ZRGL

/*
 * Creates a texture that can be drawn into, with an optional depth buffer and pixel block, and
 * brackets the drawing. Begin holds other draws and saves the viewport and framebuffer; End puts
 * them back and releases the hold. A framebuffer name of 0 marks copy mode: drawing then goes to
 * whatever framebuffer is bound, and End copies its corner into the texture. Clear is itself a
 * Begin and End pair, and the constructor uses it to give a new framebuffer-backed texture defined
 * contents.
 */
#include "engine/render_target.h"

#include <GLES/glext.h>

#include "engine/gl_ext.h"
#include "engine/pixel_buffer.h"
#include "platform/glview.h"

ZRGL_DEFINE_CLASS(ZRGL::RenderTexture, "RenderTexture", ZRGL::CommonTexture);
ZRGL_DEFINE_CLASS(RenderTarget, "RenderTarget", ZRGL::RenderTexture);

namespace {

struct TargetFormat {
  GLenum format, type;
  int bytesPerPixel;
};

TargetFormat FormatOf(int f) {
  switch (f) {
    case 0: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2};
    case 1: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2};
    case 2: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    case 3: return {GL_RGB, GL_UNSIGNED_BYTE, 3};
    case 5: return {GL_ALPHA, GL_UNSIGNED_BYTE, 1};
    case 6: return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2};
    default: return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
  }
}

// Each target uses this size as its viewport, whatever its own size. A target 256 high gets the
// bottom edge 256 - 640 = -384, so design row 0 falls on its top row, 255.
constexpr int kDesignHeight = 640;
constexpr int kDesignWidth = 960;

}  // namespace

RenderTarget::RenderTarget(const std::string& n, int w, int h, int f, bool withDepth,
                           bool withPixelBuffer)
    : name(n) {
  width = w;
  height = h;
  format = f;
  const TargetFormat tf = FormatOf(f);
  glInternalFormat = glFormat = tf.format;
  glType = tf.type;

  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  // Rows are read without padding: at alignment 4 the GL would take a 5-pixel RGB 888 row as 16
  // bytes, at 1 as 15.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &glName);
  glBindTexture(GL_TEXTURE_2D, glName);
  // The GL's default minification filter needs mipmaps, and with only level 0 present the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
  const void* level0 = nullptr;
  if (withPixelBuffer) {
    pixels = new PixelBuffer();
    pixels->Init(f, w, h);
    level0 = pixels->GetData();
  }
  glTexImage2D(GL_TEXTURE_2D, 0, glInternalFormat, w, h, 0, glFormat, glType, level0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  if (glName) CountCreatedName(int64_t{w} * h * tf.bytesPerPixel);

  const ZRGL::GLExtensions& ext = ZRGL::GetGLExtensions();
  if (ext.framebufferObject) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &savedFramebuffer_);
    GLint savedRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &savedRenderbuffer);
    if (withDepth) {
      ext.GenRenderbuffers(1, &depthbuffer);
      ext.BindRenderbuffer(GL_RENDERBUFFER_OES, depthbuffer);
      ext.RenderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, w, h);
    }
    ext.GenFramebuffers(1, &framebuffer);
    ext.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    ext.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, glName, 0);
    if (depthbuffer)
      ext.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                  depthbuffer);
    // An incomplete framebuffer is thrown away with its depth buffer, and the zeroed names then
    // select copy mode.
    if (ext.CheckFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
      ext.DeleteFramebuffers(1, &framebuffer);
      if (depthbuffer) ext.DeleteRenderbuffers(1, &depthbuffer);
      framebuffer = 0;
      depthbuffer = 0;
    }
    // Back to the screen's buffers, whatever names they have here.
    ext.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(savedFramebuffer_));
    ext.BindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(savedRenderbuffer));
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Skipped in copy mode, where it would clear the screen instead.
  if (framebuffer) Clear(1, 1, 1, 0);
}

RenderTarget::~RenderTarget() {
  // A target destroyed between Begin and End must still give back its hold on draws.
  if (active_) lb::ReleaseDraws();
  const ZRGL::GLExtensions& ext = ZRGL::GetGLExtensions();
  if (framebuffer && ext.DeleteFramebuffers) ext.DeleteFramebuffers(1, &framebuffer);
  if (depthbuffer && ext.DeleteRenderbuffers) ext.DeleteRenderbuffers(1, &depthbuffer);
  framebuffer = depthbuffer = 0;
  delete pixels;
  pixels = nullptr;
  // The texture itself goes with the Texture base.
}

void RenderTarget::Begin() {
  // A second Begin would otherwise save the target's own viewport and framebuffer as the ones to
  // restore.
  if (active_) return;
  active_ = true;
  lb::HoldDraws();
  glGetIntegerv(GL_VIEWPORT, savedViewport_);
  if (framebuffer) {
    const ZRGL::GLExtensions& ext = ZRGL::GetGLExtensions();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &savedFramebuffer_);
    ext.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
  }
  // Design pixel (x, y) lands on target pixel (x, height - 1 - y): the
  // target holds the design space's top-left corner, rows bottom-up.
  glViewport(0, height - kDesignHeight, kDesignWidth, kDesignHeight);
}

void RenderTarget::End() {
  if (!active_) return;
  active_ = false;
  if (framebuffer) {
    ZRGL::GetGLExtensions().BindFramebuffer(GL_FRAMEBUFFER_OES,
                                            static_cast<GLuint>(savedFramebuffer_));
  } else {
    glBindTexture(GL_TEXTURE_2D, glName);
    // Redefines level 0 as RGB whatever format the target was made with, so the texture holds no
    // alpha in copy mode.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
  }
  glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
  lb::ReleaseDraws();
}

void RenderTarget::Clear(float r, float g, float b, float a) {
  Begin();
  glClearColor(r, g, b, a);
  // glClear is not bounded by the viewport, so parts of the target outside the design space are
  // cleared too.
  glClear(GL_COLOR_BUFFER_BIT);
  End();
}

// The OpenGL ES 1.x extension entry points the engine uses. The GL ES 1
// library does not export them, so they are looked up once per process
// (with a current context) and kept here.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace ZRGL {

struct GLExtensions {
  bool loaded = false;

  // GL_OES_mapbuffer; absent on some drivers, where buffers are written
  // from client memory with glBufferSubData instead.
  bool mapBuffer = false;
  PFNGLMAPBUFFEROESPROC MapBuffer = nullptr;
  PFNGLUNMAPBUFFEROESPROC UnmapBuffer = nullptr;

  // GL_OES_framebuffer_object.
  bool framebufferObject = false;
  PFNGLGENFRAMEBUFFERSOESPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSOESPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFEROESPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DOESPROC FramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEROESPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSOESPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSOESPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSOESPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFEROESPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEOESPROC RenderbufferStorage = nullptr;
  PFNGLGENERATEMIPMAPOESPROC GenerateMipmap = nullptr;  // also needs the FBO extension
};

// Loads on the first call; needs a current context then.
const GLExtensions& GetGLExtensions();

// Tests run the fallbacks on drivers that have the extensions: a hidden
// extension reads as absent until the hiding is lifted.
void HideGLExtensionsForTesting(bool mapBuffer, bool framebufferObject);

}  // namespace ZRGL

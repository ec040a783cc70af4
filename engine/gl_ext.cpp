/*
 * Looks up OpenGL ES extension functions by name on first use and hands out one table of pointers
 * and flags. gLoaded holds what the lookup found, and gVisible is the copy callers see, with
 * extensions hidden for tests marked absent.
 */
#include "engine/gl_ext.h"

#include "platform/glview.h"

namespace ZRGL {
namespace {

GLExtensions gLoaded;
GLExtensions gVisible;
bool gHideMap = false;
bool gHideFbo = false;

template <class Fn>
void Load(Fn* fn, const char* name) {
  *fn = reinterpret_cast<Fn>(lb::GetGLProcAddress(name));
}

void LoadAll() {
  // Without a current context nothing is known yet; try again later.
  if (!glGetString(GL_EXTENSIONS)) return;
  GLExtensions& e = gLoaded;
  Load(&e.MapBuffer, "glMapBufferOES");
  Load(&e.UnmapBuffer, "glUnmapBufferOES");
  // The extension string alone is not enough: both entry points must also have been found.
  e.mapBuffer = lb::HasGLExtension("GL_OES_mapbuffer") && e.MapBuffer && e.UnmapBuffer;

  Load(&e.GenFramebuffers, "glGenFramebuffersOES");
  Load(&e.DeleteFramebuffers, "glDeleteFramebuffersOES");
  Load(&e.BindFramebuffer, "glBindFramebufferOES");
  Load(&e.FramebufferTexture2D, "glFramebufferTexture2DOES");
  Load(&e.FramebufferRenderbuffer, "glFramebufferRenderbufferOES");
  Load(&e.CheckFramebufferStatus, "glCheckFramebufferStatusOES");
  Load(&e.GenRenderbuffers, "glGenRenderbuffersOES");
  Load(&e.DeleteRenderbuffers, "glDeleteRenderbuffersOES");
  Load(&e.BindRenderbuffer, "glBindRenderbufferOES");
  Load(&e.RenderbufferStorage, "glRenderbufferStorageOES");
  Load(&e.GenerateMipmap, "glGenerateMipmapOES");
  e.framebufferObject = lb::HasGLExtension("GL_OES_framebuffer_object") && e.GenFramebuffers &&
                        e.DeleteFramebuffers && e.BindFramebuffer && e.FramebufferTexture2D &&
                        e.FramebufferRenderbuffer && e.CheckFramebufferStatus &&
                        e.GenRenderbuffers && e.DeleteRenderbuffers && e.BindRenderbuffer &&
                        e.RenderbufferStorage;
  // GenerateMipmap is optional: its absence does not clear framebufferObject, but without
  // framebuffer support it is dropped.
  if (!e.framebufferObject) e.GenerateMipmap = nullptr;
  e.loaded = true;
}

// Only the flags are cleared and the pointers stay set, so callers must test the flag, not the
// pointer.
void Refresh() {
  gVisible = gLoaded;
  if (gHideMap) gVisible.mapBuffer = false;
  if (gHideFbo) gVisible.framebufferObject = false;
}

}  // namespace

const GLExtensions& GetGLExtensions() {
  // Stays false until a lookup succeeds, so a call made without a context is retried next time.
  if (!gLoaded.loaded) {
    LoadAll();
    Refresh();
  }
  return gVisible;
}

void HideGLExtensionsForTesting(bool mapBuffer, bool framebufferObject) {
  gHideMap = mapBuffer;
  gHideFbo = framebufferObject;
  Refresh();
}

}  // namespace ZRGL

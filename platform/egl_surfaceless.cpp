/*
 * Sets up an OpenGL ES 1 context without a window and paces its frames. Create opens a display,
 * picks a configuration and draws into a pbuffer or, failing that, into a frame buffer object of
 * its own. SwapBuffers ends a frame and holds the caller back until the frame before is done, or
 * the current one where fences are missing. Destroy undoes whatever part of Create succeeded, so
 * it also serves as the cleanup for each failure. A null surface_ with a live context_ means that
 * drawing goes to the frame buffer object.
 */
#include "platform/egl_surfaceless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace lb {
namespace {

// Prefers Mesa's surfaceless platform, which needs no window system. The client extensions are
// asked for with EGL_NO_DISPLAY because no display exists yet; that query may give null, hence the
// check before strstr.
EGLDisplay OpenDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (getPlatformDisplay && clientExts && std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  // EGL_PLATFORM=surfaceless in the environment makes the default display
  // surfaceless too.
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Looks up an extension function by name. F must be the pointer type that belongs to the name, as
// the cast checks nothing.
template <class F>
F Proc(const char* name) {
  return reinterpret_cast<F>(eglGetProcAddress(name));
}

}  // namespace

EglSurfaceless::~EglSurfaceless() { Destroy(); }

// May be called again on a live object: the old context goes first. On success the new context is
// current, with its draw target bound and the viewport covering the full size.
bool EglSurfaceless::Create(int width, int height) {
  Destroy();
  error_.clear();
  width_ = width;
  height_ = height;
  auto fail = [this](const char* what) {
    char buf[160];
    // The error code is read before Destroy, whose own EGL calls would replace it.
    std::snprintf(buf, sizeof buf, "%s (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    error_ = buf;
    LB_LOG("EglSurfaceless::Create %s", buf);
    Destroy();
    return false;
  };
  if (width <= 0 || height <= 0) return fail("bad size");

  EGLDisplay dpy = OpenDisplay();
  if (dpy == EGL_NO_DISPLAY) return fail("no EGL display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) return fail("eglInitialize failed");
  // Set only once the display is initialised, so a failure before this leaves Destroy nothing to
  // release.
  display_ = dpy;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI failed");

  // The sizes are minimums: at least 8 bits per colour channel and 16 of depth.
  const EGLint pbufferAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                 EGL_RED_SIZE,     8,                EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,                EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,   16,               EGL_NONE};
  const EGLint anyAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
  EGLConfig cfg = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count decides.
  bool pbuffer = eglChooseConfig(dpy, pbufferAttrs, &cfg, 1, &count) && count > 0;
  if (!pbuffer && !(eglChooseConfig(dpy, anyAttrs, &cfg, 1, &count) && count > 0))
    return fail("no OpenGL ES 1 configuration");
  config_ = cfg;

  const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttrs);
  if (ctx == EGL_NO_CONTEXT) return fail("eglCreateContext failed");
  context_ = ctx;

  // A pbuffer that cannot be made is no failure yet: surface_ stays null and the frame buffer
  // object takes over below.
  if (pbuffer) {
    const EGLint surfAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(dpy, cfg, surfAttrs);
    if (s != EGL_NO_SURFACE) surface_ = s;
  }
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  if (!eglMakeCurrent(dpy, s, s, ctx)) return fail("eglMakeCurrent failed");
  // Comes after eglMakeCurrent because GL calls need a current context.
  if (!surface_ && !CreateFramebufferObject()) return fail("no pbuffer and no frame buffer object");
  const char* displayExts = eglQueryString(dpy, EGL_EXTENSIONS);
  if (displayExts && std::strstr(displayExts, "EGL_KHR_fence_sync")) {
    createSync_ = reinterpret_cast<void*>(eglGetProcAddress("eglCreateSyncKHR"));
    waitSync_ = reinterpret_cast<void*>(eglGetProcAddress("eglClientWaitSyncKHR"));
    destroySync_ = reinterpret_cast<void*>(eglGetProcAddress("eglDestroySyncKHR"));
    // createSync_ alone tells SwapBuffers whether to use fences, so it is kept only when the wait
    // and destroy functions were found too.
    if (!waitSync_ || !destroySync_) createSync_ = nullptr;
  }
  LB_LOG("EglSurfaceless::Create %dx%d, %s, each frame waits for %s", width, height,
         surface_ ? "pbuffer" : "frame buffer object", createSync_ ? "the one before (fences)" : "itself (no fences)");
  BindDrawTarget();
  glViewport(0, 0, width, height);
  return true;
}

// Makes a colour and a depth buffer of the stored size and attaches both. Needs the context
// current. On false, names already generated stay in the members, and Create's failure path hands
// them to Destroy.
bool EglSurfaceless::CreateFramebufferObject() {
  auto genFb = Proc<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
  auto bindFb = Proc<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
  auto genRb = Proc<PFNGLGENRENDERBUFFERSOESPROC>("glGenRenderbuffersOES");
  auto bindRb = Proc<PFNGLBINDRENDERBUFFEROESPROC>("glBindRenderbufferOES");
  auto storage = Proc<PFNGLRENDERBUFFERSTORAGEOESPROC>("glRenderbufferStorageOES");
  auto attach = Proc<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>("glFramebufferRenderbufferOES");
  auto status = Proc<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
  if (!genFb || !bindFb || !genRb || !bindRb || !storage || !attach || !status) return false;
  genFb(1, &fbo_);
  bindFb(GL_FRAMEBUFFER_OES, fbo_);
  genRb(1, &colorRb_);
  bindRb(GL_RENDERBUFFER_OES, colorRb_);
  storage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width_, height_);
  attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colorRb_);
  genRb(1, &depthRb_);
  bindRb(GL_RENDERBUFFER_OES, depthRb_);
  storage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width_, height_);
  attach(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depthRb_);
  return status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
}

// With a pbuffer fbo_ is 0, which selects the surface's own buffer, so one call serves both ways
// of drawing.
void EglSurfaceless::BindDrawTarget() {
  if (!context_) return;
  if (auto bindFb = Proc<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES")) bindFb(GL_FRAMEBUFFER_OES, fbo_);
}

// Binds the draw target again as well, since other code may have left another frame buffer bound
// in this context.
bool EglSurfaceless::MakeCurrent() {
  if (!context_) return false;
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_))) return false;
  BindDrawTarget();
  return true;
}

// Expects this object's context to be current, as the flush, the fence and glFinish act on the
// current one.
void EglSurfaceless::SwapBuffers() {
  if (!context_) return;
  EGLDisplay dpy = static_cast<EGLDisplay>(display_);
  if (surface_)
    eglSwapBuffers(dpy, static_cast<EGLSurface>(surface_));
  else
    glFlush();
  // Nothing shows the frame, so nothing would ever wait for it: a software
  // rasteriser then falls behind and queues frame after frame in memory.
  // A screen's swap lets one frame be drawn while the next is built; the
  // same bound here: the frame before this one must be done.
  EGLSyncKHR fence = EGL_NO_SYNC_KHR;
  // The fence follows this frame's commands, so it signals when they are done.
  if (createSync_) fence = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(createSync_)(dpy, EGL_SYNC_FENCE_KHR, nullptr);
  if (fence == EGL_NO_SYNC_KHR) {
    glFinish();
    return;
  }
  // The first frame has no predecessor and does not wait; frame 3 waits for the fence of frame 2.
  // The old fence is then destroyed, so between calls one is kept at most.
  if (lastFence_) {
    reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(waitSync_)(dpy, static_cast<EGLSyncKHR>(lastFence_),
                                                               EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(destroySync_)(dpy, static_cast<EGLSyncKHR>(lastFence_));
  }
  lastFence_ = fence;
}

// Does nothing without a display, so repeated calls and the destructor after a failed Create are
// fine. The order matters: the fence needs destroySync_, and the GL objects need the context that
// is destroyed after them.
void EglSurfaceless::Destroy() {
  if (display_) {
    EGLDisplay dpy = static_cast<EGLDisplay>(display_);
    if (lastFence_) reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(destroySync_)(dpy, lastFence_);
    lastFence_ = nullptr;
    createSync_ = waitSync_ = destroySync_ = nullptr;
    if (context_) {
      EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
      // GL deletes names in the current context, which may be another one by now, so this one is
      // made current first.
      if (eglMakeCurrent(dpy, s, s, static_cast<EGLContext>(context_))) {
        if (fbo_) {
          if (auto delFb = Proc<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES")) delFb(1, &fbo_);
          if (auto delRb = Proc<PFNGLDELETERENDERBUFFERSOESPROC>("glDeleteRenderbuffersOES")) {
            delRb(1, &colorRb_);
            delRb(1, &depthRb_);
          }
        }
      }
      // A context that is still current would only be marked for deletion. Afterwards this thread
      // has no current context, so another object must call MakeCurrent before it draws.
      eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    }
    if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    // No eglTerminate: the display is shared by every context of the
    // process, and terminating it would pull the others down too.
  }
  display_ = config_ = context_ = surface_ = nullptr;
  fbo_ = colorRb_ = depthRb_ = 0;
}

}  // namespace lb

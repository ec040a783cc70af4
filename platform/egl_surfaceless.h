// A headless OpenGL ES 1.1 context: EGL on Mesa's surfaceless platform
// (llvmpipe when no GPU is present), drawing into a pbuffer, or into a
// frame buffer object when the driver offers no pbuffer configuration.
// After Create the context is current on the calling thread and the
// default draw target (pbuffer or bound FBO) has the requested size.
#pragma once

#include <string>

namespace lb {

class EglSurfaceless {
 public:
  EglSurfaceless() = default;
  ~EglSurfaceless();
  EglSurfaceless(const EglSurfaceless&) = delete;
  EglSurfaceless& operator=(const EglSurfaceless&) = delete;

  // False (with a log line and Error() set) when no EGL display, ES 1
  // configuration or context can be had.
  bool Create(int width, int height);
  void Destroy();
  bool IsReady() const { return context_ != nullptr; }
  // Makes the context current again and binds its draw target.
  bool MakeCurrent();
  // Binds the draw target (frame buffer 0 for a pbuffer, else the FBO).
  void BindDrawTarget();
  // Ends the frame (there is no screen to show it on) and returns once
  // the frame before it is drawn: at most two frames are in flight.
  void SwapBuffers();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool UsesFramebufferObject() const { return fbo_ != 0; }
  const std::string& Error() const { return error_; }

 private:
  bool CreateFramebufferObject();

  void* display_ = nullptr;
  void* config_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  // Fences of EGL_KHR_fence_sync; without them every frame is finished
  // before the next begins.
  void* createSync_ = nullptr;
  void* waitSync_ = nullptr;
  void* destroySync_ = nullptr;
  void* lastFence_ = nullptr;  // the frame before: drawn once it signals
  unsigned fbo_ = 0;
  unsigned colorRb_ = 0;
  unsigned depthRb_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};

}  // namespace lb

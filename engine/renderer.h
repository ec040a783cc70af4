// The engine renderer: owns the current camera, clears the frame and loads
// the projection at its start.
#pragma once

#include <cstdint>

#include "engine/camera.h"
#include "engine/render_property.h"

namespace ZRGL {

enum ClearFlags : uint32_t { kClearColor = 1, kClearDepth = 2, kClearStencil = 4 };

class Renderer : public ObjectRef, public Singleton<Renderer> {
  ZRGL_DECLARE_CLASS();
  // Made once at engine start: also makes the default camera and one
  // default object of each render property.
  Renderer();

  // Current camera, null when the default camera is in use.
  Camera* GetCamera() const { return camera_; }
  void SetCamera(Camera* camera) { camera_ = camera; }
  // Colour 0xAARRGGBB. Sets every clear value; clears only the buffers
  // whose flag is given.
  void Clear(uint32_t flags, uint32_t argb, float depth, int32_t stencil);
  void BeginFrame();
  void EndFrame() {}
  void Present() {}

 private:
  Camera* camera_ = nullptr;
};

}  // namespace ZRGL

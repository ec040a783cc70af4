// Render objects with a local and a world transform, the camera, and the
// matrix helpers of the fixed-function pipeline (column-major 4x4).
#pragma once

#include "engine/object.h"

namespace ZRGL {

struct ObjectTransform {
  float rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float scale[3] = {1, 1, 1};
  float trans[3] = {0, 0, 0};
};

class RenderObject : public ObjectNEK {
  ZRGL_DECLARE_CLASS();
  // No parent: the world transform is the local one.
  virtual void UpdateTransform();
  virtual void OnUpdated() {}

  uint8_t visible = 1;
  ObjectTransform local;
  ObjectTransform world;
};

// out := the view matrix looking from `eye` at `target`. Degenerate inputs
// give zero rows, never a division by zero.
void LookAtMatrix(float out[16], const float eye[3], const float target[3], const float up[3]);
// Maps x 0..w to -1..1 and y 0..h to 1..-1 (origin at the top left).
void OrthographicMatrix(float out[16], float width, float height, float nearZ, float farZ);

class Camera : public RenderObject {
  ZRGL_DECLARE_CLASS();
  Camera();
  void UpdateTransform() override;
  // Loads the projection matrix into the GL projection matrix mode.
  void ApplyProjection() const;

  float target[3] = {0, 0, -1};
  float up[3] = {0, 1, 0};
  float view[16];
  float projection[16];
  float extra[16];
  float lookAt[16];
};

// The camera of the 960 x 640 design space, made on first use.
Camera* GetDefaultCamera();

// Names of the vertex elements of mesh buffers, by index.
constexpr int kVertexSemanticCount = 13;
extern const char* const kVertexSemanticNames[kVertexSemanticCount];

}  // namespace ZRGL

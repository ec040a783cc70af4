/*
 * Builds view and projection matrices in OpenGL's column-major order and keeps a camera's look-at
 * matrix in step with its world position. One shared default camera maps a 960 by 640 area with y
 * running downward.
 */
#include "engine/camera.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

namespace ZRGL {
namespace {
void SetIdentity(float m[16]) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}
// A zero vector stays zero, where dividing by its length would give NaN.
void NormaliseOrZero(float v[3]) {
  float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0f) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= len;
}
void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

const char* const kVertexSemanticNames[kVertexSemanticCount] = {
    "POSITION",     "NORMAL",       "BINORMAL",     "TANGENT",    "TEXCOORD",  "BLENDINDICES",       "BLENDWEIGHT",
    "COLOR",        "INDEX",        "BONEMATRICES", "BONEPALETTE", "TRANSFORMS", "INSTANCETRANSFORMS"};

ZRGL_DEFINE_CLASS(RenderObject, "RenderObject", ObjectNEK);
ZRGL_DEFINE_CLASS(Camera, "Camera", RenderObject);

void RenderObject::UpdateTransform() { world = local; }

// The third axis points from target to eye, so the view looks along negative z. If eye equals
// target, or `up` is parallel to the view, axes become zero and the matrix flattens everything.
void LookAtMatrix(float out[16], const float eye[3], const float target[3], const float up[3]) {
  float f[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
  NormaliseOrZero(f);
  float s[3];
  Cross(up, f, s);
  NormaliseOrZero(s);
  float u[3];
  Cross(f, s, u);
  std::memset(out, 0, 16 * sizeof(float));
  const float* rows[3] = {s, u, f};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out[c * 4 + r] = rows[r][c];
    // Moves the eye to the origin.
    out[12 + r] = -Dot(rows[r], eye);
  }
  out[15] = 1.0f;
}

// With w = 960, x 0 maps to -1 and 960 to 1; y 0 maps to 1, the top. Zero w or h, or n equal to f,
// divides by zero.
void OrthographicMatrix(float out[16], float w, float h, float n, float f) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 2.0f / w;
  out[5] = -2.0f / h;
  out[10] = 2.0f / (n - f);
  out[12] = -1.0f;
  out[13] = 1.0f;
  out[14] = (n + f) / (n - f);
  out[15] = 1.0f;
}

Camera::Camera() {
  SetIdentity(view);
  SetIdentity(projection);
  SetIdentity(extra);
  SetIdentity(lookAt);
}

void Camera::UpdateTransform() {
  // Must come first: the look-at below reads world.trans.
  RenderObject::UpdateTransform();
  LookAtMatrix(lookAt, world.trans, target, up);
}

// Leaves GL_PROJECTION as the current matrix mode.
void Camera::ApplyProjection() const {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
}

Camera* GetDefaultCamera() {
  // Built on the first call and never deleted.
  static Camera* camera = [] {
    auto* c = new Camera();
    const float eye[3] = {0, 0, 0};
    LookAtMatrix(c->view, eye, c->target, c->up);
    OrthographicMatrix(c->projection, 960.0f, 640.0f, 0.0f, 1000.0f);
    return c;
  }();
  return camera;
}

}  // namespace ZRGL

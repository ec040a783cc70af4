// Transforms and the matrix stack that sprites and stage sprites push
// around every draw and hit test.
#pragma once

#include <cstdint>
#include <vector>

namespace ZRGL {

// One 64-byte entry. A point p maps to (p x rot) . scale + trans: the rows
// of rot are applied to p as a row vector, then each axis is scaled, so the
// scale acts along the axes after the turn. The sprite renderer places
// every corner through Apply.
struct Transform {
  uint32_t word = 0;
  float rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float scale[3] = {1, 1, 1};
  float trans[3] = {0, 0, 0};

  static const Transform& Identity();
  static Transform Translation(float x, float y, float z);
  static Transform Scaling(float x, float y, float z);
  // A turn in the screen plane; a positive angle turns the x axis towards
  // the y axis, which is clockwise on screen (y grows downwards).
  static Transform RotationZ(float radians);
  // A turn about the x axis: y becomes y cos - z sin, z becomes y sin + z cos.
  static Transform RotationX(float radians);

  void Apply(const float in[3], float out[3]) const;
  // this := this after `inner` (inner applies to the point first).
  // Rotations multiply and scales multiply per axis, the product's scale
  // acting after its turn. This is exact while the inner scale is uniform
  // in the plane the outer rotation turns, or the outer rotation only
  // mirrors axes; the sprites build their placements with turns and
  // mirrors inside and scales outside, which keeps it exact.
  void Compose(const Transform& inner);
};
static_assert(sizeof(Transform) == 64, "transform entries are 64 bytes");

class MatrixStack {
 public:
  explicit MatrixStack(int capacity);

  // Pushes an identity entry. On a full stack nothing is pushed, a line is
  // logged, false is answered and the matching Pop is skipped, so the
  // stack stays balanced when callers pair every Push with a Pop.
  bool Push();
  void Pop();
  // The top entry, null when empty.
  Transform* Top();
  int TopIndex() const { return top_; }
  int Capacity() const { return capacity_; }
  // Product of the entries from the bottom to the top.
  Transform Combined() const;

 private:
  std::vector<Transform> entries_;
  int capacity_;
  int top_ = -1;
  int refused_ = 0;
};

// The one stack the sprite drawing shares; 20 entries deep.
constexpr int kMatrixStackDepth = 20;
MatrixStack& GetMatrixStack();

}  // namespace ZRGL

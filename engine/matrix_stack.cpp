/*
 * Composes rotation, scale and translation into single placements and keeps a bounded stack of
 * them. A caller pushes an identity entry, fills it through Top and pops it when done; Combined
 * folds the entries from the bottom up, so the newest entry reaches a point first.
 */
#include "engine/matrix_stack.h"

#include <cmath>

#include "platform/log.h"

namespace ZRGL {

const Transform& Transform::Identity() {
  static const Transform identity;
  return identity;
}

Transform Transform::Translation(float x, float y, float z) {
  Transform t;
  t.trans[0] = x;
  t.trans[1] = y;
  t.trans[2] = z;
  return t;
}

Transform Transform::Scaling(float x, float y, float z) {
  Transform t;
  t.scale[0] = x;
  t.scale[1] = y;
  t.scale[2] = z;
  return t;
}

Transform Transform::RotationZ(float radians) {
  Transform t;
  float c = std::cos(radians), s = std::sin(radians);
  t.rot[0] = c;
  t.rot[1] = s;
  t.rot[3] = -s;
  t.rot[4] = c;
  return t;
}

Transform Transform::RotationX(float radians) {
  Transform t;
  float c = std::cos(radians), s = std::sin(radians);
  t.rot[4] = c;
  t.rot[5] = s;
  t.rot[7] = -s;
  t.rot[8] = c;
  return t;
}

// The result is gathered in r before out is written, so in and out may be the same array.
void Transform::Apply(const float in[3], float out[3]) const {
  float r[3];
  for (int j = 0; j < 3; ++j)
    r[j] = (in[0] * rot[j] + in[1] * rot[3 + j] + in[2] * rot[6 + j]) * scale[j] + trans[j];
  for (int j = 0; j < 3; ++j) out[j] = r[j];
}

void Transform::Compose(const Transform& inner) {
  float t[3];
  // The inner translation has to go through the outer rotation and scale before the loops below
  // overwrite them. With an outer scale of 2 and translation of 10, an inner translation of 3
  // becomes 3 * 2 + 10 = 16.
  Apply(inner.trans, t);
  float r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i * 3 + j] = inner.rot[i * 3] * rot[j] + inner.rot[i * 3 + 1] * rot[3 + j] + inner.rot[i * 3 + 2] * rot[6 + j];
  for (int i = 0; i < 9; ++i) rot[i] = r[i];
  for (int i = 0; i < 3; ++i) {
    scale[i] *= inner.scale[i];
    trans[i] = t[i];
  }
}

MatrixStack::MatrixStack(int capacity) : entries_(capacity > 0 ? capacity : 0), capacity_(capacity > 0 ? capacity : 0) {}

bool MatrixStack::Push() {
  if (top_ >= capacity_ - 1) {
    ++refused_;
    LB_LOG("MatrixStack::Push stack full (%d entries), push refused", capacity_);
    return false;
  }
  entries_[++top_] = Transform::Identity();
  return true;
}

void MatrixStack::Pop() {
  // Refused pushes are the innermost ones, so their pops come first and must leave top_ alone, or
  // an outer caller would lose its entry.
  if (refused_ > 0) {
    --refused_;
    return;
  }
  if (top_ >= 0) --top_;
}

Transform* MatrixStack::Top() { return top_ >= 0 ? &entries_[top_] : nullptr; }

Transform MatrixStack::Combined() const {
  Transform out;
  for (int i = 0; i <= top_; ++i) out.Compose(entries_[i]);
  return out;
}

MatrixStack& GetMatrixStack() {
  static MatrixStack* stack = new MatrixStack(kMatrixStackDepth);
  return *stack;
}

}  // namespace ZRGL

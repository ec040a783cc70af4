/*
 * Covers run-time type tests by record name, the counted base objects, the transform stack and the
 * camera's matrices. Three small texture classes register records of their own, so a type test can
 * be tried on a parent chain and on siblings. The stack tests push transforms, change the top
 * entry in place and then map a point through the combined result. The matrix test does the same
 * by hand with the default camera's projection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/matrix_stack.h"
#include "engine/object.h"
#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

// A small hierarchy standing in for the texture classes.
class Tex : public ZRGL::ObjectRef {
  ZRGL_DECLARE_CLASS();
};
class SourceTex : public Tex {
  ZRGL_DECLARE_CLASS();
};
class CommonTex : public Tex {
  ZRGL_DECLARE_CLASS();
};
// The record name is separate from the C++ name, and string lookups go by the record: IsA takes
// "TestTex", not "Tex".
ZRGL_DEFINE_CLASS(Tex, "TestTex", ZRGL::ObjectRef);
ZRGL_DEFINE_CLASS(SourceTex, "TestSourceTex", Tex);
ZRGL_DEFINE_CLASS(CommonTex, "TestCommonTex", Tex);

TEST(ClassInfo, IsAWalksParentLinks) {
  SourceTex* src = new SourceTex;
  ZRGL::Camera* cam = new ZRGL::Camera;
  struct Case {
    ZRGL::ObjectRef* obj;
    const char* record;
    bool want;
  };
  // Tex derives straight from ObjectRef, so a texture is no ObjectNEK while a camera is. A sibling
  // and an unregistered name must both answer false.
  const Case cases[] = {
      {src, "TestSourceTex", true}, {src, "TestTex", true},        {src, "ObjectRef", true},
      {src, "TestCommonTex", false}, {src, "ObjectNEK", false},   {cam, "Camera", true},
      {cam, "RenderObject", true},  {cam, "ObjectNEK", true},     {cam, "ObjectRef", true},
      {cam, "TestTex", false},      {src, "NoSuchRecord", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.obj->IsA(c.record), c.want) << c.record;
  EXPECT_EQ(ZRGL::DynamicCast<Tex>(src), src);
  EXPECT_EQ(ZRGL::DynamicCast<CommonTex>(src), nullptr);
  CommonTex common;
  EXPECT_FALSE(common.IsA(SourceTex::StaticClassInfo()));
  EXPECT_STREQ(ZRGL::ClassInfo::Find("ObjectNEK")->parent->name, "ObjectRef");
  EXPECT_EQ(ZRGL::ClassInfo::Find("ObjectRef")->parent, nullptr);
  // Drops the one reference that came with new; the pointer is dead afterwards.
  ZRGL::Release(src);
  ZRGL::Release(cam);
  ZRGL::Release(nullptr);
}

TEST(ObjectNEK, StartsUnnamedWithNoId) {
  auto* o = new ZRGL::ObjectNEK;
  EXPECT_EQ(o->id, -1);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_TRUE(o->name.empty());
  o->buffer = new uint8_t[8];  // freed by the destructor
  // The count is still the initial 1, so this one call destroys the object.
  o->Release();
}

// Maps the point (x, y, 0) and returns one coordinate of the result: axis 0 is x, 1 is y.
float Apply(const ZRGL::Transform& t, float x, float y, int axis) {
  float in[3] = {x, y, 0}, out[3];
  t.Apply(in, out);
  return out[axis];
}

TEST(MatrixStack, PushPopAndCombine) {
  ZRGL::MatrixStack stack(4);
  EXPECT_EQ(stack.TopIndex(), -1);
  EXPECT_EQ(stack.Top(), nullptr);
  // Empty stack combines to the identity.
  EXPECT_FLOAT_EQ(Apply(stack.Combined(), 3, 4, 0), 3);

  ASSERT_TRUE(stack.Push());
  *stack.Top() = ZRGL::Transform::Translation(100, 50, 0);
  // The scaling goes in nearer the point than the translation already there, so the offset stays
  // (100, 50) and is not doubled or tripled.
  stack.Top()->Compose(ZRGL::Transform::Scaling(2, 3, 1));
  ASSERT_TRUE(stack.Push());
  *stack.Top() = ZRGL::Transform::Translation(10, 10, 0);
  ZRGL::Transform all = stack.Combined();
  // Bottom applies last: (1,1) -> (11,11) -> scaled (22,33) -> +(100,50).
  EXPECT_FLOAT_EQ(Apply(all, 1, 1, 0), 122);
  EXPECT_FLOAT_EQ(Apply(all, 1, 1, 1), 83);
  EXPECT_FLOAT_EQ(all.scale[0], 2);
  EXPECT_FLOAT_EQ(all.scale[1], 3);

  // A fresh push starts from the identity, whatever the slot held before.
  stack.Pop();
  ASSERT_TRUE(stack.Push());
  EXPECT_FLOAT_EQ(stack.Top()->trans[0], 0);

  stack.Pop();
  stack.Pop();
  stack.Pop();  // extra pop on an empty stack stays at -1
  EXPECT_EQ(stack.TopIndex(), -1);
}

TEST(MatrixStack, FullStackRefusesPushAndSkipsItsPop) {
  lbtest::ScopedLogMute mute;
  // The line count runs on across tests, so only its growth is compared; muted lines are counted
  // too.
  unsigned before = lb::LogLineCount();
  ZRGL::MatrixStack stack(ZRGL::kMatrixStackDepth);
  for (int i = 0; i < ZRGL::kMatrixStackDepth; ++i) ASSERT_TRUE(stack.Push()) << i;
  // Marks the top entry, so the checks below can tell that neither a refused push nor its pop
  // touched it.
  stack.Top()->trans[0] = 7;
  EXPECT_FALSE(stack.Push());
  EXPECT_FALSE(stack.Push());
  EXPECT_EQ(lb::LogLineCount() - before, 2u);
  EXPECT_EQ(stack.TopIndex(), ZRGL::kMatrixStackDepth - 1);
  // The pops matching the refused pushes leave the top entry in place.
  stack.Pop();
  stack.Pop();
  EXPECT_EQ(stack.TopIndex(), ZRGL::kMatrixStackDepth - 1);
  EXPECT_FLOAT_EQ(stack.Top()->trans[0], 7);
  // The two refusals are used up by now, so this pop really removes an entry.
  stack.Pop();
  EXPECT_EQ(stack.TopIndex(), ZRGL::kMatrixStackDepth - 2);
}

TEST(Matrices, LookAtAndOrthographic) {
  float m[16];
  const float eye[3] = {1, 2, 3}, up[3] = {0, 1, 0};
  ZRGL::LookAtMatrix(m, eye, eye, up);  // eye on the target: zero rows, no NaN
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(std::isnan(m[i])) << i;
  EXPECT_FLOAT_EQ(m[0], 0);
  EXPECT_FLOAT_EQ(m[15], 1);

  ZRGL::Camera* cam = ZRGL::GetDefaultCamera();
  EXPECT_EQ(cam, ZRGL::GetDefaultCamera());
  // The design space's corners reach the clip-space corners.
  const float* p = cam->projection;
  // Column-major product with z left at 0: the x column starts at 0, the y column at 4 and the
  // translation at 12. Y flips, so design y 0 lands at +1 and 640 at -1.
  auto clip = [&](float x, float y, int axis) { return p[axis] * x + p[4 + axis] * y + p[12 + axis]; };
  EXPECT_FLOAT_EQ(clip(0, 0, 0), -1);
  EXPECT_FLOAT_EQ(clip(0, 0, 1), 1);
  EXPECT_FLOAT_EQ(clip(960, 640, 0), 1);
  EXPECT_FLOAT_EQ(clip(960, 640, 1), -1);
  // Looking down -z from the origin is the identity view.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(cam->view[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_STREQ(ZRGL::kVertexSemanticNames[5], "BLENDINDICES");
}

}  // namespace

// Buffers' element layout and the GL state each render property sets.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/mesh.h"
#include "engine/render_property.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "support/gl_fixture.h"

namespace {

using namespace ZRGL;

// Each row calls one table through a function pointer, so a new table only needs rows here.
// GL_ZERO is itself 0, so the row for factor code 6 returns the same value as an out-of-range
// code.
TEST(CodeTables, OutOfRangeCodesMapToZero) {
  struct Case {
    GLenum (*fn)(int);
    int code;
    GLenum expect;
  } cases[] = {
      {BlendFactorOf, 4, GL_SRC_ALPHA},   {BlendFactorOf, 9, GL_ONE_MINUS_SRC_ALPHA},
      {BlendFactorOf, 6, GL_ZERO},        {BlendFactorOf, 10, GL_ONE_MINUS_DST_ALPHA},
      {BlendFactorOf, 11, 0},             {BlendFactorOf, -1, 0},
      {CompareFuncOf, 0, GL_ALWAYS},      {CompareFuncOf, 4, GL_LEQUAL},
      {CompareFuncOf, 7, 0},              {TextureFilterOf, 5, GL_LINEAR_MIPMAP_LINEAR},
      {TextureFilterOf, 6, 0},            {TextureWrapOf, 1, GL_REPEAT},
      {TextureWrapOf, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.code), c.expect) << c.code;
}

class PropertyTest : public lbtest::GlTest {};

TEST_F(PropertyTest, BufferLaysOutElementsInOrder) {
  // The last two arguments multiply to an element's size in bytes: 4 x 2 = 8, 1 x 4 = 4 and 8
  // again. That puts the offsets at 0, 8 and 12, makes the stride 20, and gives 200 bytes for 10
  // vertices.
  const uint32_t layout[] = {ElementLayout(7, 4, 2), ElementLayout(2, 1, 4), ElementLayout(7, 4, 2)};
  MBuffer* b = new MBuffer(layout, 3, 10, kVertexBuffer);
  EXPECT_EQ(b->elements[0].offset, 0u);
  EXPECT_EQ(b->elements[1].offset, 8u);
  EXPECT_EQ(b->elements[2].offset, 12u);
  EXPECT_EQ(b->stride, 20u);
  EXPECT_EQ(b->size, 200u);
  ASSERT_EQ(b->ranges.size(), 1u);
  EXPECT_EQ(b->ranges[0], (std::pair<uint32_t, uint32_t>(0, 10)));
  EXPECT_NE(b->glName, 0u);
  b->Release();
}

TEST_F(PropertyTest, PropertiesSetTheirState) {
  PropertyCull cull;
  cull.mode = 2;
  cull.Apply();
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  cull.mode = 0;
  cull.Apply();
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint v = 0;
  glGetIntegerv(GL_FRONT_FACE, &v);
  EXPECT_EQ(v, GL_CW);
  // Culling is context-wide GL state, so it is switched off again before the other properties are
  // tried.
  glDisable(GL_CULL_FACE);

  PropertyAlpha alpha;
  alpha.blend = 1;
  // Only the destination factor is set. The GL_SRC_ALPHA read back below comes from the property's
  // default source factor.
  alpha.dstFactor = 6;
  alpha.Apply();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  glGetIntegerv(GL_BLEND_SRC, &v);
  EXPECT_EQ(v, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ZERO);
  alpha.blend = 0;
  alpha.Apply();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  // Texturing is switched on first, so the check below shows that Apply turned it off and did not
  // just find it off.
  glEnable(GL_TEXTURE_2D);
  PropertyTexture empty;
  empty.Stage(0);  // a stage record without a texture
  empty.Apply();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // A mipmapped filter is valid for minification only; applying it must
  // leave no GL error behind (the fixture checks on tear-down).
  Texture* tex = new Texture(2, 2, 7);
  PropertyTexture textured;
  textured.Stage(0)->texture = tex;
  // Code 5 is GL_LINEAR_MIPMAP_LINEAR, which GL rejects as a magnification filter, so the
  // magnification side has to end up as plain GL_LINEAR.
  textured.Stage(0)->filter = 5;
  textured.envMode = 2;
  textured.Apply();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
  EXPECT_EQ(v, GL_LINEAR);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
  EXPECT_EQ(v, GL_COMBINE);
  glDisable(GL_TEXTURE_2D);
  tex->Release();

  PropertyZBuffer depth;
  depth.enabled = 1;
  // Code 0 means GL_ALWAYS, which differs from GL's initial GL_LESS, so a property that never set
  // the function would not pass on a fresh context.
  depth.depthFunc = 0;
  depth.Apply();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glGetIntegerv(GL_DEPTH_FUNC, &v);
  EXPECT_EQ(v, GL_ALWAYS);
  depth.enabled = 0;
  depth.Apply();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(PropertyTest, MeshSlotTakesTheNewPropertyOfItsKind) {
  Mesh* mesh = new Mesh();
  auto* a = new PropertyCull();
  auto* b = new PropertyCull();
  // The test never releases either property itself. After the second SetProperty, a must not be
  // used any more.
  mesh->SetProperty(a);
  mesh->SetProperty(b);  // releases a
  EXPECT_EQ(mesh->GetProperty(kPropertyCull), b);
  EXPECT_EQ(mesh->GetProperty(kPropertyAlpha), nullptr);
  mesh->Release();
}

TEST_F(PropertyTest, ClearWithoutFlagsSetsValuesOnly) {
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The colour argument is ARGB while PixelAt returns RGBA. With no flags the pixel stays green,
  // yet GL's clear colour has already become red.
  Renderer::GetInstance()->Clear(0, 0xFFFF0000, 1.0f, 0);
  EXPECT_EQ(PixelAt(1, 1), 0x00FF00FFu);
  GLfloat c[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.0f);
  Renderer::GetInstance()->Clear(kClearColor, 0xFF0000FF, 1.0f, 0);
  EXPECT_EQ(PixelAt(1, 1), 0x0000FFFFu);
}

}  // namespace

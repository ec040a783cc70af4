// Geometry of the sprite renderer: clip stack, colour rectangles, module
// quads with clipping, the cache and the shaped draws, read back from the
// batcher's staging array (no GL needed).
#include "engine/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fakes/fake_texture.h"

namespace {

using ZRGL::Transform;
using List = SpriteRendererStep;

constexpr float kEps = 1e-4f;

class SpriteRendererTest : public ::testing::Test {
 protected:
  // Indexes the staging array in submission order across all lists, counted from the last Reset. A
  // draw that is not the first one must be found through its item's first vertex or by counting.
  const SpriteVertex* V(int i) const { return &step.Staging()[i]; }
  // The scale is set after the translation, so a quad keeps its top left at (x, y) and grows right
  // and down: width 30 at x 100 with scale 2 ends at 160.
  Transform At(float x, float y, float sx = 1, float sy = 1) const {
    Transform t = Transform::Translation(x, y, 0);
    t.scale[0] = sx;
    t.scale[1] = sy;
    return t;
  }
  void Clip(int l, int t, int r, int b) {
    ClipRect c{l, t, r, b};
    sr.PushClip(&c);
  }

  SpriteRendererStep step;
  // Draws go into this test's own step, not the shared instance, so vertex counts start at 0. The
  // step is declared first and so outlives the renderer that points to it.
  SpriteRenderer sr{&step};
  lbtest::FakeTexture tex{256, 128};
  // The module covers texels from (10, 20), 30 wide and 40 high, in the 256 x 128 texture. The
  // expected texture coordinates below follow from these numbers.
  SpriteModuleIns module{nullptr, 0, 10, 20, 30, 40};
  uint32_t white = 0xFFFFFFFF;
};

TEST_F(SpriteRendererTest, ClipStackIntersects) {
  struct Case {
    std::vector<ClipRect> stack;
    ClipRect expect;
  } cases[] = {
      {{}, {0, 0, 960, 640}},
      {{{0, 0, 50, 50}, {20, 30, 400, 400}}, {20, 30, 50, 50}},
      {{{0, 0, 50, 50}, {60, 60, 90, 90}}, {0, 0, 0, 0}},
      {{{0, 0, 50, 50}, {50, 0, 90, 50}}, {50, 0, 50, 50}},  // touching: a line
  };
  for (const Case& c : cases) {
    SpriteRenderer r{&step};
    for (const ClipRect& k : c.stack) r.PushClip(&k);
    ClipRect out;
    EXPECT_EQ(*r.GetClipRect(&out), c.expect);
  }
}

TEST_F(SpriteRendererTest, ClipStackHoldsTwenty) {
  for (int i = 0; i < 20; ++i) Clip(i, 0, 960, 640);
  // A push beyond twenty leaves no entry behind, so it has no pop of its own. The next PopClip
  // removes the twentieth clip, and the left edge goes from 19 to 18.
  Clip(0, 0, 1, 1);  // ignored
  ClipRect out;
  EXPECT_EQ(*sr.GetClipRect(&out), (ClipRect{19, 0, 960, 640}));
  sr.PopClip();
  EXPECT_EQ(*sr.GetClipRect(&out), (ClipRect{18, 0, 960, 640}));
  // Nineteen entries are left, so eleven of these pops meet an empty stack and must leave the
  // depth at 0.
  for (int i = 0; i < 30; ++i) sr.PopClip();
  EXPECT_EQ(sr.ClipDepth(), 0);
}

TEST_F(SpriteRendererTest, ColourRectangleGoesToItsPassByAlpha) {
  const float p0[2] = {10, 20}, p1[2] = {110, 70};
  // Alpha picks the list: 0x80 goes to the main list as a batch without a texture, while 0xFF goes
  // to the colour list. The packed value is ARGB, but the vertex bytes are stored as R, G, B, A.
  uint32_t translucent = 0x80112233;
  sr.DrawClippedQuad(p0, p1, &Transform::Identity(), &translucent);
  ASSERT_EQ(step.List(List::kMainList).batches.size(), 1u);
  EXPECT_EQ(step.List(List::kMainList).batches[0].texture, nullptr);
  // Vertex order is top left, bottom right, bottom left, then top left, top right, bottom right.
  // Vertices 0 and 1 are therefore opposite corners, which other tests use to read a quad's
  // extent.
  const float xy[6][2] = {{10, 20}, {110, 70}, {10, 70}, {10, 20}, {110, 20}, {110, 70}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(V(i)->x, xy[i][0]);
    EXPECT_FLOAT_EQ(V(i)->y, xy[i][1]);
    EXPECT_EQ(V(i)->color[0], 0x11);
    EXPECT_EQ(V(i)->color[1], 0x22);
    EXPECT_EQ(V(i)->color[2], 0x33);
    EXPECT_EQ(V(i)->color[3], 0x80);
  }
  uint32_t opaque = 0xFF112233;
  sr.DrawClippedQuad(p0, p1, &Transform::Identity(), &opaque);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 1u);
}

TEST_F(SpriteRendererTest, ColourRectangleClipping) {
  const float p0[2] = {10, 20}, p1[2] = {110, 70};
  Clip(0, 0, 50, 50);
  sr.DrawClippedQuad(p0, p1, &Transform::Identity(), &white);
  ASSERT_EQ(step.VertexCount(), 6);
  EXPECT_FLOAT_EQ(V(0)->x, 10);
  EXPECT_FLOAT_EQ(V(0)->y, 20);
  EXPECT_FLOAT_EQ(V(1)->x, 50);
  EXPECT_FLOAT_EQ(V(1)->y, 50);
  // The first clip must go before the second is pushed. Otherwise the two would intersect to
  // nothing, and the check would no longer test a rectangle lying outside a real clip.
  sr.PopClip();
  Clip(200, 200, 300, 300);
  sr.DrawClippedQuad(p0, p1, &Transform::Identity(), &white);
  EXPECT_EQ(step.VertexCount(), 6) << "a rectangle clipped away draws nothing";
}

// Texture coordinates sit half a texel inside the module: 10.5 on the left and 10 + 30 - 0.5 =
// 39.5 on the right. Clipping takes off the cut pixels divided by the scale. At scale 2 the right
// edge moves from 160 to 120, which is 40 pixels or 20 texels, leaving 19.5; the bottom loses 50
// pixels or 25 texels, leaving 34.5.
TEST_F(SpriteRendererTest, ModuleQuadHalfTexelAndClipCorrection) {
  struct Case {
    float scale;
    bool clip;
    float right, bottom, uR, vB;  // texels
  } cases[] = {
      {1, false, 130, 90, 39.5f, 59.5f},
      {2, false, 160, 130, 39.5f, 59.5f},
      {1, true, 120, 80, 29.5f, 49.5f},
      {2, true, 120, 80, 19.5f, 34.5f},
  };
  for (const Case& c : cases) {
    // Without the reset the second case's quad would start at vertex 6, and V(0) would still show
    // the first one.
    step.Reset();
    if (c.clip) Clip(0, 0, 120, 80);
    Transform t = At(100, 50, c.scale, c.scale);
    sr.DrawModule(&module, &t, &white, 0, &tex, {});
    if (c.clip) sr.PopClip();
    ASSERT_EQ(step.VertexCount(), 6);
    const SpriteVertex* tl = V(0);
    const SpriteVertex* br = V(1);
    EXPECT_FLOAT_EQ(tl->x, 100);
    EXPECT_FLOAT_EQ(tl->y, 50);
    EXPECT_FLOAT_EQ(br->x, c.right);
    EXPECT_FLOAT_EQ(br->y, c.bottom);
    EXPECT_NEAR(tl->u * 256, 10.5f, kEps);
    EXPECT_NEAR(tl->v * 128, 20.5f, kEps);
    EXPECT_NEAR(br->u * 256, c.uR, kEps) << "scale " << c.scale;
    EXPECT_NEAR(br->v * 128, c.vB, kEps) << "scale " << c.scale;
  }
}

// Unlike a colour rectangle that is clipped away, a module still stages its six vertices, with
// left and right on the same x so that they cover no pixels. A grown vertex count therefore
// doesn't mean that something is visible.
TEST_F(SpriteRendererTest, ModuleOutsideClipIsStillSubmittedFlat) {
  Clip(500, 500, 600, 600);
  Transform t = At(100, 50);
  sr.DrawModule(&module, &t, &white, 0, &tex, {});
  ASSERT_EQ(step.VertexCount(), 6);
  EXPECT_FLOAT_EQ(V(0)->x, V(1)->x);
}

TEST_F(SpriteRendererTest, CornerPointsAndModes) {
  const float flat[12] = {1, 0, 0, 9, 0, 0, 1, 0, 0, 9, 0, 0};  // all y 0
  Transform t = At(100, 50);
  SpriteDrawOptions o;
  o.corners = flat;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);  // mode 0 ignores them
  EXPECT_FLOAT_EQ(V(0)->x, 100);
  o.mode = 1;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);  // mode 1 always uses them
  ASSERT_EQ(step.List(List::kCornerList0).batches.size(), 1u);
  // The mode 0 draw above already staged six vertices, so this quad is not at V(0) and is found
  // through its item.
  EXPECT_FLOAT_EQ(V(static_cast<int>(step.Item(List::kCornerList0, 0, 0).first))->x, 1);

  // Resetting the options drops the corner points. With subdivide set, the quad is split into 2
  // rows of 4 cells with 6 vertices each, which makes the 48 vertices of the single back-list
  // item.
  o = {};
  o.mode = 2;
  o.subdivide = 1;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  EXPECT_EQ(step.Item(List::kBackList, 0, 0).count, 48u);
  o.mode = 3;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  EXPECT_EQ(step.List(List::kDepthList).batches.size(), 1u);
  // A mode without a list of its own adds no vertices at all.
  o.mode = 7;
  const int before = step.VertexCount();
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  EXPECT_EQ(step.VertexCount(), before);
}

TEST_F(SpriteRendererTest, CacheRecordsAndReplaysAsPlainQuads) {
  SpriteRendererCache cache;
  // While a cache is set, both draws are recorded and nothing reaches the step. The cache is a
  // local that the fixture's renderer outlives, so it has to be detached before the test ends.
  sr.SetCache(&cache);
  Transform t = At(100, 50);
  SpriteDrawOptions back;
  back.mode = 2;
  sr.DrawModule(&module, &t, &white, MakeDrawFlags(1, 0, 0), &tex, back);
  const float p0[2] = {0, 0}, p1[2] = {5, 5};
  sr.DrawClippedQuad(p0, p1, &Transform::Identity(), &white);
  sr.SetCache(nullptr);
  EXPECT_EQ(step.VertexCount(), 0);
  ASSERT_EQ(cache.Records().size(), 2u);
  EXPECT_EQ(cache.Records()[0].kind, 3u);
  EXPECT_EQ(cache.Records()[1].kind, 2u);

  cache.Replay(&step);
  cache.Replay(&step);  // records stay
  // Replay does not keep the recorded mode: the module was drawn with mode 2, but its two replays
  // land in the main list, where they merge into one batch. The opaque rectangle still goes to the
  // colour list.
  EXPECT_EQ(step.List(List::kMainList).batches[0].itemCount, 2u);
  EXPECT_EQ(step.List(List::kBackList).batches.size(), 0u);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 2u);
  cache.Clear();
  EXPECT_TRUE(cache.Records().empty());
}

// Nine-part grid lines: the x of the grid points of the top row and the y
// of the left column, with their texel coordinates.
struct Grid {
  float x[4], y[4], u[4], v[4];
};

// Works only if the nine-part draw is the first thing staged, as it reads from vertex 0. The
// vertex order inside a cell differs from that of a plain module quad, where vertex 1 is the
// bottom right. The last column line comes from the top right of cell 2, the last row line from
// the bottom left of cell 6.
Grid ReadGrid(const SpriteRendererStep& step, float tw, float th) {
  // Cell (r, c) is items 6 * (3r + c): top left, bottom left, top right,
  // top right, bottom left, bottom right.
  Grid g{};
  const SpriteVertex* s = step.Staging();
  for (int c = 0; c < 3; ++c) {
    g.x[c] = s[6 * c].x;
    g.u[c] = s[6 * c].u * tw;
  }
  g.x[3] = s[6 * 2 + 2].x;
  g.u[3] = s[6 * 2 + 2].u * tw;
  for (int r = 0; r < 3; ++r) {
    g.y[r] = s[6 * 3 * r].y;
    g.v[r] = s[6 * 3 * r].v * th;
  }
  g.y[3] = s[6 * 6 + 1].y;
  g.v[3] = s[6 * 6 + 1].v * th;
  return g;
}

// Borders are offsets inside the module and keep their pixel size whatever the scale. In the
// second case the width is 32 x 2.3 = 73.6 and the right border is 32 - 20 = 12, so the inner cut
// at 61.6 is truncated to 61. The height 54.4 less 2 gives 52.4, cut to 52. Texels at the inner
// cuts are inset by half towards the middle: 3.5 and 19.5.
TEST_F(SpriteRendererTest, NinePartCutsKeepBordersAndTruncateInnerCut) {
  struct Case {
    SpriteModuleIns m;
    int tw, th;
    int32_t border[4];
    Transform t;
    Grid expect;
  } cases[] = {
      {{nullptr, 0, 10, 20, 30, 40}, 256, 128, {5, 6, 25, 34}, At(100, 50),
       {{100, 105, 125, 130}, {50, 56, 84, 90}, {10.5f, 15.5f, 34.5f, 39.5f}, {20.5f, 26.5f, 53.5f, 59.5f}}},
      {{nullptr, 0, 0, 0, 32, 32}, 64, 64, {3, 4, 20, 30}, At(0, 0, 2.3f, 1.7f),
       {{0, 3, 61, 73.6f}, {0, 4, 52, 54.4f}, {0.5f, 3.5f, 19.5f, 31.5f}, {0.5f, 4.5f, 29.5f, 31.5f}}},
  };
  for (Case& c : cases) {
    step.Reset();
    lbtest::FakeTexture t(c.tw, c.th);
    SpriteDrawOptions o;
    o.border = c.border;
    sr.DrawModule(&c.m, &c.t, &white, 0, &t, o);
    ASSERT_EQ(step.List(List::kMainList).batches[0].itemCount, 9u);
    const Grid g = ReadGrid(step, static_cast<float>(c.tw), static_cast<float>(c.th));
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.x[i], c.expect.x[i], kEps) << i;
      EXPECT_NEAR(g.y[i], c.expect.y[i], kEps) << i;
      EXPECT_NEAR(g.u[i], c.expect.u[i], kEps) << i;
      EXPECT_NEAR(g.v[i], c.expect.v[i], kEps) << i;
    }
  }
}

TEST_F(SpriteRendererTest, NinePartClipWalksTexelsBandByBand) {
  lbtest::FakeTexture t(64, 64);
  SpriteModuleIns m{nullptr, 0, 0, 0, 32, 32};
  const int32_t border[4] = {3, 4, 20, 30};
  Transform at = At(100, 0, 2, 3);  // columns at 100, 103, 152, 164
  // The right edge at 140 cuts through the middle column and lies left of the whole right column.
  // Both of the last two grid lines move to 140, and the right column becomes flat.
  Clip(0, 0, 140, 120);
  SpriteDrawOptions o;
  o.border = border;
  sr.DrawModule(&m, &at, &white, 0, &t, o);
  const Grid g = ReadGrid(step, 64, 64);
  EXPECT_FLOAT_EQ(g.x[2], 140);
  EXPECT_FLOAT_EQ(g.x[3], 140);
  // The middle column spans 152 - 103 = 49 pixels for 20 - 3 = 17 texels, and 152 - 140 = 12
  // pixels are cut. The step uses the full 17 texels, not the 16 between the half-texel insets,
  // and gives about 15.34.
  const float expect = 19.5f - 12.0f * 17.0f / 49.0f;
  EXPECT_NEAR(g.u[2], expect, 1e-3f);
  EXPECT_NEAR(g.u[3], expect, 1e-3f);
  EXPECT_NEAR(g.u[1], 3.5f, kEps) << "points inside the clip keep their texels";
}

TEST_F(SpriteRendererTest, NinePartOutsideModeZeroDrawsOnlyIntoACache) {
  SpriteDrawOptions o;
  const int32_t border[4] = {5, 6, 25, 34};
  o.border = border;
  // A border combined with a non-zero mode stages nothing when drawn directly. With a cache set,
  // the same call records one entry for each of the nine cells.
  o.mode = 1;
  Transform t = At(0, 0);
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  EXPECT_EQ(step.VertexCount(), 0);
  SpriteRendererCache cache;
  sr.SetCache(&cache);
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  sr.SetCache(nullptr);
  EXPECT_EQ(cache.Records().size(), 9u);
}

TEST_F(SpriteRendererTest, StripSegmentsIgnoreTranslation) {
  // Points come in pairs across the strip, and each segment joins one pair to the next. Four
  // points make one segment, and the seventh point has no partner, so it is left over.
  const float pts[7 * 3] = {0, 0, 0, 0, 10, 0, 20, 0, 0, 20, 10, 0, 40, 0, 0, 40, 10, 0, 99, 99, 0};
  Transform t = At(500, 500);
  SpriteDrawOptions o;
  o.stripPoints = pts;
  o.stripCount = 4;
  o.listSelector = 1;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  ASSERT_EQ(step.VertexCount(), 6);
  // The texture lies turned on the strip: u runs across it, from the first point of a pair to the
  // second, and v runs along it, from one pair to the next.
  const float uL = 10.5f / 256, uR = 39.5f / 256, vT = 20.5f / 128, vB = 59.5f / 128;
  const float expect[6][4] = {{0, 0, uL, vT},  {20, 10, uR, vB}, {20, 0, uL, vB},
                              {0, 0, uL, vT},  {0, 10, uR, vT},  {20, 10, uR, vB}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(V(i)->x, expect[i][0]) << i;
    EXPECT_FLOAT_EQ(V(i)->y, expect[i][1]) << i;
    EXPECT_FLOAT_EQ(V(i)->u, expect[i][2]) << i;
    EXPECT_FLOAT_EQ(V(i)->v, expect[i][3]) << i;
  }
  EXPECT_EQ(step.List(List::kCornerList1).batches.size(), 1u);

  // Strips are never recorded; 7 points make two segments, 3 none.
  SpriteRendererCache cache;
  // Even with a cache set, strips go straight to the step: seven points add 12 vertices and three
  // add none.
  sr.SetCache(&cache);
  o.stripCount = 7;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  o.stripCount = 3;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  sr.SetCache(nullptr);
  EXPECT_TRUE(cache.Records().empty());
  EXPECT_EQ(step.VertexCount(), 6 + 12);
}

// A mesh position is scaled and then moved: 100 + 15 x 2 = 130 and 50 + 20 x 3 = 110, while z
// passes through unchanged. Its u and v are fractions of the module's inset texel range: 10.5 +
// 0.5 x 29 = 25 texels, or 0.0977 of 256, and 20.5 + 0.25 x 39 = 30.25 texels, or 0.2363 of 128.
TEST_F(SpriteRendererTest, MeshVerticesMapIntoTheModule) {
  SpriteVertex in[2] = {};
  in[0].x = 15;
  in[0].y = 20;
  in[0].z = 5;
  in[0].u = 0.5f;
  in[0].v = 0.25f;
  SetVertexColor(in[0], 0x80FF0000);
  Transform t = At(100, 50, 2, 3);
  SpriteDrawOptions o;
  o.meshVertices = in;
  o.meshCount = 2;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  ASSERT_EQ(step.VertexCount(), 2);
  EXPECT_FLOAT_EQ(V(0)->x, 130);
  EXPECT_FLOAT_EQ(V(0)->y, 110);
  EXPECT_FLOAT_EQ(V(0)->z, 5);
  EXPECT_NEAR(V(0)->u, 0.0977f, 1e-4f);
  EXPECT_NEAR(V(0)->v, 0.2363f, 1e-4f);
  EXPECT_EQ(V(0)->color[0], 0xFF);
  EXPECT_EQ(V(0)->color[3], 0x80);
  EXPECT_FLOAT_EQ(V(1)->u, 10.5f / 256);
  EXPECT_FLOAT_EQ(V(1)->v, 20.5f / 128);
  // An empty mesh draws nothing and does not fall back to the module's plain quad.
  o.meshCount = 0;
  sr.DrawModule(&module, &t, &white, 0, &tex, o);
  EXPECT_EQ(step.VertexCount(), 2);
  // The drawing object's tint fades the mesh with it.
  const uint32_t halfFaded = 0x80FFFFFF;
  o.meshCount = 1;
  sr.DrawModule(&module, &t, &halfFaded, 0, &tex, o);
  ASSERT_EQ(step.VertexCount(), 3);
  EXPECT_EQ(V(2)->color[0], 0xFF);
  // Vertex and tint alpha are multiplied as integers: 128 x 128 / 255 gives 64.
  EXPECT_EQ(V(2)->color[3], 0x80 * 0x80 / 255);
}

// A quad from y 150 to 500, x 0..100, in module-quad vertex order.
void TallQuad(SpriteVertex q[6], uint32_t argb) {
  const float c[4][2] = {{0, 150}, {100, 150}, {0, 500}, {100, 500}};  // tl tr bl br
  // Gives the same corner order as a module quad: top left, bottom right, bottom left, top left,
  // top right, bottom right.
  const int order[6] = {0, 3, 2, 0, 1, 3};
  for (int i = 0; i < 6; ++i) {
    q[i] = {};
    q[i].x = c[order[i]][0];
    q[i].y = c[order[i]][1];
    SetVertexColor(q[i], argb);
  }
}

// The fade runs between the fixed lines y 213 and 427, whatever the quad's own height. Variant 1
// fades in downwards and variant 2 fades out. Variant 3 peaks at the midpoint, (213 + 427) / 2 =
// 320, and its last row ends at 427, so the quad's part below that is not built.
TEST(FadeRows, RowsAndAlphaAcrossTheBand) {
  struct Case {
    int variant;
    float lines[4];
    uint8_t alphaAtLines[4];
  } cases[] = {
      {1, {150, 213, 427, 500}, {0, 0, 255, 255}},
      {2, {150, 213, 427, 500}, {255, 255, 0, 0}},
      {3, {150, 213, 320, 427}, {0, 0, 255, 0}},
  };
  SpriteVertex quad[6];
  TallQuad(quad, 0xFFFFFFFF);
  for (const Case& c : cases) {
    // Three rows of four cells with six vertices each make 72, so row r starts at vertex 24 r.
    SpriteVertex out[72];
    ASSERT_EQ(SpriteRenderer::BuildFadeRows(quad, c.variant, out), 1);
    // Cell (row r, column 0): vertex 0 is its top left, vertex 2 its
    // bottom left.
    for (int r = 0; r < 3; ++r) {
      const SpriteVertex& top = out[r * 24];
      const SpriteVertex& bottom = out[r * 24 + 2];
      EXPECT_FLOAT_EQ(top.y, c.lines[r]) << "variant " << c.variant << " row " << r;
      EXPECT_FLOAT_EQ(bottom.y, c.lines[r + 1]);
      EXPECT_EQ(top.color[3], c.alphaAtLines[r]) << "variant " << c.variant << " row " << r;
      EXPECT_EQ(bottom.color[3], c.alphaAtLines[r + 1]) << "variant " << c.variant;
    }
  }
}

TEST(FadeRows, AlphaIsMaskedByTheColourAndFlatQuadsDrawNothing) {
  SpriteVertex quad[6];
  TallQuad(quad, 0xFFFFFFFF);
  for (SpriteVertex& v : quad)
    if (v.y == 500) v.y = 300;  // bottom edge at y 300
  SpriteVertex out[72];
  ASSERT_EQ(SpriteRenderer::BuildFadeRows(quad, 1, out), 1);
  // The alpha is the share of the band above the edge, (300 - 213) / 214 = 0.4065, and 103.67 is
  // truncated to 103.
  EXPECT_EQ(out[24 + 2].color[3], 103);  // (427 - 300) / 214 -> 0.4065 x 255
  TallQuad(quad, 0x80FFFFFF);
  for (SpriteVertex& v : quad)
    if (v.y == 500) v.y = 300;
  SpriteRenderer::BuildFadeRows(quad, 1, out);
  // The two alphas are combined with a bitwise AND, not a product: 0x80 and 103 (0x67) share no
  // bits, so the result here is 0.
  EXPECT_EQ(out[24 + 2].color[3], 0x80 & 103);

  // With all vertices on one y the quad has no height. The return value 0 tells the caller that
  // there are no rows to draw.
  for (SpriteVertex& v : quad) v.y = 150;
  EXPECT_EQ(SpriteRenderer::BuildFadeRows(quad, 1, out), 0);
}

TEST(Grid, TwoRowsOfFourCellsInterpolated) {
  SpriteVertex quad[6];
  TallQuad(quad, 0xFFFFFFFF);
  // Two rows of four cells with six vertices each make 48. Cells go row by row, so the last one is
  // cell 7 and starts at vertex 42.
  SpriteVertex out[48];
  SpriteRenderer::BuildGrid(quad, out);
  // Last cell (row 1, column 3): top left at (75, 325), bottom right at
  // (100, 500).
  EXPECT_FLOAT_EQ(out[42].x, 75);
  EXPECT_FLOAT_EQ(out[42].y, 325);
  EXPECT_FLOAT_EQ(out[43].x, 100);
  EXPECT_FLOAT_EQ(out[43].y, 500);
}

}  // namespace

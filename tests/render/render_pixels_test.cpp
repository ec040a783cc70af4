// Whole frames through the game display, read back from the GL: where
// textured quads land, clipping, nine-part stretching, batch order and
// passes, the outline buffer and the render target.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/flash_display.h"
#include "engine/game_display.h"
#include "engine/gl_ext.h"
#include "engine/render_target.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"

namespace {

using ZRGL::Transform;

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF,
                   kWhite = 0xFFFFFFFF, kBlack = 0x000000FF;

// 0xRRGGBBAA (the fixture's read-back order) into texel bytes.
void PutTexel(std::vector<uint8_t>& px, int i, uint32_t rgba) {
  px[i * 4 + 0] = static_cast<uint8_t>(rgba >> 24);
  px[i * 4 + 1] = static_cast<uint8_t>(rgba >> 16);
  px[i * 4 + 2] = static_cast<uint8_t>(rgba >> 8);
  px[i * 4 + 3] = static_cast<uint8_t>(rgba);
}

// An RGBA texture whose texel (x, y) has colour fn(x, y).
template <class Fn>
std::unique_ptr<ZRGL::Texture> MakeTexture(int w, int h, Fn fn) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutTexel(px, y * w + x, fn(x, y));
  auto t = std::make_unique<ZRGL::Texture>(w, h, 7);
  t->Upload(px.data());
  return t;
}

class RenderPixelsTest : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    GameDisplay* display = lbtest::SharedGameDisplay();
    gGameDisplay = display;
    display_ = display;
    sr_ = SpriteRenderer::GetInstance();
    display_->BeginFrame();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ZRGL::HideGLExtensionsForTesting(false, false);
      while (sr_->ClipDepth() > 0) sr_->PopClip();
    }
    lbtest::GlTest::TearDown();
  }
  void Draw(ZRGL::Texture* t, int w, int h, float x, float y, float sx = 1, float sy = 1,
            const SpriteDrawOptions& o = {}, uint32_t colour = 0xFFFFFFFF) {
    SpriteModuleIns m(nullptr, 0, 0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    Transform at = Transform::Translation(x, y, 0);
    at.scale[0] = sx;
    at.scale[1] = sy;
    sr_->DrawModule(&m, &at, &colour, MakeDrawFlags(0, 0, 0), t, o);
  }
  void Fill(float x0, float y0, float x1, float y1, uint32_t argb) {
    const float p0[2] = {x0, y0}, p1[2] = {x1, y1};
    sr_->DrawClippedQuad(p0, p1, &Transform::Identity(), &argb);
  }

  GameDisplay* display_ = nullptr;
  SpriteRenderer* sr_ = nullptr;
};

TEST_F(RenderPixelsTest, TexturedQuadMapsTexelsOntoPixels) {
  // 4 x 4 texels, each a different colour.
  auto colour = [](int x, int y) { return (uint32_t(x * 60 + 10) << 24) | (uint32_t(y * 60 + 10) << 16) | 0x80FF; };
  auto tex = MakeTexture(4, 4, colour);
  Draw(tex.get(), 4, 4, 100, 50);
  display_->EndFrame();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(100 + x, 50 + y), colour(x, y)) << x << "," << y;
  EXPECT_EQ(PixelAt(99, 50), kBlack);
  EXPECT_EQ(PixelAt(104, 53), kBlack);
  EXPECT_EQ(PixelAt(100, 54), kBlack);
}

TEST_F(RenderPixelsTest, ClippingAtScaleOneAndTwo) {
  // Four bands of 16 texels: red, green, blue, white.
  const uint32_t bands[4] = {kRed, kGreen, kBlue, kWhite};
  auto tex = MakeTexture(64, 8, [&](int x, int) { return bands[x / 16]; });
  for (int s = 1; s <= 2; ++s) {
    display_->BeginFrame();
    const int left = 100 + 10 * s, right = 100 + 40 * s;
    ClipRect clip{left, 0, right, 640};
    sr_->PushClip(&clip);
    Draw(tex.get(), 64, 8, 100, 100, static_cast<float>(s), static_cast<float>(s));
    sr_->PopClip();
    display_->EndFrame();
    const int y = 100 + 2 * s;
    EXPECT_EQ(PixelAt(left - 1, y), kBlack) << "scale " << s;
    EXPECT_EQ(PixelAt(left, y), kRed) << "scale " << s;
    EXPECT_EQ(PixelAt(100 + 24 * s, y), kGreen) << "scale " << s;
    EXPECT_EQ(PixelAt(right - 1, y), kBlue) << "scale " << s;
    EXPECT_EQ(PixelAt(right, y), kBlack) << "scale " << s;
  }
}

TEST_F(RenderPixelsTest, NinePartKeepsCornersAndStretchesTheMiddle) {
  // 16 x 16: blue 4 x 4 corners, red edges, green middle.
  auto tex = MakeTexture(16, 16, [](int x, int y) {
    const bool ex = x < 4 || x >= 12, ey = y < 4 || y >= 12;
    return ex && ey ? kBlue : (ex || ey ? kRed : kGreen);
  });
  const int32_t border[4] = {4, 4, 12, 12};
  SpriteDrawOptions o;
  o.border = border;
  Draw(tex.get(), 16, 16, 200, 100, 4, 3, o);  // 64 x 48 pixels
  display_->EndFrame();
  const int corners[4][2] = {{200, 100}, {263, 100}, {200, 147}, {263, 147}};
  for (const auto& c : corners) EXPECT_EQ(PixelAt(c[0], c[1]), kBlue) << c[0] << "," << c[1];
  // The cut lines sample texel borders (half-texel insets), so the corner
  // is checked inside its 4 x 4 pixels.
  EXPECT_EQ(PixelAt(202, 102), kBlue);
  EXPECT_EQ(PixelAt(261, 145), kBlue);
  EXPECT_EQ(PixelAt(204, 124), kGreen);
  EXPECT_EQ(PixelAt(259, 143), kGreen);
  EXPECT_EQ(PixelAt(232, 101), kRed);  // top edge, stretched
  EXPECT_EQ(PixelAt(202, 124), kRed);  // left edge
  EXPECT_EQ(PixelAt(264, 124), kBlack);
}

class BatchOrderTest : public RenderPixelsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchOrderTest, LaterDrawsOnTopAndPassesInOrder) {
  ZRGL::HideGLExtensionsForTesting(GetParam(), false);
  auto red = MakeTexture(2, 2, [](int, int) { return kRed; });
  auto green = MakeTexture(2, 2, [](int, int) { return kGreen; });
  // Red, green, red, overlapping: three batches drawn in submission order.
  Draw(red.get(), 2, 2, 10, 10, 20, 20);
  Draw(green.get(), 2, 2, 30, 30, 20, 20);
  Draw(red.get(), 2, 2, 50, 50, 20, 20);
  // Three more of one texture merge into one batch.
  Draw(green.get(), 2, 2, 200, 10, 10, 10);
  Draw(green.get(), 2, 2, 230, 10, 10, 10);
  Draw(green.get(), 2, 2, 260, 10, 10, 10);
  EXPECT_EQ(SpriteRendererStep::GetInstance()->List(SpriteRendererStep::kMainList).batches.size(), 4u);
  // An opaque colour rectangle and a back-list quad submitted last still
  // lie beneath the main batches.
  Fill(400, 10, 440, 50, 0xFF0000FF);
  Draw(red.get(), 2, 2, 420, 30, 20, 20);
  SpriteDrawOptions back;
  back.mode = 2;
  Draw(green.get(), 2, 2, 600, 10, 20, 20);
  Draw(red.get(), 2, 2, 620, 30, 20, 20, back);
  display_->EndFrame();

  EXPECT_EQ(PixelAt(20, 20), kRed);
  EXPECT_EQ(PixelAt(40, 40), kGreen);
  EXPECT_EQ(PixelAt(60, 60), kRed);
  EXPECT_EQ(PixelAt(75, 75), kRed);
  for (int x : {205, 235, 265}) EXPECT_EQ(PixelAt(x, 15), kGreen) << x;
  EXPECT_EQ(PixelAt(410, 20), kBlue);
  EXPECT_EQ(PixelAt(430, 40), kRed);
  EXPECT_EQ(PixelAt(630, 40), kGreen);
  EXPECT_EQ(PixelAt(650, 60), kRed);
}

INSTANTIATE_TEST_SUITE_P(MappedAndCopied, BatchOrderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SubData" : "Mapped"; });

TEST_F(RenderPixelsTest, ImmediateQuadsKeepStateUntilAsked) {
  glEnable(GL_BLEND);
  display_->FlushQuads();  // nothing pending: no state changes
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  display_->BeginBatch();
  display_->SetBlendMode(0);
  display_->AddQuad(10, 10, 30, 30, 0, 0, 1, 1, 0x80FF0000, nullptr);
  EXPECT_EQ(display_->PendingQuads(), 1);
  display_->FlushQuads();
  EXPECT_EQ(display_->PendingQuads(), 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blend mode 0 stays off until BeginBatch";
  display_->SetBlendMode(1);
  display_->BeginBatch();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  display_->EndBatch();
  // Blending was off: the half-transparent red was written as it is.
  EXPECT_EQ(PixelAt(20, 20), 0xFF000080u);
}

TEST_F(RenderPixelsTest, FrameWithoutDrawsFlushesNothing) {
  SpriteRendererStep* step = SpriteRendererStep::GetInstance();
  GLfloat depth = 0;
  glClearDepthf(0.5f);
  step->Flush();
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
  EXPECT_FLOAT_EQ(depth, 0.5f) << "no depth clear without a submission";
  Fill(0, 0, 4, 4, 0xFF0000FF);
  step->Flush();
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
  EXPECT_FLOAT_EQ(depth, 1.0f);
}

class RenderTargetTest : public RenderPixelsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RenderTargetTest, OutlineSilhouetteDrawsInItsColour) {
  ZRGL::HideGLExtensionsForTesting(false, GetParam());
  OutlineBuffer* ob = OutlineBuffer::GetInstance();
  ob->Release();
  // A shape with transparent corners: only covered pixels become set.
  auto tex = MakeTexture(8, 8, [](int x, int y) {
    return (x < 2 && y < 2) ? 0x00000000u : 0x123456FFu;
  });
  display_->SetOutlineMode(1);
  EXPECT_EQ(ob->Begin(4), 1);
  ob->SetDrawPosition(20, 30);
  Draw(tex.get(), 8, 8, 20, 30, 4, 4);  // 32 x 32 at (20, 30)
  ob->End();
  display_->SetOutlineMode(0);
  ASSERT_NE(ob->Target(), nullptr);
  EXPECT_EQ(ob->Target()->CopyMode(), GetParam());
  EXPECT_EQ(ob->Bounds()[0], 20);
  EXPECT_EQ(ob->Bounds()[3], 62);

  display_->BeginFrame();
  EXPECT_EQ(ob->DrawImage(300, 200, 0xFFFFFF00), 1);  // yellow
  display_->EndFrame();
  EXPECT_EQ(PixelAt(320, 220), 0xFFFF00FFu);
  EXPECT_EQ(PixelAt(331, 231), 0xFFFF00FFu);
  EXPECT_EQ(PixelAt(300, 200), kBlack) << "the transparent corner stays out";
  EXPECT_EQ(PixelAt(332, 232), kBlack);
  ob->Release();
}

INSTANTIATE_TEST_SUITE_P(FramebufferAndCopy, RenderTargetTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Copy" : "Framebuffer"; });

TEST_F(RenderPixelsTest, OutlineFitJudgesThePassAndAMisfitIsGivenUp) {
  OutlineBuffer* ob = OutlineBuffer::GetInstance();
  ob->Release();
  auto tex = MakeTexture(2, 2, [](int, int) { return kRed; });
  // A 300 x 200 object: with width 110 it cannot fit (300 + 220 > 512),
  // with 100 it fits where it was drawn. Stale bounds of an earlier pass
  // must not decide.
  struct Case {
    int width, answer;
  } cases[] = {{110, -1}, {100, 0}};
  for (const Case& c : cases) {
    const float stale[4] = {0, 0, 10, 10};
    ob->SetBounds(stale);
    display_->SetOutlineMode(1);
    ob->Begin(c.width);
    ob->SetDrawPosition(100, 100);
    Draw(tex.get(), 2, 2, 100, 100, 150, 100);
    int x = 100, y = 100;
    EXPECT_EQ(ob->CheckFits(x, y), c.answer) << "width " << c.width;
    EXPECT_EQ(x, 100);
    if (c.answer < 0) ob->Release();
    ob->End();
    display_->SetOutlineMode(0);
    if (c.answer < 0) {
      // Drawing is back on the screen and the given-up silhouette is not.
      EXPECT_EQ(ob->Target(), nullptr);
      Fill(500, 500, 520, 520, 0xFF0000FF);
      display_->EndFrame();
      EXPECT_EQ(PixelAt(510, 510), kBlue);
      EXPECT_EQ(PixelAt(200, 200), kBlack);
      display_->BeginFrame();
    }
  }
  ob->Release();
}

TEST(OutlineFit, BoundsAndWidthAgainstTheBuffer) {
  struct Case {
    float bounds[4];
    int width;
    int answer, x, y;
  } cases[] = {
      {{100, 100, 400, 300}, 110, -1, 0, 0},  // 300 + 220 > 512
      {{100, 100, 400, 300}, 100, 0, 0, 0},
      {{50, 100, 350, 300}, 100, 1, 50, 0},    // pushed right
      {{200, 100, 450, 300}, 100, 1, -38, 0},  // pushed left
      {{100, 480, 200, 500}, 20, 1, 0, -8},    // pushed up
      {{100, 10, 200, 30}, 20, 1, 0, 10},      // pushed down
  };
  OutlineBuffer* ob = OutlineBuffer::GetInstance();
  for (const Case& c : cases) {
    ob->SetBounds(c.bounds);
    ob->SetWidth(c.width);
    int x = 0, y = 0;
    EXPECT_EQ(ob->CheckFits(x, y), c.answer) << c.bounds[0] << " w " << c.width;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// A display-list container that fills its own rectangle.
class Box : public Flash::DisplayObjectContainer {
 public:
  Box(int x, int y, int w, int h, uint32_t argb) : DisplayObjectContainer(x, y, w, h), argb_(argb) {}
  void Draw() override {
    const float p0[2] = {float(globalX), float(globalY)}, p1[2] = {float(globalX + width), float(globalY + height)};
    SpriteRenderer::GetInstance()->DrawClippedQuad(p0, p1, &Transform::Identity(), &argb_);
  }

 private:
  uint32_t argb_;
};

// A container asked for a glow outline gets one, drawn through the shared
// outline buffer behind it in its outline colour, `width` pixels around it.
TEST_F(RenderPixelsTest, ContainerGlowOutlineSurroundsTheContainer) {
  OutlineBuffer::GetInstance()->Release();
  display_->EndFrame();
  auto* box = new Box(200, 150, 40, 30, 0xFFFF0000);  // red
  auto* big = new Box(0, 0, 400, 400, 0xFF0000FF);     // blue; with width 100 it cannot fit
  box->SetOutline(3, 0xFFFFFF00);                      // yellow
  big->SetOutline(100, 0xFFFFFF00);
  big->UpdateGlobalPositions(600, 0);
  box->UpdateGlobalPositions(0, 0);
  EXPECT_EQ(box->outlineReady, 1);
  EXPECT_EQ(big->outlineReady, 0) << "an outline that does not fit is not drawn";

  display_->BeginFrame();
  box->RenderPass(0);
  display_->EndFrame();
  EXPECT_EQ(PixelAt(220, 165), kRed) << "the container draws over its outline";
  for (auto [x, y] : {std::pair{198, 165}, {242, 165}, {220, 148}, {220, 182}, {197, 147}})
    EXPECT_EQ(PixelAt(x, y), 0xFFFF00FFu) << x << "," << y;
  for (auto [x, y] : {std::pair{196, 165}, {244, 165}, {220, 146}, {220, 184}})
    EXPECT_EQ(PixelAt(x, y), kBlack) << x << "," << y;

  // Another container's outline takes the one buffer: the first outline is
  // no longer drawn.
  auto* other = new Box(500, 400, 10, 10, 0xFF00FF00);
  other->SetOutline(2, 0xFFFFFF00);
  other->UpdateGlobalPositions(0, 0);
  display_->BeginFrame();
  box->RenderPass(0);
  other->RenderPass(0);
  display_->EndFrame();
  EXPECT_EQ(box->outlineReady, 0);
  EXPECT_EQ(PixelAt(198, 165), kBlack);
  EXPECT_EQ(PixelAt(499, 405), 0xFFFF00FFu);

  // Wider than the buffer leaves room for at its drawing spot: the
  // silhouette is drawn again where it fits, and the outline is whole.
  auto* wide = new Box(100, 500, 380, 20, 0xFF0000FF);
  wide->SetOutline(20, 0xFFFFFF00);
  wide->UpdateGlobalPositions(0, 0);
  EXPECT_EQ(wide->outlineReady, 1);
  display_->BeginFrame();
  wide->RenderPass(0);
  display_->EndFrame();
  EXPECT_EQ(PixelAt(300, 510), kBlue);
  EXPECT_EQ(PixelAt(85, 510), 0xFFFF00FFu);
  EXPECT_EQ(PixelAt(495, 510), 0xFFFF00FFu);
  EXPECT_EQ(PixelAt(502, 510), kBlack);
  delete wide;
  delete other;
  delete big;
  delete box;
  EXPECT_EQ(OutlineBuffer::GetInstance()->Target(), nullptr) << "a container's end releases the buffer";
  display_->BeginFrame();
}

}  // namespace

// Key frames and animation frames drawn through the real renderer and read
// back from the GL.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "engine/game_display.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/stage_sprite.h"
#include "sprite_fixture.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"
#include "tools/spritepack/page_image.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF,
                   kNone = 0x000000FF;  // the frame is cleared to opaque black

class SpriteGlTest : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    GameDisplay* display = lbtest::SharedGameDisplay();
    gGameDisplay = display_ = display;
    SpriteContainerMgr::GetInstance()->Clear();
    SpriteContainerMgr::GetInstance()->rootPath = dir_.path() + "/";
    display_->BeginFrame();
  }
  void TearDown() override {
    if (!IsSkipped()) SpriteContainerMgr::GetInstance()->Clear();
    lbtest::GlTest::TearDown();
  }

  // A 64 x 32 page: red 40 x 20 at (0, 0), green 20 x 20 at (40, 0). Key
  // frame 0 shows the red piece at (0, 0); key frame 1 the green piece at
  // (5, 5), mirrored; animation 0 shows key frame 1 moved by (10, 20).
  SpriteContainer* Container() {
    spritepack::PageImage page(64, 32);
    page.Fill(0, 0, 40, 20, 0xFF0000FF);
    page.Fill(40, 0, 20, 20, 0x00FF00FF);
    std::string why;
    EXPECT_TRUE(page.WritePng(dir_.path() + "/gl_page.png", &why)) << why;
    bsprite::File f;
    f.modules = {{0, 0, 0, 0, 40, 20}, {0, 0, 40, 0, 20, 20}};
    f.moduleRefs = {{0, 0, 0, 0}, {1, 5, 5, 1}};
    f.hitRects = {{0, 0, 40, 20}};
    f.keyFrames = {{1, 0, 1, {0, 0, 40, 20}}, {1, 1, 0, {5, 5, 20, 20}}};
    f.frameRefs = {{1, 2, 10, 20, 0}};
    f.animations = {{1, 0}};
    f.textures = {"gl_page"};
    spritetest::WriteContainer(dir_, "gl.bsprite", f);
    return SpriteContainerMgr::GetInstance()->GetContainer("gl", 1, "", "", 0);
  }

  lbtest::TempDir dir_;
  GameDisplay* display_ = nullptr;
};

TEST_F(SpriteGlTest, KeyFrameAndAnimationFrameLandWhereExpected) {
  SpriteContainer* c = Container();
  ASSERT_TRUE(c->IsLoaded());
  ASSERT_NE(c->GetTexture(0), nullptr);

  Flash::StageSprite still(100, 50, 0, 0);
  still.SetGlobalPosition(0, 0);
  ASSERT_EQ(still.SetSprite(c, 0), 1);
  const uint32_t blue = 0xFF0000FF;
  still.SetDrawMode(1, 3, &blue);
  still.Draw();

  // The outline is offset in the key frame's own units: scaled 2, it lies
  // 6 pixels around the picture, which itself is not moved.
  Flash::StageSprite scaled(500, 50, 0, 0);
  scaled.SetGlobalPosition(0, 0);
  ASSERT_EQ(scaled.SetSprite(c, 0), 1);
  scaled.scaleX = scaled.scaleY = 2;
  scaled.SetDrawMode(1, 3, &blue);
  scaled.Draw();

  Flash::MovieClip clip(300, 200, 0, 0);
  clip.SetGlobalPosition(0, 0);
  ASSERT_EQ(clip.SetSprite(c, 0x400), 1);
  clip.Draw();

  // A player draws only its enabled layers.
  Flash::MovieClip muted(600, 200, 0, 0);
  muted.SetGlobalPosition(0, 0);
  ASSERT_EQ(muted.SetSprite(c, 0x400), 1);
  muted.player->layerEnabled[0] = false;
  muted.Draw();
  EXPECT_EQ(ZRGL::GetMatrixStack().TopIndex(), -1);
  display_->EndFrame();

  const struct {
    int x, y;
    uint32_t rgba;
  } expect[] = {
      // the key frame at (100, 50), over its outline 3 pixels around it
      {100, 50, kRed}, {139, 69, kRed}, {120, 60, kRed},
      {97, 47, kBlue}, {142, 72, kBlue}, {141, 50, kBlue},
      {96, 50, kNone}, {143, 60, kNone}, {120, 73, kNone},
      // scaled 2 at (500, 50): red 80 x 40, outline 6 pixels around it
      {500, 50, kRed}, {579, 89, kRed}, {494, 44, kBlue}, {585, 95, kBlue},
      {493, 60, kNone}, {586, 60, kNone}, {540, 43, kNone}, {540, 96, kNone},
      // the animation frame: clip (300, 200) + key (10, 20) + piece (5, 5)
      {315, 225, kGreen}, {334, 244, kGreen}, {325, 235, kGreen},
      {314, 225, kNone}, {335, 235, kNone}, {325, 245, kNone}, {325, 224, kNone},
      {615, 225, kNone}, {625, 235, kNone},
  };
  for (const auto& e : expect)
    EXPECT_EQ(PixelAt(e.x, e.y), e.rgba) << e.x << "," << e.y;
}

// A positive turn takes the x axis towards the y axis (clockwise on screen),
// and the scale acts along the axes after the turn. Hit tests keep the
// upright rectangle whatever the turn.
TEST_F(SpriteGlTest, TurnedKeyFrameDrawsClockwiseAndHitTestsUpright) {
  SpriteContainer* c = Container();
  ASSERT_TRUE(c->IsLoaded());
  const struct {
    float angle, sx;
    int x, y;            // anchor
    int redX, redY;      // where local (30, 10) lands
    int emptyX, emptyY;  // where it would land turned the other way round
  } cases[] = {
      {0, 1, 100, 100, 30, 10, -10, 30},
      {90, 1, 300, 100, -10, 30, 10, -30},
      {180, 1, 500, 150, -30, -10, 30, 10},
      {270, 1, 700, 150, 10, -30, -10, 30},
      {90, 2, 300, 400, -20, 30, -10, 60},  // scaled before the turn: (-10, 60)
  };
  std::vector<std::unique_ptr<Flash::StageSprite>> sprites;
  for (const auto& k : cases) {
    auto s = std::make_unique<Flash::StageSprite>(k.x, k.y, 0, 0);
    s->SetGlobalPosition(0, 0);
    ASSERT_EQ(s->SetSprite(c, 0), 1);
    s->SetRotation(k.angle, 0, 0);
    s->scaleX = k.sx;
    s->Draw();
    sprites.push_back(std::move(s));
  }
  display_->EndFrame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& k = cases[i];
    EXPECT_EQ(PixelAt(k.x + k.redX, k.y + k.redY), kRed) << k.angle << " x" << k.sx;
    EXPECT_EQ(PixelAt(k.x + k.emptyX, k.y + k.emptyY), kNone) << k.angle << " x" << k.sx;
    Flash::StageSprite& s = *sprites[i];
    EXPECT_EQ(s.HitTestPoint(k.x + int(30 * k.sx), k.y + 10), 1) << k.angle << " x" << k.sx;
    EXPECT_EQ(s.HitTestPoint(k.x + k.redX, k.y + k.redY), k.angle == 0 ? 1 : 0)
        << k.angle << " x" << k.sx;
  }
  EXPECT_EQ(ZRGL::GetMatrixStack().TopIndex(), -1);
}

TEST_F(SpriteGlTest, FullMatrixStackDrawsNothingAndStaysBalanced) {
  SpriteContainer* c = Container();
  Flash::StageSprite still(100, 50, 0, 0);
  still.SetGlobalPosition(0, 0);
  still.SetSprite(c, 0);
  ZRGL::MatrixStack& stack = ZRGL::GetMatrixStack();
  for (int i = 0; i < ZRGL::kMatrixStackDepth; ++i) ASSERT_TRUE(stack.Push());
  *stack.Top() = ZRGL::Transform::Translation(7, 7, 0);
  still.Draw();
  EXPECT_EQ(stack.TopIndex(), ZRGL::kMatrixStackDepth - 1);
  EXPECT_EQ(stack.Top()->trans[0], 7.0f);  // the owner's entry is untouched
  for (int i = 0; i < ZRGL::kMatrixStackDepth; ++i) stack.Pop();
  EXPECT_EQ(stack.TopIndex(), -1);
  display_->EndFrame();
  EXPECT_EQ(PixelAt(120, 60), kNone);
}

}  // namespace

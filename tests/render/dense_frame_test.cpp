// A frame far past the batcher's first room: 3,000 plain quads, 300 fade
// quads and 400 ten-point strips (49,200 vertices), read back from the GL.
// Every draw must land, and draws from every pass must layer exactly as
// they do in a small frame.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game_display.h"
#include "engine/gl_ext.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"

namespace {

using ZRGL::Transform;

constexpr int kCell = 10;  // grid cells of the dense part, 96 x 64 over the screen
constexpr int kColumns = lbtest::kGlWidth / kCell;
constexpr int kQuads = 3000, kFades = 300, kStrips = 400;
// First grid rows of each kind; fade quads lie below the fade band, where
// the fading variant 1 leaves them opaque.
constexpr int kStripRow = 32, kFadeRow = 44;

// 0xAARRGGBB of draw `i`: opaque, with neighbours of different colours.
uint32_t ColourOf(int i) { return 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u) >> 8 & 0xFFFFFFu); }

// The same colour as the read-back order 0xRRGGBBAA.
uint32_t AsRgba(uint32_t argb) { return (argb << 8) | 0xFF; }

bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 1) return false;
  return true;
}

struct CellDraw {
  int x, y;  // top left of the cell
  uint32_t argb;
};

class DenseFrameTest : public lbtest::GlTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    display_ = lbtest::SharedGameDisplay();
    gGameDisplay = display_;
    sr_ = SpriteRenderer::GetInstance();
    std::vector<uint8_t> px(2 * 2 * 4, 0xFF);
    white_ = std::make_unique<ZRGL::Texture>(2, 2, 7);
    white_->Upload(px.data());
    ZRGL::HideGLExtensionsForTesting(GetParam(), false);
  }
  void TearDown() override {
    if (!IsSkipped()) ZRGL::HideGLExtensionsForTesting(false, false);
    lbtest::GlTest::TearDown();
  }

  void Quad(float x, float y, float w, float h, uint32_t argb, const SpriteDrawOptions& o = {}) {
    SpriteModuleIns m(nullptr, 0, 0, 0, 2, 2);
    Transform at = Transform::Translation(x, y, 0);
    at.scale[0] = w / 2;
    at.scale[1] = h / 2;
    sr_->DrawModule(&m, &at, &argb, MakeDrawFlags(0, 0, 0), white_.get(), o);
  }
  void Fade(float x, float y, float w, float h, uint32_t argb) {
    SpriteDrawOptions o;
    o.mode = 1;
    o.subdivide = 1;
    o.fadeVariant = 1;
    Quad(x, y, w, h, argb, o);
  }
  // Ten points, four segments across [x, x + w].
  void Strip(float x, float y, float w, float h, uint32_t argb, int list) {
    float pts[10 * 3];
    for (int k = 0; k < 5; ++k) {
      const float px = x + w * static_cast<float>(k) / 4;
      const float a[6] = {px, y, 0, px, y + h, 0};
      std::copy(a, a + 6, pts + k * 6);
    }
    SpriteDrawOptions o;
    o.stripPoints = pts;
    o.stripCount = 10;
    o.listSelector = list;
    SpriteModuleIns m(nullptr, 0, 0, 0, 2, 2);
    const Transform at = Transform::Identity();
    sr_->DrawModule(&m, &at, &argb, MakeDrawFlags(0, 0, 0), white_.get(), o);
  }
  void Fill(float x0, float y0, float x1, float y1, uint32_t argb) {
    const float p0[2] = {x0, y0}, p1[2] = {x1, y1};
    sr_->DrawClippedQuad(p0, p1, &Transform::Identity(), &argb);
  }

  // Overlapping draws of every pass below the grid, split into those
  // submitted first in the frame and those submitted last.
  void ClusterHead() {
    Quad(100, 520, 40, 40, 0xFFFF0000);         // main: red
    Fill(300, 520, 340, 560, 0xFF0000FF);       // colour pass: blue
    SpriteDrawOptions back;
    back.mode = 2;
    Quad(500, 520, 40, 40, 0xFFFFFFFF, back);   // back list: white
  }
  void ClusterTail() {
    Fade(110, 530, 40, 40, 0xFF00FF00);         // corner list 0: green, under the red
    Strip(90, 510, 40, 40, 0xFFFFFF00, 1);      // corner list 1: yellow, under the green
    Quad(320, 540, 40, 40, 0xFF00FF00);         // main over the blue
    Fill(130, 550, 170, 590, 0xFF00FFFF);       // colour pass: under the red, against the green
    SpriteDrawOptions depth;
    depth.mode = 3;
    Quad(510, 530, 40, 40, 0xFFFF00FF, depth);  // depth list over the back list
    Strip(700, 520, 30, 30, 0xFF808080, 0);     // corner list 0 beside a main quad
    Quad(715, 530, 30, 30, 0xFF204060);
  }
  // The cluster's rectangle, read back as it is on screen.
  static std::vector<uint8_t> ClusterPixels() { return lbtest::ReadRgba(80, 640 - 600, 680, 100); }

  GameDisplay* display_ = nullptr;
  SpriteRenderer* sr_ = nullptr;
  std::unique_ptr<ZRGL::Texture> white_;
};

TEST_P(DenseFrameTest, EveryDrawLandsInTheOrderOfASmallFrame) {
  // The cluster alone: a frame well inside the first room.
  display_->BeginFrame();
  ClusterHead();
  ClusterTail();
  display_->EndFrame();
  const std::vector<uint8_t> small = ClusterPixels();

  std::vector<CellDraw> quads, fades, strips;
  for (int i = 0; i < kQuads; ++i) quads.push_back({i % kColumns * kCell, i / kColumns * kCell, ColourOf(i)});
  for (int i = 0; i < kStrips; ++i)
    strips.push_back({i % kColumns * kCell, (kStripRow + i / kColumns) * kCell, ColourOf(kQuads + i)});
  for (int i = 0; i < kFades; ++i)
    fades.push_back({i % kColumns * kCell, (kFadeRow + i / kColumns) * kCell, ColourOf(kQuads + kStrips + i)});

  display_->BeginFrame();
  ClusterHead();
  // Interleaved as a play frame submits them: lanes of quads, holds and
  // faded notes in turn.
  for (int i = 0; i < kQuads; ++i) {
    const CellDraw& d = quads[i];
    Quad(static_cast<float>(d.x + 1), static_cast<float>(d.y + 1), kCell - 2, kCell - 2, d.argb);
    if (i % 10 == 0) {
      const CellDraw& f = fades[i / 10];
      Fade(static_cast<float>(f.x + 1), static_cast<float>(f.y + 1), kCell - 2, kCell - 2, f.argb);
    }
    if (i % 15 < 2) {
      const CellDraw& s = strips[i / 15 * 2 + i % 15];
      Strip(static_cast<float>(s.x + 1), static_cast<float>(s.y + 1), kCell - 2, kCell - 2, s.argb, i % 2);
    }
  }
  ClusterTail();
  const SpriteRendererStep* step = SpriteRendererStep::GetInstance();
  ASSERT_GE(step->VertexCount(), kQuads * 6 + kFades * 72 + kStrips * 24);
  display_->EndFrame();

  const std::vector<uint8_t> px = lbtest::ReadRgba(0, 0, lbtest::kGlWidth, lbtest::kGlHeight);
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(lbtest::kGlHeight - 1 - y) * lbtest::kGlWidth + x) * 4;
    return (uint32_t{px[i]} << 24) | (uint32_t{px[i + 1]} << 16) | (uint32_t{px[i + 2]} << 8) | px[i + 3];
  };
  struct Kind {
    const char* name;
    const std::vector<CellDraw>& draws;
  } kinds[] = {{"quad", quads}, {"fade quad", fades}, {"strip", strips}};
  for (const Kind& k : kinds) {
    int missing = 0;
    for (size_t i = 0; i < k.draws.size(); ++i) {
      const CellDraw& d = k.draws[i];
      const uint32_t got = at(d.x + kCell / 2, d.y + kCell / 2);
      if (!Near(got, AsRgba(d.argb)) && missing++ < 3)
        ADD_FAILURE() << k.name << " " << i << " at " << d.x << "," << d.y << ": " << std::hex << got;
    }
    EXPECT_EQ(missing, 0) << k.name << "s not drawn";
  }

  const std::vector<uint8_t> dense = ClusterPixels();
  ASSERT_EQ(dense.size(), small.size());
  size_t differ = 0;
  for (size_t i = 0; i < dense.size(); ++i) differ += dense[i] != small[i];
  EXPECT_EQ(differ, 0u) << "the overlapping draws layer differently in the large frame";
  // The layering itself, at points where the passes overlap.
  EXPECT_EQ(lbtest::ReadPixelTopLeft(105, 525), 0xFF0000FFu) << "main over both corner lists";
  EXPECT_EQ(lbtest::ReadPixelTopLeft(145, 535), 0x00FF00FFu) << "corner list 0 over corner list 1";
  EXPECT_EQ(lbtest::ReadPixelTopLeft(95, 515), 0xFFFF00FFu);
  EXPECT_EQ(lbtest::ReadPixelTopLeft(330, 550), 0x00FF00FFu) << "main over the colour pass";
  EXPECT_EQ(lbtest::ReadPixelTopLeft(305, 525), 0x0000FFFFu);
  EXPECT_EQ(lbtest::ReadPixelTopLeft(545, 565), 0xFF00FFFFu) << "depth list where the back list is not";
}

INSTANTIATE_TEST_SUITE_P(MappedAndCopied, DenseFrameTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SubData" : "Mapped"; });

}  // namespace

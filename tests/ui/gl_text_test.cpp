// A text drawn the way a label draws it (placed by MeasureText, drawn by
// DrawText) through a minimal GL ES 1.1 renderer: each glyph one quad
// textured from its page. Checks real pixels.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "support/gl_fixture.h"
#include "ui/font.h"
#include "ui/renderer_iface.h"

namespace {

// Draws a short text with real GL calls and reads the framebuffer back. The renderer makes itself
// the active one while it lives, so the font code's drawing ends in DrawGlyph, which shifts each
// quad by the origin. The GlText fixture supplies what those quads rely on: a font creator, a
// projection in pixels, blending and the client arrays. The test measures, draws and samples
// pixels, then looks at the glyph page's own copy and at a glyph added later.
class GlGlyphRenderer : public MYUI::IRenderer {
 public:
  GlGlyphRenderer() { MYUI::SetActiveRenderer(this); }
  ~GlGlyphRenderer() override { MYUI::SetActiveRenderer(nullptr); }
  void SetOrigin(const MYUI::Point& p) override { origin_ = p; }
  MYUI::Point GetOrigin() const override { return origin_; }
  std::unique_ptr<MYUI::DrawCache> CreateCache() override { return std::make_unique<MYUI::DrawCache>(); }
  void BeginCache(MYUI::DrawCache*) override {}
  void EndCache() override {}
  void ReplayCache(MYUI::DrawCache*) override {}
  void PushClip(const MYUI::Rect&) override {}
  void PopClip() override {}
  void DrawImage(const MYUI::Rect&, uint32_t, const MYUI::ImageRef&, int32_t) override {}
  void FillRect(const MYUI::Rect&, uint32_t) override {}

  void DrawGlyph(const MYUI::Rect& r, uint32_t argb, const MYUI::Glyph& g) override {
    GLuint tex = g.page->GetTexture()->glName;
    // Glyph edges are texel positions in the page and GL wants 0 to 1, so a left edge a quarter of
    // the way across becomes 0.25.
    const float s = 1.0f / MYUI::FontTexture::kPageSize;
    const float x0 = float(r.left + origin_.x), y0 = float(r.top + origin_.y);
    // The size comes from the glyph, not from r, so one texel covers one pixel and nothing is
    // scaled.
    const float x1 = x0 + float(g.Width()), y1 = y0 + float(g.Height());
    // Strip order: top left, top right, bottom left, bottom right. The uvs must follow the same
    // order.
    const GLfloat verts[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat uvs[] = {g.left * s, g.top * s, g.right * s, g.top * s,
                           g.left * s, g.bottom * s, g.right * s, g.bottom * s};
    glBindTexture(GL_TEXTURE_2D, tex);
    glColor4ub(GLubyte(argb >> 16), GLubyte(argb >> 8), GLubyte(argb), GLubyte(argb >> 24));
    glVertexPointer(2, GL_FLOAT, 0, verts);
    glTexCoordPointer(2, GL_FLOAT, 0, uvs);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

 private:
  MYUI::Point origin_;
};

class GlText : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be tested again here
    // before any GL call.
    if (IsSkipped()) return;
    auto creator = std::make_unique<MYUI::FontCreatorFt>();
    creator->AddFont("", "DejaVu Sans");
    MYUI::FontImpl::GetInstance()->SetCreator(std::move(creator));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downwards, as in the UI's coordinates.
    glOrthof(0, lbtest::kGlWidth, lbtest::kGlHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  void TearDown() override {
    MYUI::FontImpl::GetInstance()->SetCreator(nullptr);
    if (!IsSkipped()) {
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
    }
    lbtest::GlTest::TearDown();
  }
};

TEST_F(GlText, CentredLabelTextLandsInItsBox) {
  GlGlyphRenderer renderer;
  renderer.SetOrigin({100, 50});  // the label's screen position
  MYUI::FontDesc desc(0, 32, 0);
  MYUI::FontStyle red(0, 1, 0xFFFF0000, 0xFF000000, 0xFF000000);
  const std::wstring text = L"HH";
  const MYUI::Rect box{0, 0, 300, 100};
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  MYUI::Rect placed = fonts->MeasureText(text, desc, red, box, true, 4);
  fonts->DrawText(text, desc, red, placed, true, false, MYUI::Rect{}, 1, 4);
  glFinish();

  // Red ink inside the placed rectangle, none outside the label's box.
  int inked = 0;
  for (int y = placed.top; y < placed.bottom; ++y)
    for (int x = placed.left; x < placed.right; ++x) {
      uint32_t p = PixelAt(100 + x, 50 + y);
      // PixelAt packs red in the top byte and green in the next, so this counts strong red with
      // little green.
      if ((p >> 24) > 0x80 && ((p >> 16) & 0xFF) < 0x40) ++inked;
    }
  EXPECT_GT(inked, 100);
  // Row 90 crosses the box, which covers x 100 to 400 and y 50 to 150 on screen; these columns lie
  // left of it.
  for (int x = 0; x < 100; x += 7) EXPECT_EQ(PixelAt(x, 90), 0x00000000u) << x;
  EXPECT_EQ(PixelAt(100 + placed.left - 2, 50 + (placed.top + placed.bottom) / 2), 0x00000000u);

  // Once the driver holds the page, the page keeps no copy of its pixels.
  const MYUI::Glyph* h = fonts->GetGlyph(desc, 'H');
  ASSERT_NE(h, nullptr);
  for (int y = h->top; y < h->bottom; ++y)
    for (int x = h->left; x < h->right; ++x) ASSERT_EQ(h->page->PixelAt(x, y), 0) << x << "," << y;

  // Glyphs added after the page reached the GPU are uploaded before use.
  renderer.SetOrigin({0, 0});
  // The full block fills its glyph, so its middle pixel must be pure ink.
  fonts->DrawTextLine(L"\u2588", desc, red, {500, 300});
  glFinish();
  MYUI::Glyph* block = fonts->GetGlyph(desc, 0x2588);
  EXPECT_EQ(PixelAt(500 + block->Width() / 2, 300 + block->Height() / 2) >> 8, 0xFF0000u);
}

}  // namespace

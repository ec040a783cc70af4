/*
 * Covers textures from palette bookkeeping up to pixels on the screen. The palette tests need no
 * GL context: they follow slots, names and object identity through load, release and reload. The
 * GL tests upload or decode small images, draw them through one shared helper and compare single
 * pixels read back. The last test follows the live object and byte counts while textures, a render
 * target and a buffer are made, changed and released.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <tuple>

#include "engine/gl_objects.h"
#include "engine/mesh.h"
#include "engine/render_target.h"
#include "engine/texture.h"
#include "image_fixtures.h"
#include "platform/log.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// A texture without a GL name, so palette tests need no context.
struct Plain : ZRGL::Texture {};

TEST(TexturePalette, SlotsNamesAndTheFullPalette) {
  ZRGL::TexturePalette palette;
  std::vector<Plain*> made;
  for (int i = 0; i < 1024; ++i) {
    made.push_back(new Plain);
    // Slots are handed out from 0 upwards, so the loop index is also the expected slot, and 1023
    // is the last one.
    ASSERT_EQ(palette.AddTexture(made.back()), i);
  }
  Plain* extra = new Plain;
  EXPECT_EQ(palette.AddTexture(extra), -1) << "the 1025th texture";
  EXPECT_EQ(palette.AddTexture(made[7]), 7) << "a known texture keeps its slot";
  EXPECT_EQ(palette.GetTextureOfSlot(1023), made[1023]);
  EXPECT_EQ(palette.GetTextureOfSlot(-1), nullptr);
}

TEST(TexturePalette, NamesLoadOnlyWhenAskedAndReleaseFreesTheSlot) {
  lbtest::ScopedLogMute mute;
  ZRGL::TexturePalette palette;
  // The second argument decides what happens to an unknown name: 0 only looks it up and gives -1,
  // while 1 loads it and gives it a slot.
  EXPECT_EQ(palette.GetTextureId("tex/none.png", 0), -1);
  EXPECT_TRUE(palette.nameToSlot.empty()) << "load 0 loads nothing";
  // An undecodable file still gets a slot (drawn as nothing).
  const int slot = palette.GetTextureId("tex/none.png", 1);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(palette.GetTextureId("tex/none.png", 0), slot);
  ZRGL::Texture* t = palette.GetTextureOfName("tex/none.png");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsA("SourceTexture"));
  EXPECT_EQ(t->glName, 0u);
  palette.ReleaseTexture("tex/none.png");
  // Asking with 0 proves the name is gone, since asking with 1 would simply load it again.
  EXPECT_EQ(palette.GetTextureId("tex/none.png", 0), -1);
  EXPECT_FALSE(palette.allocator->IsUsed(slot));
  EXPECT_EQ(palette.AddTexture(new Plain), slot) << "the freed slot is reused";
}

// Screens release and reload their sprite pages on every entry: the palette
// keeps one object per name however often that happens, and a pointer a
// container kept across the release is the texture the reload fills.
TEST(TexturePalette, ReleaseAndReloadReuseOneObjectPerName) {
  lbtest::ScopedLogMute mute;
  ZRGL::TexturePalette palette;
  palette.GetTextureId("tex/a.png", 1);
  ZRGL::Texture* kept = palette.GetTextureOfName("tex/a.png");
  ASSERT_NE(kept, nullptr);
  for (int i = 0; i < 1000; ++i) {
    palette.ReleaseTexture("tex/a.png");
    // A released name must stop resolving even though its object lives on for the next load.
    ASSERT_EQ(palette.GetTextureOfName("tex/a.png"), nullptr);
    ASSERT_NE(palette.GetTextureId("tex/a.png", 1), -1);
  }
  EXPECT_EQ(palette.GetTextureOfName("tex/a.png"), kept);
  palette.GetTextureId("tex/b.png", 1);
  // One object for a.png after 1001 loads and one for b.png.
  EXPECT_EQ(palette.ObjectCount(), 2u);
}

TEST(TextureFormats, GLColumns) {
  struct Case {
    int format;
    unsigned fmt, type;
    int bpp;
  };
  // Formats 1 and 11 have no GL counterpart here and must give 0 in each column.
  const Case cases[] = {
      {1, 0, 0, 0},
      {3, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
      {4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
      {5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
      {6, GL_RGB, GL_UNSIGNED_BYTE, 3},
      {7, GL_RGBA, GL_UNSIGNED_BYTE, 4},
      {11, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZRGL::GLFormatOf(c.format), c.fmt) << c.format;
    // OpenGL ES 1.x wants the internal format to equal the pixel format, so one column serves both
    // checks.
    EXPECT_EQ(ZRGL::GLInternalFormatOf(c.format), c.fmt) << c.format;
    EXPECT_EQ(ZRGL::GLTypeOf(c.format), c.type) << c.format;
    EXPECT_EQ(ZRGL::BytesPerPixelOf(c.format), c.bpp) << c.format;
  }
}

class TextureGlTest : public lbtest::GlTest {
 protected:
  // Draws the texture's top-left w x h texels at 1:1 (or `scale`) from the
  // design-space origin.
  void DrawTexture(const ZRGL::Texture& t, float texW, float texH, float scale = 1) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the height and top is 0, so y grows downwards and one unit is one pixel.
    glOrthof(0, lbtest::kGlWidth, lbtest::kGlHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    t.Bind();
    // Nearest filtering keeps neighbouring texels from blending into the pixels compared. The
    // default minifying filter also expects mipmaps, and a texture without them would not be
    // sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Replace takes the texel as it is, so a current colour left by other code cannot tint the
    // result.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float w = texW * scale, h = texH * scale;
    // The part drawn may be smaller than the page: 2 texels of a 64-wide page end at u = 2/64.
    const float u = texW / t.width, v = texH / t.height;
    const GLfloat pos[] = {0, 0, w, 0, 0, h, w, h};
    const GLfloat uv[] = {0, 0, u, 0, 0, v, u, v};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The arrays are locals that GL reads only at the draw call, so the draw has to happen before
    // this method returns.
    glVertexPointer(2, GL_FLOAT, 0, pos);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Switched off again so that no later draw reads through pointers to arrays that are gone.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
  }
};

TEST_F(TextureGlTest, UploadedPixelsReadBack) {
  // Red and green in the top row, blue and white in the bottom row.
  const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ZRGL::Texture t(2, 2, ZRGL::kFormatRGBA8888);
  ASSERT_NE(t.glName, 0u);
  t.Upload(px);
  DrawTexture(t, 2, 2, 10);
  // At scale 10 each texel covers 10 x 10 pixels, so (5,5) is the middle of the first. Red sits in
  // the highest byte and alpha in the lowest.
  EXPECT_EQ(PixelAt(5, 5), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(15, 5), 0x00FF00FFu);
  EXPECT_EQ(PixelAt(5, 15), 0x0000FFFFu);
  EXPECT_EQ(PixelAt(15, 15), 0xFFFFFFFFu);
  // The quad ends at x = 20, so this pixel still has the cleared value.
  EXPECT_EQ(PixelAt(25, 5), 0x00000000u);
}

TEST_F(TextureGlTest, SourceTextureFromAFileAndRegionUpdates) {
  lbtest::TempDir dir;
  // 3 x 1 RGB: its texture is the padded 64 x 64 page.
  const std::string path = dir.Write("tex/a.png", imgfix::Png(3, 1, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60, 70, 80, 90}));
  ZRGL::SourceTexture* src = ZRGL::SourceTexture::CreateFromFile(path, 1, 0);
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->width, 64);
  EXPECT_EQ(src->format, ZRGL::kFormatRGB888);
  // No decoded copy stays on the object after this load; the image is held by GL alone.
  EXPECT_EQ(src->pixels, nullptr);
  DrawTexture(*src, 64, 64);
  // The first pixel, 10, 20, 30, is 0A 14 1E in hex; RGB has no alpha, so it reads back as FF.
  EXPECT_EQ(PixelAt(0, 0), 0x0A141EFFu);
  EXPECT_EQ(PixelAt(2, 0), 0x46505AFFu);
  // The first padding texel right of the 3-pixel image is black.
  EXPECT_EQ(PixelAt(3, 0), 0x000000FFu);
  ZRGL::Release(src);
  EXPECT_EQ(ZRGL::SourceTexture::CreateFromFile(dir.path() + "/tex/a.tga", 0, 0), nullptr);

  ZRGL::CommonTexture common(64, 64, ZRGL::kFormatRGBA8888);
  std::vector<uint8_t> zero(64 * 64 * 4, 0), block(20 * 5 * 4, 0xFF);
  common.Upload(zero.data());
  // Left, top, right, bottom, with the last two exclusive: 30 - 10 by 25 - 20 gives the 20 x 5
  // block. Hence (29,24) is changed while (30,24) and (10,25) are not.
  const int rect[4] = {10, 20, 30, 25};
  common.UpdateRegion(rect, block.data());
  common.UpdateRegion(rect, nullptr);  // nothing to upload
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTexture(common, 64, 64);
  EXPECT_EQ(PixelAt(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(29, 24), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(30, 24), 0u);
  EXPECT_EQ(PixelAt(10, 25), 0u);
}

// A page released by one stage and loaded again by the next draws again
// through the pointer a container kept.
TEST_F(TextureGlTest, AReloadedPageIsLiveThroughTheKeptPointer) {
  lbtest::TempDir dir;
  const std::string path = dir.Write("tex/p.png", imgfix::Png(1, 1, PNG_COLOR_TYPE_RGB, {200, 100, 50}));
  ZRGL::TexturePalette palette;
  ZRGL::Texture* kept = palette.GetTextureOfSlot(palette.GetTextureId(path, 1));
  ASSERT_NE(kept, nullptr);
  palette.ReleaseTexture(path);
  // The release deletes the GL name but not the object, which is what keeps the held pointer
  // valid.
  EXPECT_EQ(kept->glName, 0u);
  palette.GetTextureId(path, 1);
  ASSERT_NE(kept->glName, 0u);
  DrawTexture(*kept, 1, 1, 4);
  // 200, 100, 50 is C8 64 32 in hex, and the single texel at scale 4 covers pixel (1,1).
  EXPECT_EQ(PixelAt(1, 1), 0xC86432FFu);
}

// The live count the stage-change log line shows: every name the engine
// makes is counted with its storage, and every deletion gives both back,
// also for a page deleted and decoded again and for a resized buffer.
TEST_F(TextureGlTest, LiveGLObjectsComeBackToWhereTheyWere) {
  lbtest::TempDir dir;
  const std::string path = dir.Write("tex/c.png", imgfix::Png(3, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Taken as a copy, because the checks below need the starting counts to stay fixed while the
  // live ones move.
  const ZRGL::LiveGLObjects before = ZRGL::GetLiveGLObjects();
  auto live = [&] {
    const ZRGL::LiveGLObjects& now = ZRGL::GetLiveGLObjects();
    return std::make_tuple(now.textures - before.textures, now.textureBytes - before.textureBytes,
                           now.buffers - before.buffers, now.bufferBytes - before.bufferBytes);
  };
  auto* plain = new ZRGL::Texture(16, 8, ZRGL::kFormatRGBA8888);
  EXPECT_EQ(live(), std::make_tuple(1, int64_t{16 * 8 * 4}, 0, int64_t{0}));
  // Null pixels still reserve storage, so 8 x 4 x 4 = 128 bytes join the first level's 512.
  plain->UploadLevel(1, 8, 4, nullptr);
  EXPECT_EQ(std::get<1>(live()), 16 * 8 * 4 + 8 * 4 * 4) << "a level adds its bytes";
  ZRGL::SourceTexture* page = ZRGL::SourceTexture::CreateFromFile(path, 0, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::get<0>(live()), 2);
  page->Reload(0, 0);
  EXPECT_EQ(std::get<0>(live()), 2) << "a reload replaces its name";
  auto* target = new RenderTarget("t", 32, 32, 4, false, false);  // RGBA 8888
  // Subtracting the plain texture's 640 bytes and the page's 64 x 64 x 3 = 12288 leaves the
  // target's own 4096.
  EXPECT_EQ(std::get<1>(live()) - 16 * 8 * 4 - 8 * 4 * 4 - 64 * 64 * 3, 32 * 32 * 4);
  EXPECT_EQ(std::get<0>(live()), 3);
  const uint32_t layout[] = {0x37030407};
  auto* buffer = new ZRGL::MBuffer(layout, 1, 10, ZRGL::kVertexBuffer);
  EXPECT_EQ(std::get<2>(live()), 1);
  // This layout comes to 12 bytes an element, so 10 elements take 120. After the resize the count
  // is 480, not 600.
  EXPECT_EQ(std::get<3>(live()), 10 * 12);
  buffer->Resize(40);
  EXPECT_EQ(std::get<3>(live()), 40 * 12) << "a resize replaces the storage";
  // The four have different types, so the list names their common base to release them in one
  // loop.
  for (ZRGL::ObjectRef* o : std::initializer_list<ZRGL::ObjectRef*>{plain, page, target, buffer}) ZRGL::Release(o);
  EXPECT_EQ(live(), std::make_tuple(0, int64_t{0}, 0, int64_t{0}));
}

}  // namespace

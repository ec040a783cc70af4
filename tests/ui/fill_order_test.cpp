// Colour fills of the toolkit (carets, underlines, plain areas) keep their
// place among the pictures drawn in the same frame: a fill laid over a
// picture covers it, and a picture laid over a fill covers the fill, drawn
// at once or replayed from a control's draw cache.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprite_container_mgr.h"
#include "platform/glview.h"
#include "support/temp_dir.h"
#include "ui/bundle_screen.h"
#include "ui/image_ref.h"
#include "ui/ui_renderer.h"

namespace {

using MYUI::Rect;

constexpr uint32_t kRed = 0xFFFF0000u;  // an opaque fill, 0xAARRGGBB; the picture is blue
constexpr uint32_t kGreenHalf = 0x8000FF00u;

class FillOrder : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    // A plain blue picture, so the pixels say which draw won.
    lb::FrameImage blue;
    blue.width = blue.height = 8;
    for (int i = 0; i < 64; ++i) blue.rgba.insert(blue.rgba.end(), {0x00, 0x00, 0xFF, 0xFF});
    ASSERT_TRUE(lb::WritePng(dir_.path() + "/blue.png", blue));
    picture_ = MYUI::ImageRef::FromPicture(dir_.path() + "/blue.png");
    ASSERT_FALSE(picture_.IsEmpty());
  }
  void TearDown() override {
    if (!IsSkipped() && picture_.frame)
      SpriteContainerMgr::GetInstance()->DestroyContainer(picture_.frame->container);
    lbtest::BundleScreen::TearDown();
  }

  // Draws `scene` in one frame, straight to the batcher or recorded into a
  // draw cache first and replayed, as a control that does not change is.
  template <class Scene>
  void DrawFrame(bool cached, Scene scene) {
    MYUI::Renderer* r = MYUI::Renderer::GetInstance();
    r->SetOrigin({0, 0});
    lbtest::SetPendingDraw(nullptr);  // this frame is drawn here
    display_->BeginFrame();
    if (cached) {
      std::unique_ptr<MYUI::DrawCache> cache = r->CreateCache();
      r->BeginCache(cache.get());
      scene(r);
      r->EndCache();
      r->ReplayCache(cache.get());
    } else {
      scene(r);
    }
    display_->EndFrame();
  }

  lbtest::TempDir dir_;
  MYUI::ImageRef picture_;
};

TEST_F(FillOrder, FillsAndPicturesCoverEachOtherInTheOrderDrawn) {
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "replayed from a draw cache" : "drawn at once");
    // Picture, then a fill over its middle, then a picture over the fill's
    // right half, then a translucent fill over the left edge.
    DrawFrame(cached, [&](MYUI::Renderer* r) {
      r->DrawImage(Rect{100, 100, 300, 200}, 0xFFFFFFFFu, picture_, 0);
      r->FillRect(Rect{150, 120, 250, 180}, kRed);
      r->DrawImage(Rect{200, 130, 260, 170}, 0xFFFFFFFFu, picture_, 0);
      r->FillRect(Rect{100, 100, 120, 200}, kGreenHalf);
    });
    EXPECT_TRUE(lbtest::Near(PixelAt(130, 150), 0x0000FF)) << "the picture alone";
    EXPECT_TRUE(lbtest::Near(PixelAt(170, 150), 0xFF0000)) << "the fill over the picture";
    EXPECT_TRUE(lbtest::Near(PixelAt(230, 150), 0x0000FF)) << "the picture over the fill";
    EXPECT_TRUE(lbtest::Near(PixelAt(255, 150), 0x0000FF)) << "the second picture past the fill";
    EXPECT_TRUE(lbtest::Near(PixelAt(245, 125), 0xFF0000)) << "the fill above the second picture";
    EXPECT_TRUE(lbtest::Near(PixelAt(110, 150), 0x007F80, 4)) << "half green over the picture";
  }
}

}  // namespace

// The bundle's demo screen, loaded from its layout and drawn headless with
// the common sprite art through the real UI renderer; touches go in
// through the touch screen. Pixels are read back where its parts lie.
#include <gtest/gtest.h>

#include "bundle_screen.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_instances.h"
#include "ui/button.h"

namespace {

using namespace MYUI;

using lbtest::Near;

class DemoLayout : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    window_ = LoadWindow("Tap/Demo.uilayout");
  }

  lbtest::EventLogWindow* window_ = nullptr;
};

constexpr uint32_t kButton = 0x2f7dd1, kButtonDown = 0x1f5a9a, kPanelBorder = 0x6fa8dc;
// The panel's fill #1d2b45, opaque over the cleared black.
constexpr uint32_t kPanelOverBlack = 0x1d2b45;

TEST_F(DemoLayout, DrawsItsPartsAndAnswersTouches) {
  ASSERT_EQ(window_->name, "Demo");
  auto* ok = ControlAs<Button>(window_->FindControlByName("OkButton"));
  auto* sound = ControlAs<Toggle>(window_->FindControlByName("SoundToggle"));
  auto* title = ControlAs<Label>(window_->FindControlByName("Title"));
  ASSERT_TRUE(ok && sound && title);
  ASSERT_FALSE(ok->BackImageA.IsEmpty()) << "the common container was loaded";
  Frame();

  EXPECT_EQ(PixelAt(100, 100), 0x000000FFu) << "nothing outside the panel";
  EXPECT_TRUE(Near(PixelAt(300, 300), kPanelOverBlack));
  // Nine-part: the border keeps its three texels on the stretched panel.
  EXPECT_TRUE(Near(PixelAt(241, 300), kPanelBorder));
  EXPECT_TRUE(Near(PixelAt(247, 300), kPanelOverBlack));
  // The title's white letters in its box, none below it.
  EXPECT_GT(BrightPixels(240, 180, 720, 228), 80);
  EXPECT_EQ(BrightPixels(240, 240, 720, 370), 0);
  // Both buttons in their normal look, with their texts.
  EXPECT_TRUE(Near(PixelAt(548, 388), kButton));
  EXPECT_TRUE(Near(PixelAt(308, 388), kButton));
  EXPECT_GT(BrightPixels(540, 380, 660, 424), 10);

  // Held down: the pressed look; released: back, with a click.
  const std::vector<int32_t> clicks = {UIEvent::kClick, UIEvent::kButtonClick, UIEvent::kToggleChanged};
  Touch(550, 390, 0);
  EXPECT_TRUE(Near(PixelAt(548, 388), kButtonDown));
  EXPECT_TRUE(window_->IdsOf(ok, clicks).empty()) << "no click while held";
  Touch(550, 390, 2);
  EXPECT_TRUE(Near(PixelAt(548, 388), kButton));
  EXPECT_EQ(window_->IdsOf(ok, clicks), (std::vector<int32_t>{UIEvent::kClick, UIEvent::kButtonClick}));

  // The toggle flips on the press and keeps its pressed look.
  Touch(310, 390, 0);
  Touch(310, 390, 2);
  EXPECT_TRUE(sound->IsChecked());
  EXPECT_EQ(window_->IdsOf(sound, clicks),
            (std::vector<int32_t>{UIEvent::kToggleChanged, UIEvent::kClick, UIEvent::kButtonClick}));
  EXPECT_EQ(window_->IdsOf(ok, clicks).size(), 2u) << "the toggle's touch did not reach the button";
  EXPECT_TRUE(Near(PixelAt(308, 388), kButtonDown));
  EXPECT_TRUE(Near(PixelAt(548, 388), kButton));
}

// A layer's transform (a scaled or shaking layer) stands on the engine's
// matrix stack while the UI draws: images drawn under it follow it.
TEST_F(DemoLayout, ImagesFollowTheTransformTheyAreDrawnUnder) {
  struct Case {
    const char* what;
    ZRGL::Transform layer;
    int panelX, panelY;    // inside the moved panel
    int buttonX, buttonY;  // inside the moved OK button (plain image)
    int emptyX, emptyY;    // where the panel was, now empty
  };
  const Case cases[] = {
      // Panel (240,160)-(720,480) to (120,80)-(360,240); the button
      // (540,380)-(660,424) to (270,190)-(330,212).
      {"scaled by half", ZRGL::Transform::Scaling(0.5f, 0.5f, 1), 150, 150, 300, 200, 300, 300},
      // Shaken 200 pixels to the left.
      {"moved", ZRGL::Transform::Translation(-200, 0, 0), 100, 300, 400, 400, 600, 300},
  };
  for (const Case& c : cases) {
    {
      SpriteStackEntry layer;
      ASSERT_TRUE(layer.ok());
      layer.top() = c.layer;
      // Recorded draws keep their screen positions: a moved layer redraws.
      window_->InvalidateVisibleTree();
      Frame();
    }
    EXPECT_TRUE(Near(PixelAt(c.panelX, c.panelY), kPanelOverBlack)) << c.what;
    EXPECT_TRUE(Near(PixelAt(c.buttonX, c.buttonY), kButton)) << c.what;
    EXPECT_EQ(PixelAt(c.emptyX, c.emptyY), 0x000000FFu) << c.what;
    EXPECT_EQ(ZRGL::GetMatrixStack().TopIndex(), -1);
  }
}

}  // namespace

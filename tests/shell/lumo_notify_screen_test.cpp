// The Lumo SDK's passing message panel drawn by the overlay host over the
// login screen, as a player sees it while it is shown, then gone once it
// has faded out. Saved under build/screens/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/overlay_view.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/social1/ui_notify_view.h"
#include "shell/sdk_overlay.h"
#include "support/scoped_state.h"
#include "ui/bundle_screen.h"

namespace {

// Time stands still except in After, because the timers read now_ through a clock set here.
class LumoNotifyScreen : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    lb::OverlayStack::Get().Clear();
    shell::ResetSdkOverlay();
    shell::InstallSdkOverlay();
    lb::Timers::Main().Clear();
    // The clock captures this fixture, so TearDown has to remove it before the fixture is gone.
    lb::Timers::Main().SetClock([this] { return static_cast<int64_t>(now_); });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lb::Timers::Main().Clear();
      lb::Timers::Main().SetClock(nullptr);
      lb::OverlayStack::Get().Clear();
      shell::ResetSdkOverlay();
      lb::SetOverlayHost(nullptr);
    }
    BundleScreen::TearDown();
  }
  // Due timers run before the overlay is updated and drawn, so a fade that begins at this moment
  // is already part of the frame.
  void After(uint32_t ms) {
    now_ += ms;
    lb::Timers::Main().Run();
    shell::UpdateSdkOverlay(now_);
    Frame();
    shell::UpdateSdkOverlay(now_);
    Frame();
  }
  // The panel's frame can be used as screen coordinates because its host starts at (0, 0) and
  // covers the whole 960 x 640 screen.
  int BrightIn(const UINotifyView& panel) {
    const lb::OverlayRect r = panel.frame;
    return BrightPixels(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.MaxX()),
                        static_cast<int>(r.MaxY()));
  }
  lbtest::ScopedLogMute mute_;
  uint32_t now_ = 1000;
};

TEST_F(LumoNotifyScreen, ThePanelShowsItsIconAndTextOverTheGameThenFades) {
  LoadWindow("Tap/Login.uilayout");
  auto host = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  host->userInteraction = false;
  auto panel = UINotifyView::notifyViewWithImage(
      lb::BundleDir() + "/LQPlatformResources.bundle/WebViewResources/share_lumo.png", "头像设置成功");
  panel->frame.x = (960 - panel->frame.width) / 2;
  panel->frame.y = 560;
  host->AddSubview(panel);
  lb::OverlayStack::Get().AddRoot(host, lb::kLevelAlert);
  After(0);
  // The login screen has bright pixels of its own, so the later counts are compared with this one.
  const int before = BrightIn(*panel);
  panel->presentWithDuration(1.0, 0.5, host.get(), nullptr);
  // The screen is saved 700 ms after presenting; the two longer steps below bring it to 2000 ms,
  // past the fade.
  After(500);
  After(200);
  SaveScreen("lumo_notify_panel");
  EXPECT_EQ(panel->imageView()->frame.width, 28.5) << "the icon at half its picture's size";
  EXPECT_GT(BrightIn(*panel), before + 40) << "the white text over the dark panel";
  After(800);
  After(500);
  EXPECT_EQ(panel->currentOpacity(), 0);
  // Leaves room for five pixels of difference against the count before the panel was shown.
  EXPECT_LE(BrightIn(*panel), before + 5) << "faded out";
}

}  // namespace

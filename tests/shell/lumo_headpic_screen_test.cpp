// The Lumo head-picture screen drawn by the overlay host over an empty
// screen, as a player sees it: the picture dimmed under the bands, clear
// in the square; a drag over it moves the picture, as far as the frame
// lets it, and the wheel zooms it. Saved under
// build/screens/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/overlay_view.h"
#include "platform/timers.h"
#include "platform/touch_phase.h"
#include "sdk/social1/set_head_image.h"
#include "shell/sdk_overlay.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/bundle_screen.h"

namespace {

class NoUpload : public setHeadImageDelegate {
 public:
  int didFinishedSetUserLocalPic(SetHeadImageViewController*, const lb::picture::Rgba&, const std::string&) override {
    return answer;
  }
  int answer = -1;
  bool didCancelled(int) override { return true; }
};

// A bright portrait picture: it reaches under both bands.
lb::picture::Rgba Portrait() {
  lb::picture::Rgba p;
  p.width = 600;
  p.height = 900;
  p.pixels.assign(static_cast<size_t>(p.width) * p.height * 4, 0xFF);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < 40; ++x) p.pixels[(static_cast<size_t>(y) * p.width + x) * 4 + 1] = 0;  // a magenta edge
  return p;
}

class LumoHeadpicScreen : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    lb::OverlayStack::Get().Clear();
    shell::ResetSdkOverlay();
    shell::InstallSdkOverlay();
    ASSERT_TRUE(lb::EnsureDataFolders());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      kit_.reset();
      lb::Timers::Main().Clear();
      lb::OverlayStack::Get().Clear();
      shell::ResetSdkOverlay();
      lb::SetOverlayHost(nullptr);
    }
    BundleScreen::TearDown();
  }
  void After(uint32_t ms) {
    now_ += ms;
    shell::UpdateSdkOverlay(now_);
    Frame();
    shell::UpdateSdkOverlay(now_);
    Frame();
  }
  int Light(int x, int y) {
    const uint32_t p = PixelAt(x, y);
    return static_cast<int>(((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
  }
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, dir_.path() + "/data"};
  uint32_t now_ = 1000;
  NoUpload delegate_;
  std::unique_ptr<RWUiKit> kit_;
};

TEST_F(LumoHeadpicScreen, ThePictureUnderTheFrameAndADragMovesIt) {
  if (IsSkipped()) GTEST_SKIP();
  kit_ = std::make_unique<RWUiKit>("100000001");
  ASSERT_TRUE(kit_->popSetHeadImageViewWnd(&delegate_, Portrait(), "", std::string("Player One")));
  EXPECT_FALSE(kit_->popSetHeadImageViewWnd(&delegate_, Portrait(), "", std::nullopt)) << "one window at a time";
  kit_->onTimerSetPic(Portrait(), std::string("Player One"));
  After(16);
  SaveScreen("lumo_headpic_screen");
  SetHeadImageViewController* screen = kit_->headImageViewController();
  ASSERT_NE(screen, nullptr);
  EXPECT_DOUBLE_EQ(screen->zoom(), 320.0 / 600);
  // The 320 x 480 space at the full height: the square from y 107 to 533.
  EXPECT_GT(Light(480, 320), Light(480, 60) + 200) << "the band dims the picture";
  EXPECT_GT(Light(480, 320), Light(480, 580) + 200);
  EXPECT_LT(Light(100, 320), 300) << "black beside the portrait space";

  // A finger moved 60 pixels down moves the picture 45 points down (the
  // space is drawn at 4/3), its top now under the top band.
  const double before = screen->offsetY();
  EXPECT_DOUBLE_EQ(before, 0);
  Touch(480, 300, lb::kPhaseBegan);
  Touch(480, 330, lb::kPhaseMoved);
  Touch(480, 360, lb::kPhaseMoved);
  Touch(480, 360, lb::kPhaseEnded);
  After(16);
  EXPECT_DOUBLE_EQ(screen->offsetY(), before - 45);
  EXPECT_DOUBLE_EQ(screen->offsetX(), 0);
  // As far as the frame allows: the picture's top stops at the square's.
  Touch(480, 200, lb::kPhaseBegan);
  Touch(480, 500, lb::kPhaseMoved);
  Touch(480, 500, lb::kPhaseEnded);
  After(16);
  EXPECT_DOUBLE_EQ(screen->offsetY(), -80);

  // The wheel zooms about the square's centre, between the minimum and the
  // maximum zoom.
  EXPECT_TRUE(lb::OverlayStack::Get().Pinch(1.5));
  EXPECT_DOUBLE_EQ(screen->zoom(), 0.8);
  EXPECT_TRUE(lb::OverlayStack::Get().Pinch(100));
  EXPECT_DOUBLE_EQ(screen->zoom(), screen->zoomRange().maximum);
  EXPECT_TRUE(lb::OverlayStack::Get().Pinch(0.001));
  EXPECT_DOUBLE_EQ(screen->zoom(), screen->zoomRange().minimum);
  SaveScreen("lumo_headpic_screen_dragged");
}

// The bar's words in the game's font, in either language: each bar button
// holds its caption (and "Retry", which takes Choose's place) with room at
// both edges, the buttons inside the bar and apart.
TEST_F(LumoHeadpicScreen, TheBarButtonsHoldTheirCaptions) {
  if (IsSkipped()) GTEST_SKIP();
  for (const lb::CaptionLanguage language : {lb::CaptionLanguage::kEnglish, lb::CaptionLanguage::kChinese}) {
    lbtest::ScopedCaptionLanguage scoped(language);
    kit_ = std::make_unique<RWUiKit>("100000001");
    ASSERT_TRUE(kit_->popSetHeadImageViewWnd(&delegate_, Portrait(), "", std::string("Player One")));
    kit_->onTimerSetPic(Portrait(), std::string("Player One"));
    After(16);
    SetHeadImageViewController* screen = kit_->headImageViewController();
    ASSERT_NE(screen, nullptr);
    const lb::OverlayButton* cancel = screen->cancelBtn();
    const lb::OverlayButton* choose = screen->selectBtn();
    for (const auto& [button, title] : {std::pair{cancel, cancel->title}, std::pair{choose, choose->title},
                                         std::pair{choose, SetHeadImageViewController::RetryTitle()}}) {
      const double text = lb::MeasureOverlayText(title, button->titleSize, 0, false).width;
      EXPECT_LE(text + 16, button->frame.width) << title;
    }
    EXPECT_GE(cancel->frame.x, 0);
    EXPECT_LT(cancel->frame.x + cancel->frame.width, choose->frame.x);
    EXPECT_LE(choose->frame.x + choose->frame.width, SetHeadImageViewController::kWidth);
    kit_.reset();
    After(16);
  }
}

// A failed upload: the error panel over the picture and "Retry" in place of
// "Choose"; the screen stays.
TEST_F(LumoHeadpicScreen, AFailedUploadShowsTheErrorPanelAndRetry) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  if (IsSkipped()) GTEST_SKIP();
  delegate_.answer = 5;
  kit_ = std::make_unique<RWUiKit>("100000001");
  ASSERT_TRUE(kit_->popSetHeadImageViewWnd(&delegate_, Portrait(), "", std::nullopt));
  kit_->onTimerSetPic(Portrait(), std::nullopt);
  SetHeadImageViewController* screen = kit_->headImageViewController();
  screen->onTimer();
  EXPECT_EQ(screen->seq(), 5);
  APIResponse failed;
  failed.retCode = 1;
  EXPECT_TRUE(kit_->setViewControllerResponse(&failed));
  After(16);
  After(600);  // the panel has faded in
  SaveScreen("lumo_headpic_screen_retry");
  EXPECT_EQ(screen->selectBtn()->title, "Retry");
  EXPECT_EQ(screen->notifyText(), SetHeadImageViewController::NetworkText());
  // The panel darkens the white picture at the screen's centre.
  EXPECT_LT(Light(380, 320), Light(480, 200));
  After(1500);
  EXPECT_TRUE(kit_->hasWindow());
}

}  // namespace

// The pause advertisement: the window's frames from its configuration
// (golden frames), its fallbacks, its buttons reaching the game's ad
// observer, and the gallery's paging with its three recycled views.
#include <gtest/gtest.h>

#include "platform/overlay_view.h"
#include "platform/captions.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/game/advertisement_alert_view.h"
#include "sdk_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace sdktest {
namespace {

// The entries are uneven on purpose: only AD_RESUME has a bgColor, and the AD_STOP entry has no
// title. The tests use these gaps to check the default colour (0) and the empty title.
const char* kTwoPauseOneStop =
    "<plist><dict><key>NeedUpdateAd</key><true/>"
    "<key>AD_PAUSE</key><array>"
    "<dict><key>tag</key><string>AD_RESUME</string><key>title</key><string>继续</string>"
    "<key>bgColor</key><string>#2f7dd1</string></dict>"
    "<dict><key>tag</key><string>AD_EXIT</string><key>title</key><string>退出</string></dict>"
    "</array><key>AD_STOP</key><array>"
    "<dict><key>tag</key><string>AD_STOP</string></dict></array></dict></plist>";

// Keeps the tags in the order of the presses, so a test can check order as well as content. It is
// handed over as a plain pointer to a local, so a test must unregister it before it goes out of
// scope.
struct AdObserver : LQADObserver {
  void OnADButtonClick(const std::string& tag) override { tags.push_back(tag); }
  std::vector<std::string> tags;
};

class PauseAdTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // Several tests count events by name, so each must start from an empty log.
    AnalyticsInterface::ResetForTesting();
  }
  void TearDown() override {
    // show() leaves a window on the overlay stack, which is reached through a global Get() and
    // outlives the test. Clearing it here keeps one test's window from being the popped view of
    // the next.
    lb::OverlayStack::Get().Clear();
    SdkTest::TearDown();
  }
  // Call it before Window(): the tests check the buttons straight after construction. A later call
  // replaces the same file.
  void Config(const std::string& text) { dir_.Write("bundle/AdvertisementResources/AdvertisementConfig.plist", text); }
  // Ids run from "1" to n, so page 0 holds ad "1". Every other field keeps its default; a test
  // that needs a picture or a jump address fills it in itself.
  static std::vector<AdvertisementInfo> Ads(int n) {
    std::vector<AdvertisementInfo> ads;
    for (int i = 0; i < n; ++i) {
      AdvertisementInfo ad;
      ad.adID = std::to_string(i + 1);
      ads.push_back(ad);
    }
    return ads;
  }
  // Type 1 takes its buttons from AD_PAUSE, type 2 from AD_STOP. The height of 300 is only a
  // start: the window ends up 230 high with ads and 220 without.
  std::shared_ptr<AdvertisementAlertView> Window(int ads, int type = 1) {
    return std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300}, Ads(ads), type);
  }
  // Gives "tag/title" for each button. A button with no tag shows as "-", which keeps it apart
  // from one whose tag is empty.
  static std::vector<std::string> Tags(const AdvertisementAlertView& w) {
    std::vector<std::string> tags;
    for (const auto& b : w.buttons) tags.push_back(b->btnTag.value_or("-") + "/" + b->title);
    return tags;
  }
  // The page each of the three views stands on.
  static std::vector<int> ViewPages(const ImageGalleryView& g) {
    std::vector<int> pages;
    // The gallery is 280 wide in these tests, so a view at x = 840 stands on page 3.
    for (const auto& v : g.imgViews) pages.push_back(static_cast<int>(v.image->frame.x / g.frame.width));
    return pages;
  }
  // Runs the gallery's timer step to its end.
  static void Step(ImageGalleryView& g) {
    // Calls the timer's step directly instead of waiting for it, then advances the scroll by its
    // whole duration, so offset and page are read at rest.
    g.autoScroll();
    g.picScrollView->StepAnimations(ImageGalleryView::kScrollMs);
  }
};

TEST_F(PauseAdTest, WithAdsTheGalleryTopsARowOfConfiguredButtons) {
  Config(kTwoPauseOneStop);
  auto w = Window(2);
  // The picture has a margin of 10: 300 - 2 * 10 = 280 wide. The strip starts at 10 + 140 + 10 =
  // 160 and is 10 + 50 + 10 = 70 high, which makes the window 230.
  EXPECT_EQ(w->contentView->frame, (lb::OverlayRect{10, 10, 280, 140}));
  EXPECT_EQ(w->bottomView->frame, (lb::OverlayRect{0, 160, 300, 70}));
  ASSERT_EQ(w->buttons.size(), 2u);
  // Two buttons share the width with three gaps of 10: (300 - 30) / 2 = 135, so the second starts
  // at 10 + 135 + 10 = 155.
  EXPECT_EQ(w->buttons[0]->frame, (lb::OverlayRect{10, 10, 135, 50}));
  EXPECT_EQ(w->buttons[1]->frame, (lb::OverlayRect{155, 10, 135, 50}));
  // #2f7dd1 gains a full alpha byte; an entry without bgColor stays at 0.
  EXPECT_EQ(w->buttons[0]->backgroundColor, 0xFF2F7DD1u);
  EXPECT_EQ(w->buttons[1]->backgroundColor, 0u);
  EXPECT_EQ(w->frame.height, 230);
  EXPECT_EQ(w->horizontalViewFrame, (lb::OverlayRect{0, 0, 300, 230}));
  EXPECT_EQ(w->separator->frame, (lb::OverlayRect{0, 159, 300, 1}));
  EXPECT_EQ(Tags(*w), (std::vector<std::string>{"AD_RESUME/继续", "AD_EXIT/退出"}));

  // The AD_STOP tag brings no caption of its own, so the title stays empty. A lone configured
  // button takes the full 300 - 2 * 10 = 280.
  EXPECT_EQ(Tags(*Window(2, 2)), (std::vector<std::string>{"AD_STOP/"}));
  EXPECT_EQ(Window(2, 2)->buttons[0]->frame, (lb::OverlayRect{10, 10, 280, 50}));
}

// The shipped file names no titles: the game's tags take the captions in
// the player's language, and a title the file gives still wins.
TEST_F(PauseAdTest, TheShippedButtonsSpeakThePlayersLanguage) {
  Config(lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/bundle/AdvertisementResources/AdvertisementConfig.plist"));
  std::vector<std::string> english, chinese;
  for (const lb::CaptionLanguage language : {lb::CaptionLanguage::kEnglish, lb::CaptionLanguage::kChinese}) {
    // The window must be built while this is in scope, since the captions are compared in the
    // language set here.
    lbtest::ScopedCaptionLanguage scoped(language);
    const std::string resume = "AD_RESUME/" + lb::CaptionText(lb::Caption::kResumeGame);
    const std::string quit = "AD_EXIT/" + lb::CaptionText(lb::Caption::kQuit);
    EXPECT_EQ(Tags(*Window(2)), (std::vector<std::string>{resume, quit}));
    EXPECT_EQ(Tags(*Window(2, 2)), (std::vector<std::string>{quit}));
    (language == lb::CaptionLanguage::kEnglish ? english : chinese) = Tags(*Window(2));
  }
  // Literal words pin the English captions; the comparisons in the loop would also pass if both
  // languages gave the same text.
  EXPECT_EQ(english, (std::vector<std::string>{"AD_RESUME/Resume", "AD_EXIT/Quit"}));
  EXPECT_NE(chinese, english);
}

TEST_F(PauseAdTest, AMissingOrBrokenConfigurationLeavesOneCloseButton) {
  // No file, a file cut short, and a list that is a string. The null case has to come first,
  // because a file written by one round is still there in the next.
  const char* configs[] = {nullptr, "<plist><dict><key>NeedUpdateAd", "<plist><dict><key>AD_PAUSE</key><string>x</string></dict></plist>"};
  for (const char* config : configs) {
    if (config != nullptr) Config(config);
    auto w = Window(1);
    ASSERT_EQ(w->buttons.size(), 1u) << (config ? config : "none");
    EXPECT_EQ(Tags(*w), (std::vector<std::string>{"AD_RESUME/" + lb::CaptionText(lb::Caption::kClose)}));
    // The fallback button has side margins of 5, so it is 290 wide, not the 280 of a single
    // configured button.
    EXPECT_EQ(w->buttons[0]->frame, (lb::OverlayRect{5, 10, 290, 50}));
    EXPECT_EQ(w->frame.height, 230);
  }
}

TEST_F(PauseAdTest, WithoutAdsTheButtonsStackUnderThePausedTitle) {
  Config(kTwoPauseOneStop);
  auto w = Window(0);
  EXPECT_EQ(w->contentView, nullptr);
  auto* title = w->ViewWithTag(AdvertisementAlertView::kTitleTag);
  ASSERT_NE(title, nullptr);
  // The cast relies on the label being the last child of the title view.
  EXPECT_EQ(static_cast<lb::OverlayLabel&>(*title->subviews().back()).text, lb::CaptionText(lb::Caption::kGamePaused));
  ASSERT_EQ(w->buttons.size(), 2u);
  // Margins and gaps are 15: 300 - 30 = 270 wide, and the second button starts at 20 + 60 + 15 =
  // 95. The strip is 95 + 60 + 15 = 170 high; below the 50 of the title that gives 220.
  EXPECT_EQ(w->buttons[0]->frame, (lb::OverlayRect{15, 20, 270, 60}));
  EXPECT_EQ(w->buttons[1]->frame, (lb::OverlayRect{15, 95, 270, 60}));
  EXPECT_EQ(w->bottomView->frame, (lb::OverlayRect{0, 50, 300, 170}));
  EXPECT_EQ(w->frame.height, 220);
}

TEST_F(PauseAdTest, AButtonTellsTheAdObserverItsTagAndLeavesTheWindowOpen) {
  Config(kTwoPauseOneStop);
  auto w = Window(1);
  w->show();
  w->buttons[1]->Press();  // no observer: nothing
  AdObserver ads;
  // Set after the window was built, so this also shows that the observer is looked up at the
  // press.
  Sdk()->LQSetADObserver(&ads);
  w->buttons[1]->Press();
  w->buttons[0]->Press();
  EXPECT_EQ(ads.tags, (std::vector<std::string>{"AD_EXIT", "AD_RESUME"}));
  EXPECT_EQ(AHAlertView::getPopedView(), w.get());
  Sdk()->LQSetADObserver(nullptr);
}

TEST_F(PauseAdTest, TheTimerWrapsToTheFirstPage) {
  auto one = Window(1);
  ImageGalleryView& g1 = *one->contentView;
  // A single ad hides the dots but still runs the timer; its step wraps from page 0 to page 0.
  EXPECT_TRUE(g1.pageCtl->hidden);
  EXPECT_TRUE(g1.timerRunning());
  Step(g1);
  EXPECT_EQ(g1.picScrollView->offsetX, 0);
  EXPECT_EQ(g1.currentPage(), 0u);

  auto three = Window(3);
  ImageGalleryView& g3 = *three->contentView;
  EXPECT_FALSE(g3.pageCtl->hidden);
  Step(g3);
  Step(g3);
  EXPECT_EQ(g3.picScrollView->offsetX, 2 * 280);
  EXPECT_EQ(g3.currentPage(), 2u);
  Step(g3);
  EXPECT_EQ(g3.picScrollView->offsetX, 0);
  EXPECT_EQ(g3.currentPage(), 0u);
}

// The page dots stand in the gap under the picture, centred on it, never
// over its foot (where a picture carries its caption), and show the page
// as it turns in colours that read on the window's white.
TEST_F(PauseAdTest, ThePageDotsStandBetweenThePictureAndTheButtons) {
  Config(kTwoPauseOneStop);
  for (int ads : {2, 5}) {
    auto w = Window(ads);
    ImageGalleryView& g = *w->contentView;
    const lb::OverlayRect dots = g.pageCtl->frame;
    // The row is a child of the window, as the gallery is, so their frames compare directly. Each
    // dot's frame is relative to the row, hence the added dots.x and dots.y below.
    ASSERT_EQ(g.pageCtl->superview(), w.get()) << ads;
    ASSERT_EQ(g.pageCtl->subviews().size(), static_cast<size_t>(ads));
    EXPECT_GE(dots.y, g.frame.MaxY()) << "on the picture, " << ads;
    for (const auto& dot : g.pageCtl->subviews()) {
      EXPECT_GE(dots.y + dot->frame.y, g.frame.MaxY()) << ads;
      EXPECT_LE(dots.y + dot->frame.MaxY(), w->separator->frame.y) << "on the buttons' strip, " << ads;
      EXPECT_GE(dots.x + dot->frame.x, g.frame.x) << ads;
      EXPECT_LE(dots.x + dot->frame.MaxX(), g.frame.MaxX()) << ads;
    }
    EXPECT_DOUBLE_EQ(dots.x + dots.width / 2, g.frame.x + g.frame.width / 2) << "centred under the picture";
    // Read while page 0 shows, so the first dot gives the lit colour and the second the unlit one.
    const uint32_t on = g.pageCtl->subviews()[0]->backgroundColor, off = g.pageCtl->subviews()[1]->backgroundColor;
    EXPECT_NE(on, off);
    EXPECT_NE(on, w->backgroundColor);
    EXPECT_NE(off, w->backgroundColor);
    Step(g);
    EXPECT_EQ(g.pageCtl->subviews()[1]->backgroundColor, on) << "the second page's dot lights";
    EXPECT_EQ(g.pageCtl->frame, dots) << "the row stays put as the pages turn";
  }
}

TEST_F(PauseAdTest, FiveAdsShareThreeViewsAndEachPageIsCountedOnceAsItShows) {
  Config("<plist><dict><key>NeedUpdateAd</key><true/></dict></plist>");
  auto w = Window(5);
  ImageGalleryView& g = *w->contentView;
  EXPECT_EQ(ViewPages(g), (std::vector<int>{0, 1, 2}));
  Step(g);
  // On page 1 the views already cover both neighbours, so none moves. Page 2 needs page 3 beside
  // it, and the view on page 0 is the one to spare.
  EXPECT_EQ(ViewPages(g), (std::vector<int>{0, 1, 2}));
  Step(g);
  EXPECT_EQ(ViewPages(g), (std::vector<int>{3, 1, 2}));  // page 0's view went to page 3
  // A scroll notification for a page already counted counts nothing.
  g.scrollViewDidScroll();
  g.scrollViewDidScroll();
  int shown = 0;
  for (const auto& e : AnalyticsInterface::Events()) shown += e.name == "ORVIK_AD_1";
  // The two steps bring in pages 1 and 2; the page the gallery opened on is not among the counted
  // ones.
  EXPECT_EQ(shown, 2);
}

TEST_F(PauseAdTest, APictureTapOpensItsPageOnlyWhenTheAdHasOne) {
  auto ads = Ads(2);
  ads[1].adJumpUrl = "http://127.0.0.1:1/page";
  auto w = std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300}, ads, 1);
  w->show();
  w->contentView->didTap();  // page 0 has no page
  EXPECT_EQ(AHAlertView::getPopedView(), w.get());
  // The same didTap() now acts on page 1, the one ad with an address.
  Step(*w->contentView);
  w->contentView->didTap();
  // The window leaves by its dismissal animation; then nothing is up.
  for (uint32_t t = 1000; t <= 3000; t += 100) lb::OverlayStack::Get().Tick(t);
  EXPECT_EQ(AHAlertView::getPopedView(), nullptr);
  int taps = 0;
  for (const auto& e : AnalyticsInterface::Events()) taps += e.name == "ORVIK_AD_2";
  EXPECT_EQ(taps, 1);
}

TEST_F(PauseAdTest, APictureThatDoesNotDecodeKeepsThePlaceholder) {
  // The file exists, so it is the decoding that fails here, not the lookup.
  dir_.Write("junk.png", "not a picture");
  auto ads = Ads(1);
  ads[0].adPicUrl = dir_.path() + "/junk.png";
  auto w = std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300}, ads, 1);
  const auto& page = w->contentView->imgViews[0];
  EXPECT_TRUE(page.source->ShowsPlaceholder());
  EXPECT_EQ(page.image->picturePath, page.source->ShownPicture());
}

}  // namespace
}  // namespace sdktest

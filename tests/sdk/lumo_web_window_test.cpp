// The Lumo SDK's page window and its passing message panel on the overlay
// views: what the window reports and when, how it moves the other roots,
// the title it takes from the page; the panel's layout and its fades.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/scripted_web_view.h"
#include "platform/overlay_view.h"
#include "platform/timers.h"
#include "sdk/social1/rw_web_view_kit.h"
#include "sdk/social1/ui_notify_view.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Ten points a byte; a picture named "iconW" is W x W.
class FakeHost : public lb::OverlayHost {
 public:
  // Width counts bytes, not characters, so a Chinese character of three UTF-8 bytes is 30 points
  // wide. The other arguments are ignored and nothing wraps.
  lb::OverlaySize MeasureText(const std::string& text, double, double, bool) override {
    return {10.0 * static_cast<double>(text.size()), 20};
  }
  bool PictureSize(const std::string& path, lb::OverlaySize* size) override {
    // rfind with position 0 tests only the start of the path, so an empty path has no picture and
    // no size.
    if (path.rfind("icon", 0) != 0) return false;
    // The digits after "icon" must be there: std::stod throws on a name without them.
    const double side = std::stod(path.substr(4));
    *size = {side, side};
    return true;
  }
};

// Keeps the codes the delegate was given, one list per callback in order of arrival, so that a
// test can check both the kind of a report and how often it came.
class Recorder : public RWWebViewKitDelegate {
 public:
  // A null error is stored as 0, so a report without an error still adds an entry and can be
  // counted.
  void webViewKitDidFinishedWithError(RWWebViewKit*, const KarvaneError* error) override {
    finished.push_back(error != nullptr ? error->code : 0);
  }
  void webViewKitDidLoadWithContentError(RWWebViewKit*, const KarvaneError& error) override {
    content.push_back(error.code);
  }
  void webViewKitDidLoadWithNetworkError(RWWebViewKit*, const KarvaneError& error) override {
    network.push_back(error.code);
  }
  std::vector<int> finished, content, network;
};

// The overlay stack, its host and the main timers are shared by the whole process. They are
// therefore cleared before each test as well as after it, and the test's clock stands still until
// Advance moves it.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::OverlayStack::Get().Clear();
    lb::SetOverlayHost(&host_);
    lb::Timers::Main().Clear();
    lb::Timers::Main().SetClock([this] { return now_; });
  }
  // The clock's lambda and the host pointer both refer to this fixture, so they are taken back
  // before it is destroyed.
  void TearDown() override {
    lb::Timers::Main().Clear();
    lb::Timers::Main().SetClock(nullptr);
    lb::SetOverlayHost(nullptr);
    lb::OverlayStack::Get().Clear();
  }
  // Time passes for the overlay's animations and the main timers.
  void Advance(uint32_t ms) {
    // The overlay ticks before the timers run, so timers find the views where the new time has put
    // them. The stack takes 32 bits of the time, the timers all 64.
    now_ += ms;
    lb::OverlayStack::Get().Tick(static_cast<uint32_t>(now_));
    lb::Timers::Main().Run();
  }
  FakeHost host_;
  int64_t now_ = 1000;
  lbtest::ScopedLogMute mute_;
};

// ---------------------------------------------------------------- the window

class WebWindow : public OverlayTest {
 protected:
  // The tick at 1000 makes the stack agree with now_ before a test opens its first window.
  void SetUp() override {
    OverlayTest::SetUp();
    Advance(0);
  }
  // Being a member, the guard is installed before SetUp and outlives TearDown, so pages opened by
  // the tests are scripted views that Last() can find.
  std::unique_ptr<lbtest::ScriptedWebView::Guard> views_ = lbtest::ScriptedWebView::Install();
};

TEST_F(WebWindow, CloseReportsTheLastLoadErrorOnceAndTheWindowSlidesAway) {
  Recorder recorder;
  RWWebViewKit kit("https://example.test/page", std::string("标题"), &recorder);
  ASSERT_TRUE(kit.open());
  lbtest::ScriptedWebView* page = lbtest::ScriptedWebView::Last();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->loads, std::vector<std::string>{"https://example.test/page"});
  // The page's failure text is turned into a code, -1004, and goes to the network callback at
  // once; the finished callback waits for the close.
  page->FailLoad("fetch failed: Couldn't connect to server");
  EXPECT_EQ(recorder.network, std::vector<int>{-1004});
  EXPECT_TRUE(recorder.finished.empty()) << "a failed load leaves the page open";

  // The report is made on the press itself, while the window is still sliding; only after
  // kMoveOutMs is the window gone.
  kit.navigationController()->closeButton->Press();
  EXPECT_EQ(recorder.finished, std::vector<int>{-1004});
  EXPECT_TRUE(kit.isClosing());
  Advance(RWWebViewKit::kMoveOutMs);
  EXPECT_EQ(kit.window(), nullptr);
  EXPECT_FALSE(kit.isClosing());
  // Another tick and timer run with no time passing gives late work a chance to report a second
  // time.
  Advance(0);
  EXPECT_EQ(recorder.finished.size(), 1u) << "the view going away does not report again";

  // Without a failed load the report carries no error.
  kit.open();
  kit.navigationController()->closeButton->Press();
  Advance(RWWebViewKit::kMoveOutMs);
  // The list still holds the first round's entry. The 0 shows that opening the same kit again
  // forgets the old -1004.
  EXPECT_EQ(recorder.finished, (std::vector<int>{-1004, 0}));
}

TEST_F(WebWindow, LoadFailuresGoWhereTheirKindBelongs) {
  struct Case {
    const char* failure;
    int content, network;
  };
  // A cancelled load counts as a content error, a redirect not followed is told to neither
  // callback, and the remaining two are network errors.
  for (const Case& c : {Case{"cancelled", 1, 0}, Case{"redirect not followed", 0, 0},
                        Case{"too many redirects", 0, 1}, Case{"only http and https pages are fetched", 0, 1}}) {
    Recorder recorder;
    RWWebViewKit kit("https://example.test/", std::nullopt, &recorder);
    kit.open();
    lbtest::ScriptedWebView::Last()->FailLoad(c.failure);
    EXPECT_EQ(static_cast<int>(recorder.content.size()), c.content) << c.failure;
    EXPECT_EQ(static_cast<int>(recorder.network.size()), c.network) << c.failure;
    EXPECT_NE(kit.window(), nullptr) << c.failure << ": closing is the delegate's call";
    // This close needs no Advance: the window is gone when the call returns, so the next case
    // starts without one.
    kit.doCloseWithNotAnimation();
    EXPECT_EQ(kit.window(), nullptr);
  }
}

TEST_F(WebWindow, OtherRootsSlideOutAndBackButOffScreenRootsAndAlertsStayPut) {
  auto game = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  // One whole screen width to the left, this root is off screen before the kit opens.
  auto hidden = std::make_shared<lb::OverlayView>(lb::OverlayRect{-960, 0, 960, 640});
  auto alert = std::make_shared<lb::OverlayView>(lb::OverlayRect{200, 100, 400, 300});
  lb::OverlayStack::Get().AddRoot(game, lb::kLevelNormal);
  lb::OverlayStack::Get().AddRoot(hidden, lb::kLevelNormal);
  lb::OverlayStack::Get().AddRoot(alert, lb::kLevelAlert);

  RWWebViewKit kit("https://example.test/", std::nullopt, nullptr);
  kit.open();
  // The window starts one screen width to the left and slides in to 0, while the game root leaves
  // to the right.
  EXPECT_EQ(kit.window()->frame.x, -960);
  Advance(RWWebViewKit::kMoveInMs);
  EXPECT_EQ(kit.window()->frame.x, 0);
  // Together with the advance above this makes kMoveOutMs since opening, the time the other roots
  // take to leave.
  Advance(RWWebViewKit::kMoveOutMs - RWWebViewKit::kMoveInMs);
  EXPECT_EQ(game->frame.x, 960);
  EXPECT_EQ(hidden->frame.x, -960);
  EXPECT_EQ(alert->frame.x, 200);
  // Both roots that stood at x -960 on opening are listed, the kit's own window first. The game
  // root, which was moved, and the alert are not.
  EXPECT_EQ(kit.windowsArray(), (std::vector<const lb::OverlayView*>{kit.window().get(), hidden.get()}));

  kit.doClose();
  kit.doClose();  // a second close while closing is nothing
  Advance(RWWebViewKit::kMoveOutMs);
  EXPECT_EQ(game->frame.x, 0);
  // Had this root been moved back by 960 along with the game, it would now be on screen at 0.
  EXPECT_EQ(hidden->frame.x, -960);
  EXPECT_EQ(alert->frame.x, 200);
  // Only the three roots added above are left, so the kit has taken its window off the stack.
  EXPECT_EQ(lb::OverlayStack::Get().Roots().size(), 3u);
}

TEST_F(WebWindow, APageWithoutATitleGivesItsOwnAndTheBarKeepsTheGivenOne) {
  RWWebViewKit untitled("https://example.test/a", std::nullopt, nullptr);
  untitled.open();
  lbtest::ScriptedWebView::Last()->FinishLoad("页面标题");
  // With no title given, the page's own fills webTitle once the load finishes, yet the bar stays
  // empty.
  EXPECT_EQ(untitled.webViewController()->webTitle, std::optional<std::string>("页面标题"));
  EXPECT_EQ(untitled.navigationController()->titleLabel->text, "");
  EXPECT_EQ(untitled.webViewController()->pageTitleLabel->text, "页面标题");

  RWWebViewKit titled("https://example.test/b?secret=1", std::string("给定"), nullptr);
  titled.open();
  // The first kit is still open here; Last() is the newer page, the one belonging to this kit.
  lbtest::ScriptedWebView::Last()->FinishLoad("页面标题");
  EXPECT_EQ(titled.webViewController()->webTitle, std::optional<std::string>("给定"));
  EXPECT_EQ(titled.navigationController()->titleLabel->text, "给定");
  EXPECT_EQ(titled.webViewController()->addressLabel->text, "https://example.test/b") << "no query on screen";
}

// The bar's picture is the file the information file's SDK resource
// settings name as "NavigationBar", inside the bundle; anything else leaves
// the plain bar.
TEST_F(WebWindow, TheBarShowsTheNavigationBarPictureTheSettingsName) {
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders(dir.path() + "/bundle", dir.path() + "/data");
  dir.Write("bundle/Sdk.bundle/bar.png", "picture bytes");
  // One row names a file that exists. The others include a missing file, a value that is no
  // string, and settings that are no dictionary.
  const struct {
    const char* settings;
    const char* picture;  // the bar's picture under the bundle, "" for none
  } cases[] = {
      {"<key>karvaneSDKResource</key><dict><key>NavigationBar</key><string>Sdk.bundle/bar.png</string></dict>",
       "Sdk.bundle/bar.png"},
      {"<key>karvaneSDKResource</key><dict><key>NavigationBar</key><string>Sdk.bundle/none.png</string></dict>", ""},
      {"<key>karvaneSDKResource</key><dict><key>NavigationBar</key><integer>3</integer></dict>", ""},
      {"<key>karvaneSDKResource</key><dict><key>NavigationBar</key><string>../data/bar.png</string></dict>", ""},
      {"<key>karvaneSDKResource</key><string>Sdk.bundle/bar.png</string>", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    // The settings are written before the kit is built, so each round opens with its own.
    dir.Write("bundle/Info.xml", std::string("<plist><dict>") + c.settings + "</dict></plist>");
    RWWebViewKit kit("https://example.test/a", std::string("T"), nullptr);
    kit.open();
    const auto& bar = kit.navigationController()->barPicture;
    if (*c.picture == 0) {
      EXPECT_EQ(bar, nullptr);
    } else {
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->picturePath, dir.path() + "/bundle/" + c.picture);
      // The picture lies inside the bar, so it is compared with the bar's bounds and not with its
      // frame.
      EXPECT_EQ(bar->frame, kit.navigationController()->navigationBar->bounds());
    }
    kit.doCloseWithNotAnimation();
  }
}

// ---------------------------------------------------------------- the panel

using NotifyPanel = OverlayTest;

TEST_F(NotifyPanel, IconAtHalfSizeAndTextFormOneCentredGroup) {
  auto big = UINotifyView::notifyViewWithImage("icon40", "");
  // The 40 point picture is shown at half size, 20 x 20, in a panel that is 280 x 45 by default.
  EXPECT_EQ(big->imageView()->frame.width, 20);
  EXPECT_EQ(big->imageView()->frame.height, 20);
  EXPECT_EQ(big->frame, (lb::OverlayRect{0, 0, 280, 45}));

  UINotifyView panel("icon40", "0123456789");  // icon 20 wide, text 100
  // Icon and text take 20 + 100 = 120 of the 280 points, which leaves (280 - 120) / 2 = 80 on
  // either side. The text follows the icon without a gap, at 80 + 20 = 100.
  EXPECT_EQ(panel.imageView()->frame.x, 80);
  EXPECT_EQ(panel.textLabel()->frame.x, 100);
  EXPECT_EQ(panel.textLabel()->frame.width, 100);
  EXPECT_EQ(panel.textLabel()->frame.height, 45);

  UINotifyView bare("", "");
  EXPECT_EQ(bare.imageView()->frame.width, 0);
  EXPECT_EQ(bare.textLabel()->frame.width, 0);
}

TEST_F(NotifyPanel, AnyOpacityAboveZeroShowsIconAndTextWhole) {
  UINotifyView panel("icon40", "abc");
  EXPECT_EQ(panel.imageView()->alpha, 0);
  panel.setCurrentOpacity(0.01);
  EXPECT_EQ(panel.imageView()->alpha, 1);
  EXPECT_EQ(panel.textLabel()->alpha, 1);
  // The top byte of the colour is its alpha: 0.01 x 255 = 2.55, rounded to 3. Only the background
  // follows the opacity in steps.
  EXPECT_EQ(panel.backgroundView()->backgroundColor >> 24, 3u);
  panel.setCurrentOpacity(0);
  EXPECT_EQ(panel.textLabel()->alpha, 0);
}

TEST_F(NotifyPanel, FadesInHoldsAndFadesOut) {
  auto panel = UINotifyView::notifyViewWithImage("icon40", "上传成功");
  auto host = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, 960, 640});
  host->AddSubview(panel);
  lb::OverlayStack::Get().AddRoot(host, lb::kLevelNormal);
  Advance(0);
  int done = 0;
  // The first number is the hold and the second each fade, in seconds. The fade-in ends at 0.75,
  // so half way, at 250 ms, it stands at 0.375.
  panel->presentWithDuration(1.0, 0.5, host.get(), [&] { ++done; });
  EXPECT_TRUE(panel->isAnimating());
  Advance(250);
  EXPECT_NEAR(panel->currentOpacity(), 0.375, 1e-6);
  Advance(250);
  EXPECT_NEAR(panel->currentOpacity(), 0.75, 1e-6);
  Advance(1000);  // the hold ends here; the fade-out starts
  // The fade-out is timed from the tick that ended the hold, so that tick must come on its own
  // before these 250 ms.
  Advance(250);
  EXPECT_NEAR(panel->currentOpacity(), 0.375, 1e-6);
  EXPECT_EQ(done, 0);
  Advance(250);
  EXPECT_EQ(panel->currentOpacity(), 0);
  EXPECT_FALSE(panel->isAnimating());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(panel->superview(), host.get()) << "the panel does not remove itself";

  // An interrupted fade-in stays where it got to and never completes.
  panel->presentWithDuration(1.0, 0.5, nullptr, [&] { ++done; });
  Advance(250);
  panel->RemoveAllAnimations();
  // Longer than the whole run of 0.5 + 1 + 0.5 seconds, so a completion still pending would have
  // come by now.
  Advance(3000);
  EXPECT_NEAR(panel->currentOpacity(), 0.375, 1e-6);
  // The flag is cleared when the run completes; as the animations were removed, it stays set.
  EXPECT_TRUE(panel->isAnimating());
  EXPECT_EQ(done, 1);
}

}  // namespace

// The SDK's own alert and the records its notice views are laid out from:
// frames, colours and buttons of the layout files; the alert's showing,
// buttons, dismissals and page bridge; the text alert; and the notice
// alert's report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/overlay_view.h"
#include "platform/paths.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_config.h"
#include "sdk/game/device_utils.h"
#include "sdk/game/announcement_manager.h"
#include "fakes/scripted_web_view.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Puts alerts on the global overlay stack and moves them through their animations with a
// hand-driven clock, so timing is checked to the millisecond without waiting. A test builds an
// alert, shows it, presses a button or dismisses it, and then calls Run where a fade has to pass.
// Button blocks and the dismissal note can write into one list, order_, which shows which came
// first. The layout tests use the same fixture for its temporary resource folder and its screen
// size, both global settings that are put back afterwards. The status bar and the loading overlay
// are tested without the fixture.
class AlertViews : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::OverlayStack::Get().Clear();
    ResourceUtils::SetBundleForTesting(dir_.path());
    dismissals_ = lb::NoteCenter::Default().Add(kNoteAlertDismissed, [this](const std::string&) {
      ++posted_;
      order_.push_back("posted");
    });
    // Gives the stack this test's starting time before anything is shown; Run then only adds to
    // it.
    lb::OverlayStack::Get().Tick(now_);
  }
  void TearDown() override {
    // The observer holds this, so it must be gone before the fixture is destroyed; a later note
    // would otherwise write into a dead object.
    lb::NoteCenter::Default().Remove(dismissals_);
    lb::OverlayStack::Get().Clear();
    ResourceUtils::SetBundleForTesting("");
    SetScreenPointsForTesting(0);
  }
  // Jumps the whole span in a single tick, so an animation has to work from elapsed time and not
  // from the number of ticks.
  void Run(uint32_t ms) {
    now_ += ms;
    lb::OverlayStack::Get().Tick(now_);
  }
  static lb::OverlayButton* Named(const std::string& name) {
    AHAlertView* up = AHAlertView::getPopedView();
    if (up == nullptr) return nullptr;
    for (const auto& v : up->subviews())
      if (v->kind() == lb::OverlayKind::kButton && v->name == name) return static_cast<lb::OverlayButton*>(v.get());
    return nullptr;
  }
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Built from dir_.path(), so it has to stay declared after dir_: members are initialised in
  // order of declaration.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  int dismissals_ = 0;
  int posted_ = 0;
  std::vector<std::string> order_;
  uint32_t now_ = 1000;
};

// ---------------------------------------------------------------- layout records

TEST_F(AlertViews, FramesFallBackToTheCommonSizeAndShrinkOnAShortScreen) {
  // The vertical width of 0 counts as not given, so the vertical frame takes the common 300, while
  // the horizontal one has its own 400. Left, top and height are shared by both.
  const json frame{{"viewLeft", 10}, {"viewTop", 20}, {"viewWidth", 300}, {"verticalViewWidth", 0},
                   {"horizontalViewWidth", 400}, {"viewHeight", 50}};
  EXPECT_EQ(AnnouncementViewConfig::getFrameByViewConfig(frame, true), (lb::OverlayRect{10, 20, 300, 50}));
  EXPECT_EQ(AnnouncementViewConfig::getFrameByViewConfig(frame, false), (lb::OverlayRect{10, 20, 400, 50}));
  EXPECT_EQ(AnnouncementViewConfig::getFrameByViewConfig(json::array({1, 2}), false), lb::OverlayRect{});

  const json view{{"view", {{"viewWidth", 300}, {"horizontalViewWidth", 500}, {"viewHeight", 100}}},
                  {"webView", {{"viewWidth", 300}, {"horizontalViewWidth", 500}, {"viewHeight", 100}}}};
  const AnnouncementViewConfig tall(view, 0);
  EXPECT_EQ(tall.verticalViewFrame.width, 300);
  EXPECT_EQ(tall.horizontalViewFrame.width, 500);
  // Has to come before shortScreen is built, because the constructor fills in the frames. At 480
  // points the widths go from 300 to 258 and from 500 to 400; of the heights, only that of the
  // horizontal web view changes, from 100 to 80.
  SetScreenPointsForTesting(480);
  const AnnouncementViewConfig shortScreen(view, 0);
  EXPECT_EQ(shortScreen.verticalViewFrame, (lb::OverlayRect{0, 0, 258, 100}));
  EXPECT_EQ(shortScreen.horizontalViewFrame, (lb::OverlayRect{0, 0, 400, 100}));
  EXPECT_EQ(shortScreen.webViewVerticalViewFrame, (lb::OverlayRect{0, 0, 258, 100}));
  EXPECT_EQ(shortScreen.webViewHorizontalViewFrame, (lb::OverlayRect{0, 0, 400, 80}));
}

TEST_F(AlertViews, ColourStringsReadAsPairsAndAnythingShortOrUnmarkedIsClear) {
  struct Case {
    std::string text;
    double alpha;
    SdkColor want;
  };
  // After the mark, three pairs of hex digits are needed: FF is 255 and gives 1, 80 is 128 and
  // gives 128/255. In "#F G0 1" the pairs are "F ", "G0" and " 1", which read as 15, 0 and 0,
  // because a pair that does not begin with a hex digit is worth nothing. The clear results have
  // alpha 0 even though 1 was asked for, so a bad text never turns into opaque black.
  const Case cases[] = {
      {"#FF8000", 0.5, {1, 128 / 255.0, 0, 0.5}},
      {"#ff8000trailing", 1, {1, 128 / 255.0, 0, 1}},
      {"#F G0 1", 1, {15 / 255.0, 0, 0, 1}},  // leading hex digits only
      {"FF8000", 1, {}},
      {"#FFF", 1, {}},
      {"#FF800", 1, {}},
      {"", 1, {}},
      {"#", 1, {}},
  };
  for (const Case& c : cases) {
    const SdkColor got = AnnouncementViewConfig::getColorWithStr(c.text, c.alpha);
    EXPECT_NEAR(got.red, c.want.red, 1e-9) << c.text;
    EXPECT_NEAR(got.green, c.want.green, 1e-9) << c.text;
    EXPECT_NEAR(got.blue, c.want.blue, 1e-9) << c.text;
    EXPECT_NEAR(got.alpha, c.want.alpha, 1e-9) << c.text;
  }
  EXPECT_NEAR(AnnouncementViewConfig::getColorWithStr("#FF8000", 0.5).green, 0.502, 0.001);
}

TEST_F(AlertViews, ButtonAndLabelRecordsTakeTheirOwnKeysAndLeaveOutWhatIsMissing) {
  dir_.Write("AnnouncementResources/WhiteAlertImages/b.png", "x");
  // The keys are matched exactly as spelt here, "backgroudColor" included; correcting one in the
  // code alone would lose the value from the layout files.
  const AnnouncementButtonConfig full(json{{"buttonLeft", 1},
                                           {"buttonTop", 2},
                                           {"buttonWidth", 30},
                                           {"buttonHeight", 40},
                                           {"buttonTitle", "OK"},
                                           {"buttonTitleFontSize", 14},
                                           {"btnImage", "b.png"},
                                           {"backgroundSelImgPath", "../b.png"},
                                           {"backgroudColor", "#102030"},
                                           {"backgroudColorAlpha", 0.25},
                                           {"selBackgroundColor", "#405060"},
                                           {"titleColor", "#ffffff"}},
                                      0);
  EXPECT_EQ(full.viewFrame, (lb::OverlayRect{1, 2, 30, 40}));
  EXPECT_EQ(full.btnTitle, "OK");
  EXPECT_EQ(full.btnTitleFontSize, 14);
  EXPECT_TRUE(full.backgroundImgPath);
  EXPECT_FALSE(full.backgroundSelImgPath) << "a name that leaves the style folder";
  ASSERT_TRUE(full.backgroundColor);
  // The opacity becomes the top byte by rounding: 0.25 * 255 is 63.75, which gives 64, or 0x40.
  EXPECT_EQ(full.backgroundColor->ToArgb(), 0x40102030u);
  ASSERT_TRUE(full.selBackgroundColor);
  EXPECT_EQ(full.selBackgroundColor->alpha, 0) << "its own opacity, missing";
  ASSERT_TRUE(full.titleColor);
  // The title colour has no opacity key in this record and still comes out opaque, unlike the
  // selected background above.
  EXPECT_EQ(full.titleColor->alpha, 1);

  // Values of the wrong type count as missing: the text "wide" gives a width of 0, and the number
  // 7 gives no colour at all, which is not the same as a clear one.
  const AnnouncementButtonConfig bare(json{{"buttonWidth", "wide"}, {"backgroudColor", 7}}, 0);
  EXPECT_FALSE(bare.backgroundColor);
  EXPECT_FALSE(bare.selBackgroundColor);
  EXPECT_FALSE(bare.titleColor);
  EXPECT_EQ(bare.viewFrame, lb::OverlayRect{});
  const CustomizeButton dressed(bare);
  EXPECT_EQ(dressed.backgroundColor, 0u) << "no colour";
  ASSERT_EQ(dressed.subviews().size(), 2u) << "the two separators";
  EXPECT_EQ(dressed.subviews()[0]->backgroundColor, CustomizeButton::kSeparatorColor);

  // The fraction in textAlign is cut off, so 1.7 becomes 1 and not 2. The height and the top are
  // missing and stay 0.
  const AnnouncementFontConfig label(json{{"font", 20}, {"fontShadow", 1}, {"labelLeft", 5}, {"labelWidth", 90},
                                          {"textAlign", 1.7}, {"fontColor", "#00ff00"}},
                                     0);
  EXPECT_EQ(label.fontSize, 20);
  EXPECT_EQ(label.fontShadow, 1);
  EXPECT_EQ(label.viewFrame, (lb::OverlayRect{5, 0, 90, 0}));
  EXPECT_EQ(label.textAlign, 1);
  ASSERT_TRUE(label.fontColor);
  EXPECT_EQ(label.fontColor->ToArgb(), 0xFF00FF00u);
  EXPECT_FALSE(label.fontShadowColor);

  // Not dictionaries at all: every record at its zero values.
  for (const json& bad : {json(), json(3), json("x"), json::array()}) {
    // Looking up a key in a json value that is no object throws, so the constructors have to check
    // the type first. A broken layout file must end in empty records, not in an exception.
    const AnnouncementViewConfig v(bad, 1);
    EXPECT_EQ(v.horizontalViewFrame, lb::OverlayRect{});
    EXPECT_FALSE(v.backgroundColor);
    EXPECT_FALSE(v.fontConfig);
    EXPECT_EQ(AnnouncementButtonConfig(bad, 1).viewFrame, lb::OverlayRect{});
  }
}

// ---------------------------------------------------------------- the alert

TEST_F(AlertViews, OnlyOneAlertIsUpAndAButtonPostsTheDismissalOnceAfterItsBlock) {
  std::shared_ptr<AHAlertView> first = AHAlertView::initWithTitle("One", "first");
  first->setCancelButtonTitle("Close", [this] { order_.push_back("block"); });
  first->addButtonWithTitle("Other", nullptr);
  first->show();
  std::shared_ptr<AHAlertView> second = AHAlertView::initWithTitle("Two", "second");
  // Showing while another alert is up is refused without a queue: second stays out of the window,
  // and first remains the one that getPopedView returns.
  second->show();
  EXPECT_EQ(AHAlertView::getPopedView(), first.get());
  EXPECT_FALSE(second->InWindow());
  EXPECT_EQ(first->tag, AHAlertView::kWindowTag);
  EXPECT_EQ(first->cancelButton->name, "AHAlertCancel");
  EXPECT_EQ(first->otherButtons[0]->name, "AHAlertButton1");

  // Popped in from a hundredth of its size, over a fading-in dim.
  EXPECT_DOUBLE_EQ(first->scale, 0.01);
  EXPECT_EQ(first->backdrop()->alpha, 0.0f);
  // The pop overshoots on its way: the scale climbs from 0.01 to 1.1 at a third of the time and
  // has settled at 1.0 by the end, when the dim is fully in as well.
  Run(AHAlertView::kPresentMs / 3);
  EXPECT_NEAR(first->scale, 1.1, 1e-9) << "the second key frame, a third of the way";
  Run(AHAlertView::kPresentMs * 2 / 3);
  EXPECT_DOUBLE_EQ(first->scale, 1.0);
  EXPECT_EQ(first->backdrop()->alpha, 1.0f);

  // The block runs inside Press, before the fade. The alert stays up while it fades, so its
  // buttons can still be hit, and the second press must neither run the block again nor start
  // another dismissal.
  first->cancelButton->Press();
  first->cancelButton->Press();  // a second touch during the fade
  EXPECT_EQ(order_, (std::vector<std::string>{"block"}));
  EXPECT_TRUE(AHAlertView::alreadyPopover()) << "still fading";
  // The note is posted only once the fade is over and the alert is gone, so a listener that reacts
  // to it finds the place free for the next alert.
  Run(250);
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  EXPECT_EQ(order_, (std::vector<std::string>{"block", "posted"}));
  EXPECT_EQ(posted_, 1);
}

TEST_F(AlertViews, DismissalsByStyleAndWithoutAButtonPostNothing) {
  struct Case {
    int style;
    uint32_t ms;  // until it is gone
  };
  // Each length is checked from both sides: with style 4 the alert is still up after 699 ms and
  // gone after 700. Style 0 and the unknown 9 have no animation and take the alert away inside the
  // call.
  for (const Case c : {Case{1, 300}, Case{2, 200}, Case{3, 250}, Case{4, 700}, Case{0, 0}, Case{9, 0}}) {
    std::shared_ptr<AHAlertView> alert = AHAlertView::initWithTitle("T", "m");
    alert->show();
    // Lets the entrance finish first, so that the times below count from the dismissal alone.
    Run(AHAlertView::kPresentMs);
    alert->dismissWithStyle(c.style);
    if (c.ms > 0) {
      EXPECT_TRUE(AHAlertView::alreadyPopover()) << c.style;
      Run(c.ms - 1);
      EXPECT_TRUE(AHAlertView::alreadyPopover()) << c.style;
      Run(1);
    }
    EXPECT_FALSE(AHAlertView::alreadyPopover()) << c.style;
    EXPECT_EQ(alert->dismissalStyle, c.style);
  }
  // All six alerts above were dismissed from code. The note belongs to a button press, so the
  // count has not moved.
  EXPECT_EQ(posted_, 0);

  // A button without a block still dismisses, and then posts.
  std::shared_ptr<AHAlertView> plain = AHAlertView::initWithTitle("T", "m");
  plain->addButtonWithTitle("Go", nullptr);
  // With this style the press removes the alert at once, so the checks need no Run in between.
  plain->dismissalStyle = AHAlertView::kDismissNow;
  plain->show();
  plain->otherButtons[0]->Press();
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  EXPECT_EQ(posted_, 1);
}

TEST_F(AlertViews, APageClosingTheAlertPressesCancelOrJustDismisses) {
  // Must be installed before WebView::Create is called, or the alert would get a page that the
  // test cannot script. The guard is kept in a variable so that it lasts until the end of the
  // test.
  std::unique_ptr<lbtest::ScriptedWebView::Guard> pages = lbtest::ScriptedWebView::Install();
  std::shared_ptr<AHAlertView> alert = AHAlertView::initWithTitle("T", "m");
  alert->contentPage = lb::WebView::Create();
  lbtest::ScriptedWebView* page = lbtest::ScriptedWebView::Last();
  ASSERT_NE(page, nullptr);
  bool cancelled = false;
  alert->setCancelButtonTitle("Close", [&] { cancelled = true; });
  alert->dismissalStyle = AHAlertView::kDismissNow;
  alert->show();
  // A message without a name is answered but does nothing to the alert; only "closeAlert" takes it
  // down.
  EXPECT_EQ(page->PageMessage("", "{}"), std::optional<std::string>("Right back atcha"));
  EXPECT_TRUE(AHAlertView::alreadyPopover());
  // Goes the same way as a touch on the cancel button: the block runs, the alert leaves and the
  // note is posted.
  page->PageMessage("closeAlert", "");
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  EXPECT_EQ(posted_, 1);

  std::shared_ptr<AHAlertView> bare = AHAlertView::initWithTitle("T", "m");
  bare->dismissalStyle = AHAlertView::kDismissNow;
  bare->show();
  // This alert has no page, so the message is handed straight to the method that handles it.
  bare->handleScriptMessage("closeAlert", "");
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  EXPECT_EQ(posted_, 1) << "no button: a plain dismissal";
}

TEST_F(AlertViews, TextAttributesAndStatePicturesDressLabelsAndButtons) {
  AHAlertView::TextAttributes attributes;
  attributes.fontSize = 21;
  attributes.textColor = 0xFF112233;
  lb::OverlayLabel label;
  AHAlertView::applyTextAttributes(attributes, label);
  EXPECT_EQ(label.fontSize, 21);
  EXPECT_EQ(label.textColor, 0xFF112233u);
  EXPECT_EQ(label.align, lb::OverlayLabel::kLeft) << "what the record lacks stays";
  lb::OverlayButton button;
  AHAlertView::applyTextAttributes(attributes, button);
  // The number is the button state: 0 fills picture and 1 fills pressedPicture. The entry for 2
  // must not overwrite either of them.
  AHAlertView::applyBackgroundImages({{0, "n.png"}, {1, "h.png"}, {2, "d.png"}}, button);
  EXPECT_EQ(button.titleSize, 21);
  EXPECT_EQ(button.titleColor, 0xFF112233u);
  EXPECT_EQ(button.picture, "n.png");
  EXPECT_EQ(button.pressedPicture, "h.png");
}

TEST_F(AlertViews, RotationArithmetic) {
  // Orientation 1 is upright, 2 is half a turn, and 3 and 4 are quarter turns in opposite
  // directions, so swapping their signs would show the alert upside down.
  EXPECT_NEAR(AlertRotation::transformForOrientation(4), -M_PI / 2, 1e-6);
  EXPECT_NEAR(AlertRotation::transformForOrientation(3), M_PI / 2, 1e-6);
  EXPECT_NEAR(AlertRotation::transformForOrientation(2), M_PI, 1e-6);
  EXPECT_NEAR(AlertRotation::transformForOrientation(1), 0, 1e-6);
  struct Case {
    int from, to;
    bool reposition, mark, rebuild;
  };
  // A turn between 3 and 4, or to the same orientation, needs no work. Going to 1 moves the alert
  // and only marks it, leaving the rebuild for later; going from 1 to 4, or from 3 to 2, rebuilds
  // straight away.
  for (const Case c : {Case{4, 3, false, false, false}, Case{3, 3, false, false, false},
                       Case{3, 1, true, true, false}, Case{1, 4, true, false, true}, Case{3, 2, true, false, true}}) {
    const AlertRotation::Change got = AlertRotation::orientationChanged(c.from, c.to);
    EXPECT_EQ(got.reposition, c.reposition) << c.from << "->" << c.to;
    EXPECT_EQ(got.markRotated, c.mark) << c.from << "->" << c.to;
    EXPECT_EQ(got.rebuildNow, c.rebuild) << c.from << "->" << c.to;
  }
  // Turned back from portrait to the game's landscape: rebuilt at once and
  // placed (which rebuilds again); a second report of the same turn does
  // nothing.
  struct Counting : AHAlertView {
    // Counts the calls in place of laying anything out, so the test sees how often a rebuild is
    // asked for.
    void resizeAlertView() override { ++rebuilds; }
    int rebuilds = 0;
  };
  auto alert = std::make_shared<Counting>();
  // Sets by hand the state that an earlier turn to portrait leaves behind: the old orientation and
  // the mark. The call below has to clear the mark and bring the orientation up to date, or the
  // second report would rebuild again.
  alert->previousOrientation = kOrientationPortrait;
  alert->isRotated = true;
  alert->deviceOrientationChanged();
  EXPECT_EQ(alert->rebuilds, 2);
  EXPECT_FALSE(alert->isRotated);
  alert->deviceOrientationChanged();
  EXPECT_EQ(alert->rebuilds, 2);

  // A 276-point alert on a 2x screen centred at 480.3: its origin lands on
  // a half point.
  const lb::OverlayRect r = AlertRotation::centredOnPixel({276, 230}, 480.3, 320, 2);
  EXPECT_NEAR(r.x, 342.0, 1e-9);
  EXPECT_NEAR(r.y, 205.0, 1e-9);
}

// ---------------------------------------------------------------- text alert and notice alert

TEST_F(AlertViews, ATextAlertCentresItsLoneButtonAndQlnoticeYieldsToAnAlertUp) {
  // An empty cancel title means that no cancel button is made, and the remaining button moves to
  // the middle of the alert.
  std::shared_ptr<GameAlertView> confirmOnly = GameAlertView::initWithTxt("m", "t", "", nullptr, "OK", nullptr);
  EXPECT_FALSE(confirmOnly->cancelButton);
  ASSERT_EQ(confirmOnly->otherButtons.size(), 1u);
  const lb::OverlayRect f = confirmOnly->otherButtons[0]->frame;
  EXPECT_DOUBLE_EQ(f.x + f.width / 2, confirmOnly->frame.width / 2);

  std::shared_ptr<GameAlertView> both = GameAlertView::initWithTxt("m", "t", "取消", nullptr, "确定", nullptr);
  ASSERT_TRUE(both->cancelButton);
  EXPECT_LT(both->cancelButton->frame.x, both->otherButtons[0]->frame.x) << "cancel first on the row";
  EXPECT_EQ(both->cancelButton->frame.y, both->otherButtons[0]->frame.y);

  // The button texts go in the other order here: 确定 comes before 取消, while initWithTxt takes the
  // cancel title first. The call also shows the alert itself, and it returns null when another one
  // is already up.
  std::shared_ptr<GameAlertView> up = GameAlertView::qlnoticeWithMsg("m", "t", "确定", "取消");
  ASSERT_TRUE(up);
  EXPECT_EQ(AHAlertView::getPopedView(), up.get());
  EXPECT_FALSE(GameAlertView::qlnoticeWithMsg("m2", "t2", "确定", ""));
  EXPECT_EQ(AHAlertView::getPopedView(), up.get());
}

TEST_F(AlertViews, ANoticeAlertIsReportedOnlyWhenItComesUp) {
  AnalyticsInterface::ResetForTesting();
  // The comparison adds 1 for each event of that name, so other events do not disturb the count.
  auto count = [] {
    int n = 0;
    for (const AnalyticsInterface::Event& e : AnalyticsInterface::Events()) n += e.name == "ORVIK_NOTICE_1";
    return n;
  };
  std::shared_ptr<AHAlertView> other = AHAlertView::initWithTitle("T", "m");
  other->show();
  auto notice = std::make_shared<AnnouncementAlertView>();
  notice->model = PushMessageDataModel{};
  notice->model->msgID = "n1";
  // The show is refused because other is still up, and a notice nobody saw must not be reported.
  notice->show();
  EXPECT_FALSE(notice->InWindow());
  EXPECT_EQ(count(), 0);
  other->dismissWithStyle(AHAlertView::kDismissNow);
  // A refused notice is not used up: the same object can be shown again once the place is free,
  // and this time it is reported.
  notice->show();
  EXPECT_TRUE(notice->InWindow());
  EXPECT_EQ(count(), 1);
}

}  // namespace

namespace {

TEST(DeviceUtils, TheBarIsAsThickAsItsFrameAcrossTheTurnedScreen) {
  // On the turned screen the bar's frame stands upright, 20 wide and 480 high, so its thickness is
  // the width; in orientation 1 it is the height.
  EXPECT_EQ(DeviceUtils::statusBarHeightFor(3, {0, 0, 20, 480}), 20);
  EXPECT_EQ(DeviceUtils::statusBarHeightFor(4, {0, 0, 20, 480}), 20);
  EXPECT_EQ(DeviceUtils::statusBarHeightFor(1, {0, 0, 320, 20}), 20);
  EXPECT_EQ(DeviceUtils::getStatusBarHeight(), 0) << "full screen: no bar";
}

// The overlay's texts follow the locale, and whatever their length the
// row (picture and text) stays whole and centred inside the overlay.
TEST(CustomizeLoadingView, FailedShowsTheRetryRowAndATapRetriesOnlyThen) {
  const struct {
    lb::CaptionLanguage language;
    const char* loading;
    const char* retry;
  } cases[] = {
      {lb::CaptionLanguage::kEnglish, "Loading...", "Not loaded. Tap to retry."},
      {lb::CaptionLanguage::kChinese, "加载中...", "加载失败，点击重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loading);
    // Set before the overlay is built, because the overlay starts out with its loading text
    // already in place.
    lbtest::ScopedCaptionLanguage language(c.language);
    CustomizeLoadingView overlay({0, 0, 270, 200}, 0);
    int retries = 0;
    overlay.needRefresh = [&] { ++retries; };
    // Works for both states, since the spinner and the retry picture each stand 4 points to the
    // left of the label. Equal room on both sides means that the row is centred as a whole, not
    // the label alone.
    auto rowIsWholeAndCentred = [&](const lb::OverlayView& picture) {
      const lb::OverlayRect& label = overlay.label()->frame;
      EXPECT_EQ(picture.frame.MaxX() + 4, label.x);
      EXPECT_GE(picture.frame.x, 0);
      EXPECT_LE(label.MaxX(), overlay.frame.width);
      const lb::OverlayLabel& l = *overlay.label();
      // A single line is measured by its width. A wrapped text is measured by the height it needs
      // at the label's width, because its unwrapped width would say nothing about the fit.
      const bool oneLine = l.lines == 1;
      EXPECT_GE(oneLine ? label.width : label.height,
                oneLine ? lb::MeasureOverlayText(l.text, l.fontSize, 0, false).width
                        : lb::MeasureOverlayText(l.text, l.fontSize, label.width, true).height)
          << "the text fits its label, on more lines when it is wider than the overlay";
      EXPECT_NEAR(picture.frame.x, overlay.frame.width - label.MaxX(), 0.5) << "as much room left as right";
    };
    EXPECT_TRUE(overlay.spinning());
    EXPECT_EQ(overlay.label()->text, c.loading);
    EXPECT_EQ(overlay.label()->frame.y, 85);
    rowIsWholeAndCentred(*overlay.spinnerView());
    // Presses the retry button only if it is among the overlay's direct subviews, so a tap does
    // nothing when the button is not there.
    auto tap = [&] {
      for (const auto& v : overlay.subviews())
        if (v->name == "btnNoticeRetry") static_cast<lb::OverlayButton*>(v.get())->Press();
    };
    tap();
    EXPECT_EQ(retries, 0) << "no tap while loading";

    overlay.showRefresh();
    EXPECT_FALSE(overlay.spinning());
    EXPECT_EQ(overlay.label()->text, c.retry);
    EXPECT_EQ(overlay.label()->text, CustomizeLoadingView::RetryText());
    EXPECT_EQ(overlay.label()->textColor, CustomizeLoadingView::kRetryColor);
    ASSERT_EQ(overlay.refreshView()->superview(), &overlay);
    rowIsWholeAndCentred(*overlay.refreshView());
    // The middle of the retry picture lies at half the overlay's height, 200 / 2 = 100.
    EXPECT_EQ(overlay.refreshView()->frame.y + overlay.refreshView()->frame.height / 2, 100);
    tap();
    EXPECT_EQ(retries, 1);

    // Going back to loading takes the retry picture out of the overlay, so the tap that follows
    // must leave the count at 1 and cannot start a second retry.
    overlay.showLoadingTips();
    EXPECT_TRUE(overlay.spinning());
    EXPECT_EQ(overlay.label()->text, c.loading);
    EXPECT_EQ(overlay.refreshView()->superview(), nullptr);
    tap();
    EXPECT_EQ(retries, 1);
  }
}

}  // namespace

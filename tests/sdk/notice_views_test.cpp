// The notice alerts and the banner on the overlay views: the queue, the
// styles and their fallbacks, the layout from a small layout file (golden
// frames), the banner's timing and frames, and bad layout files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/timers.h"
#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/overlay_view.h"
#include "platform/plist_file.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/customize_view.h"
#include "support/temp_dir.h"
#include "fakes/scripted_web_view.h"

namespace {

// Ten points a byte, lines of 20; pictures named "good..." decode.
class FakeHost : public lb::OverlayHost {
 public:
  // Font size is ignored, and an empty text has no size at all, not even the height of a line.
  lb::OverlaySize MeasureText(const std::string& text, double, double maxWidth, bool wrap) override {
    const double w = 10.0 * static_cast<double>(text.size());
    if (text.empty()) return {};
    // A width limit of 0 or less means no limit, and a text that just fits stays on one line.
    if (!wrap || maxWidth <= 0 || w <= maxWidth) return {w, 20};
    // Lines are rounded up: 400 bytes are 4000 points, which at a width of 360 make 11.1, so 12
    // lines and a height of 240.
    return {maxWidth, 20 * std::ceil(w / maxWidth)};
  }
  bool PictureSize(const std::string& path, lb::OverlaySize* size) override {
    // The whole path is searched and the file's bytes are never read, so "good.png" holding plain
    // text still counts as a 100 x 50 picture.
    if (path.find("good") == std::string::npos) return false;
    *size = {100, 50};
    return true;
  }
};

// Gives the four keys without a dictionary around them, so callers can add more keys beside them.
// The stem makes "viewLeft", "labelLeft" or "buttonLeft" and so on.
std::string Frame(int x, int y, int w, int h, const std::string& stem = "view") {
  return "<key>" + stem + "Left</key><integer>" + std::to_string(x) + "</integer><key>" + stem + "Top</key><integer>" +
         std::to_string(y) + "</integer><key>" + stem + "Width</key><integer>" + std::to_string(w) + "</integer><key>" +
         stem + "Height</key><integer>" + std::to_string(h) + "</integer>";
}

// Title 400 x 50, content 400 x 200 below it, bottom 60, buttons 120 x 60.
std::string Layout(const std::string& bannerHeight = "0", const std::string& extraView = "") {
  // Bottom and buttons are given a top of 0 and the buttons a width of 120, yet the alert test
  // expects them under the content and sharing the row: the alert works these out itself.
  return "<plist><dict><key>AlertView</key><dict>"
         "<key>title</key><dict><key>view</key><dict>" + Frame(0, 0, 400, 50) + extraView +
         "</dict><key>font</key><dict>" + Frame(0, 0, 400, 50, "label") + "</dict></dict>"
         "<key>content</key><dict><key>view</key><dict>" + Frame(0, 50, 400, 200) +
         "</dict><key>webView</key><dict>" + Frame(0, 50, 400, 220) + "</dict>"
         "<key>contentTitle</key><dict><key>font</key><dict>" + Frame(0, 10, 400, 30, "label") + "</dict></dict>"
         "<key>contentText</key><dict><key>font</key><dict>" + Frame(20, 0, 0, 0, "label") + "</dict></dict></dict>"
         "<key>bottom</key><dict><key>view</key><dict>" + Frame(0, 0, 400, 60) + "</dict></dict>"
         "<key>cancelButton</key><dict>" + Frame(0, 0, 120, 60, "button") + "</dict>"
         "<key>confirmButton</key><dict>" + Frame(0, 0, 120, 60, "button") + "</dict>"
         "</dict><key>BannerView</key><dict><key>view</key><dict>" + Frame(0, 0, 960, 0) +
         "<key>viewHeight</key><integer>" + bannerHeight + "</integer></dict></dict></dict></plist>";
}

// Type 0 is an alert and type 1 a line for the banner. An alert given a url also gets the confirm
// button; without one it has only the close button.
PushMessageDataModel Notice(const std::string& id, int type = 0, const std::string& url = "",
                            const std::string& text = "abc") {
  PushMessageDataModel m;
  m.msgID = id;
  m.setNoticeType(type);
  m.msgTitle = "T";
  m.msgContent = text;
  m.msgUrl = url;
  return m;
}

// Manager, overlay stack, host and bundle folder are shared by the process. Each test gets its own
// bundle in a temporary folder, holding the same layout for the white and the custom style.
class NoticeViews : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetOverlayHost(&host_);
    lb::OverlayStack::Get().Clear();
    Style("WhiteAlertImages", Layout());
    Style("CustomImages", Layout());
    ResourceUtils::SetBundleForTesting(dir_.path());
    manager()->ResetForTesting();
  }
  // The manager lets go of its alert first, then an alert that a test put up by itself is
  // dismissed. The host goes last, so it is there while views are still being taken down.
  void TearDown() override {
    manager()->ResetForTesting();
    if (AHAlertView* up = AHAlertView::getPopedView()) up->dismiss();
    lb::OverlayStack::Get().Clear();
    ResourceUtils::SetBundleForTesting("");
    lb::SetOverlayHost(nullptr);
  }
  // Writing to the same folder again replaces its layout, which is how a test swaps in a broken
  // one.
  void Style(const std::string& folder, const std::string& plist) {
    dir_.Write("AnnouncementResources/" + folder + "/AnnouncementViewLayout.plist", plist);
  }
  static AnnouncementManager* manager() { return AnnouncementManager::sharedInstance(); }
  // Presses a button of the alert on screen and lets its fade run out.
  void Press(int tag) {
    AHAlertView* up = AHAlertView::getPopedView();
    // An assertion that fails in this helper leaves only the helper; the calling test goes on.
    ASSERT_NE(up, nullptr);
    // The cast is not checked, so the tag must be that of a button.
    auto* button = static_cast<lb::OverlayButton*>(up->ViewWithTag(tag));
    ASSERT_NE(button, nullptr);
    button->Press();
    // Two ticks are needed: the first lets the fade get under way, the second, kDismissMs later,
    // ends it, and only then can a waiting notice come up.
    now_ += 50;
    lb::OverlayStack::Get().Tick(now_);
    now_ += AHAlertView::kDismissMs;
    lb::OverlayStack::Get().Tick(now_);
  }
  // The manager keeps its alert after it has been dismissed, so having one is not enough: it must
  // also be the alert now on screen. Otherwise the answer is an empty string.
  std::string Shown() const {
    const auto& alert = manager()->alertView();
    return alert && AHAlertView::getPopedView() == alert.get() && alert->model ? alert->model->msgID : "";
  }
  lbtest::TempDir dir_;
  FakeHost host_;
  uint32_t now_ = 1000;
};

TEST_F(NoticeViews, AListShowsTheFirstAlertQueuesTheRestAndJoinsTheBannerTexts) {
  lb::OverlayStack::Get().Tick(now_);
  // Alerts and banner texts are mixed on purpose. They are sorted by type and keep their order
  // within it.
  manager()->showAlertWithModelList({Notice("a1"), Notice("b1", 1, "", "run"), Notice("a2"), Notice("b2", 1, "", "go")});
  EXPECT_EQ(Shown(), "a1");
  ASSERT_EQ(manager()->popItemList().size(), 1u);
  EXPECT_EQ(manager()->popItemList()[0].msgID, "a2");
  ASSERT_TRUE(manager()->scrollTextView());
  // Each text is followed by five spaces, the last one too.
  EXPECT_EQ(manager()->scrollTextView()->textLbl()->text, "run     go     ");
  EXPECT_TRUE(manager()->scrollTextView()->InWindow());

  // Another SDK alert on screen: a new alert notice waits too.
  manager()->hideAlert(0);
  auto other = std::make_shared<AHAlertView>();
  // This alert does not belong to the manager, yet it holds the screen all the same, and Shown()
  // stays empty.
  other->show();
  manager()->showAlertWithModelList({Notice("a3")});
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(manager()->popItemList().size(), 1u);
  other->dismiss();
}

TEST_F(NoticeViews, CloseBringsUpTheOldestWaitingAfterTheFadeAndDetailsBringsNone) {
  lb::OverlayStack::Get().Tick(now_);
  // a2 needs its link, since Press fails on an alert without a confirm button.
  manager()->showAlertWithModelList({Notice("a1", 0, "http://127.0.0.1/x"), Notice("a2", 0, "http://127.0.0.1/y"),
                                     Notice("a3")});
  EXPECT_EQ(Shown(), "a1");
  // Closing a1 takes a2 out of the queue, which leaves a3 as the one entry.
  Press(AnnouncementManager::kCancelTag);
  EXPECT_EQ(Shown(), "a2");
  EXPECT_EQ(manager()->popItemList().size(), 1u);
  Press(AnnouncementManager::kConfirmTag);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(manager()->popItemList().size(), 1u) << "the rest waits while the link is open";
}

TEST_F(NoticeViews, HideAlertEmptiesTheQueueAndTakesWhatItIsAskedFor) {
  struct Case {
    int which;
    bool alertStays, bannerStays;
  };
  // 0 takes down the alert, 1 the banner and 2 both. The queue is emptied in each case, even when
  // the alert stays.
  for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, false}}) {
    // Each case needs a fresh start, because the one before may have left an alert or a banner up.
    manager()->ResetForTesting();
    manager()->showAlertWithModelList({Notice("a1"), Notice("a2"), Notice("b", 1)});
    manager()->hideAlert(c.which);
    EXPECT_EQ(!Shown().empty(), c.alertStays) << c.which;
    EXPECT_EQ(manager()->scrollTextView()->InWindow(), c.bannerStays) << c.which;
    EXPECT_TRUE(manager()->popItemList().empty()) << c.which;
  }
}

TEST_F(NoticeViews, StylesFallBackToWhiteAndWithoutAnyLayoutTheNoticeIsDropped) {
  // 0 and 7 have no style of their own and become 3, while 2 becomes 1: the number in a notice is
  // not the style number itself.
  EXPECT_EQ(AnnouncementManager::getStyleByInt(0), 3);
  EXPECT_EQ(AnnouncementManager::getStyleByInt(7), 3);
  EXPECT_EQ(AnnouncementManager::getStyleByInt(2), 1);
  std::optional<nlohmann::json> layout;
  // Style 3 reads its layout from CustomImages. While that file is there, the style comes back
  // unchanged.
  EXPECT_EQ(AnnouncementManager::getConfigData(3, &layout), 3);
  ::unlink((dir_.path() + "/AnnouncementResources/CustomImages/AnnouncementViewLayout.plist").c_str());
  // With the custom file gone, the style returned changes to 0 along with the layout, so the
  // caller goes on with the white style's folder.
  EXPECT_EQ(AnnouncementManager::getConfigData(3, &layout), 0);
  EXPECT_TRUE(layout.has_value());
  ::unlink((dir_.path() + "/AnnouncementResources/WhiteAlertImages/AnnouncementViewLayout.plist").c_str());
  // The call still returns true when the notice is dropped, so the result does not tell whether an
  // alert came up.
  EXPECT_TRUE(manager()->showAlertWithModel(Notice("a1"), false));
  EXPECT_FALSE(manager()->alertView());
  EXPECT_FALSE(AHAlertView::alreadyPopover());
}

TEST_F(NoticeViews, TheAlertStacksItsPartsAndSharesTheButtonRow) {
  manager()->showAlertWithModel(Notice("a1", 0, "http://127.0.0.1/x"), false);
  // The reference is good only while the manager keeps this alert; the second half of the test
  // takes a new one.
  AnnouncementAlertView& alert = *manager()->alertView();
  auto frameOf = [&](int tag) { return alert.ViewWithTag(tag)->frame; };
  EXPECT_EQ(frameOf(AnnouncementManager::kTitleTag), (lb::OverlayRect{0, 0, 400, 50}));
  // Content: title line at 10, 20 high, 20 below it; the text's one line
  // and 20 under it, as much as under the title.
  EXPECT_EQ(frameOf(AnnouncementManager::kContentTag), (lb::OverlayRect{0, 50, 400, 90}));
  // The bottom starts where the content ends, at 50 + 90 = 140. The content has shrunk from the
  // layout's 200 to the 90 its text needs.
  EXPECT_EQ(frameOf(AnnouncementManager::kBottomTag), (lb::OverlayRect{0, 140, 400, 60}));
  // Two buttons halve the row, 400 / 2 = 200 each, whatever width the layout gives them.
  EXPECT_EQ(frameOf(AnnouncementManager::kCancelTag), (lb::OverlayRect{0, 140, 200, 60}));
  EXPECT_EQ(frameOf(AnnouncementManager::kConfirmTag), (lb::OverlayRect{200, 140, 200, 60}));
  EXPECT_EQ(alert.horizontalViewFrame, (lb::OverlayRect{0, 0, 400, 200}));
  // The height is 140 + 60 = 200, which gives (960 - 400) / 2 = 280 and (640 - 200) / 2 = 220.
  EXPECT_EQ(alert.frame, (lb::OverlayRect{280, 220, 400, 200})) << "centred on 960 x 640";
  EXPECT_EQ(static_cast<lb::OverlayButton*>(alert.ViewWithTag(AnnouncementManager::kCancelTag))->name, "btnNoticeClose");

  manager()->hideAlert(0);
  manager()->showAlertWithModel(Notice("a2"), false);
  AnnouncementAlertView& plain = *manager()->alertView();
  EXPECT_EQ(plain.ViewWithTag(AnnouncementManager::kConfirmTag), nullptr);
  // Without a link there is no confirm button, and close takes the full 400.
  EXPECT_EQ(plain.ViewWithTag(AnnouncementManager::kCancelTag)->frame, (lb::OverlayRect{0, 140, 400, 60}));
}

TEST_F(NoticeViews, ATooTallTextScrollsInTheRestOfTheContentView) {
  // 400 bytes are 4000 points. The label's left of 20 is kept free on both sides, so the lines are
  // 400 - 40 = 360 wide and 12 lines make 240.
  manager()->showAlertWithModel(Notice("a1", 0, "", std::string(400, 'x')), false);
  lb::OverlayView* content = manager()->alertView()->ViewWithTag(AnnouncementManager::kContentTag);
  lb::OverlayView* scroll = content->ViewWithTag(AnnouncementManager::kScrollTag);
  ASSERT_NE(scroll, nullptr);
  // The text starts 50 down in a content view held to the layout's 200, so 150 are left to show
  // 240 points of text.
  EXPECT_EQ(scroll->frame, (lb::OverlayRect{20, 50, 360, 150}));
  EXPECT_EQ(static_cast<lb::OverlayScroll*>(scroll)->contentSize, (lb::OverlaySize{360, 240}));
  EXPECT_EQ(content->frame.height, 200);
}

TEST_F(NoticeViews, BackgroundPiecesSplitTheWidthAndAMissingPieceCountsAsNothing) {
  for (const char* piece : {"left_mid.png", "mid_mid.png", "right_mid.png"})
    dir_.Write(std::string("AnnouncementResources/WhiteAlertImages/") + piece, "x");
  // Two ends of 50 leave 300 - 100 = 200 for the middle piece.
  CustomizeView all({0, 0, 300, 100}, 1, 0);
  EXPECT_EQ(all.leftBgView->frame, (lb::OverlayRect{0, 0, 50, 100}));
  EXPECT_EQ(all.strechBgView->frame, (lb::OverlayRect{50, 0, 200, 100}));
  EXPECT_EQ(all.rightBgView->frame, (lb::OverlayRect{250, 0, 50, 100}));
  ::unlink((dir_.path() + "/AnnouncementResources/WhiteAlertImages/left_mid.png").c_str());
  CustomizeView noLeft({0, 0, 300, 100}, 1, 0);
  EXPECT_FALSE(noLeft.leftBgView);
  // The middle takes over the missing piece's room: it starts at 0 and is 300 - 50 = 250 wide.
  EXPECT_EQ(noLeft.strechBgView->frame, (lb::OverlayRect{0, 0, 250, 100}));
  CustomizeView noSuffix({0, 0, 300, 100}, 5, 0);
  // Style 5 yields no middle piece, although the white folder still has its file.
  EXPECT_FALSE(noSuffix.strechBgView);
}

TEST_F(NoticeViews, TheBannerTimesItsPassesByTheTextAndKeepsItsLayer) {
  std::shared_ptr<QLGameScrollTextView> banner = AnnouncementManager::getBannerViewWithStyle(0, "");
  ASSERT_TRUE(banner);
  // A height of 0 in the layout is replaced by 30, so the banner cannot vanish.
  EXPECT_EQ(banner->viewHeight(), 30) << "a layout height of 0";
  EXPECT_FLOAT_EQ(banner->animationInternal(), 8.5f);
  banner->setText("");
  EXPECT_FLOAT_EQ(banner->animationInternal(), 8.5f) << "an empty text keeps the pass";
  banner->setText(std::string(40, 'x'));
  EXPECT_FLOAT_EQ(banner->animationInternal(), 10.0f) << "400 points";
  banner->setText("a\r\nb\nc");
  // Line breaks are removed, not turned into spaces, so that the text stays on the one line that
  // scrolls.
  EXPECT_EQ(banner->textLbl()->text, "abc");

  // The centre is what counts: 145 + 480 = 625 and 465 + 15 = 480, which is 15, half the banner's
  // height, in from the right edge of an upright 640 x 960 screen. The other orientation has its
  // centre at 15, 480, by the left edge.
  EXPECT_EQ(QLGameScrollTextView::getCurrentFrameWithViewHeight(30, kOrientationLandscapeRight),
            (lb::OverlayRect{145, 465, 960, 30}));
  EXPECT_EQ(QLGameScrollTextView::getCurrentFrameWithViewHeight(30, kOrientationLandscapeLeft),
            (lb::OverlayRect{-465, 465, 960, 30}));
  banner->show();
  EXPECT_EQ(banner->frame, (lb::OverlayRect{0, 0, 960, 30})) << "along the top of the landscape screen";
  EXPECT_EQ(banner->textLbl()->frame.x, 960) << "the text starts beyond the right edge";
  lb::OverlayStack::Get().Tick(now_);
  // The tick before sets the starting time; this one, a second later, has moved the text to the
  // left.
  lb::OverlayStack::Get().Tick(now_ + 1000);
  EXPECT_LT(banner->textLbl()->frame.x, 960);
  // Kept only to be compared: hiding leaves the banner's window in place, and showing it again
  // must use the same one.
  const lb::OverlayView* layer = banner->window().get();
  banner->hide();
  EXPECT_TRUE(lb::OverlayStack::Get().VisibleRoots().empty());
  banner->show();
  EXPECT_EQ(banner->window().get(), layer);
  EXPECT_EQ(lb::OverlayStack::Get().VisibleRoots().size(), 1u);
  // The background stops it where it starts; the foreground runs it again.
  lb::NoteCenter::Default().Post(lb::kNoteDidEnterBackground);
  // The running pass is removed and the text put back to 960, so nothing moves while in the
  // background.
  EXPECT_EQ(banner->textLbl()->AnimationCount(), 0u);
  EXPECT_EQ(banner->textLbl()->frame.x, 960);
  lb::NoteCenter::Default().Post(lb::kNoteWillEnterForeground);
  // Exactly one pass runs again, from the start and not from where the old one was.
  EXPECT_EQ(banner->textLbl()->AnimationCount(), 1u);
  banner->hide();
}

TEST_F(NoticeViews, BadLayoutsLeaveOutOrHoldWhatDoesNotRead) {
  // The call returns the earlier setting, which the last line of the test puts back.
  const bool was = lb::SetLogMuted(true);
  // Sizes held to the screen, a colour that does not read is clear, a
  // picture name that leaves the style folder is no picture.
  AnnouncementViewConfig held(nlohmann::json{{"view", {{"viewWidth", 5000}, {"viewHeight", -3}, {"viewLeft", "x"},
                                                        {"backgroudColor", "#12zz56"},
                                                        {"backgroundLeftImage", "../../Info.xml"}}}},
                              3);
  // 5000 is cut to the screen's 960 and -3 raised to 0. The left that is no number and the top
  // that is not there both read as 0.
  EXPECT_EQ(held.horizontalViewFrame, (lb::OverlayRect{0, 0, 960, 0}));
  ASSERT_TRUE(held.backgroundColor);
  // The pairs that do read, 12 and 56, are kept, but the alpha byte is 0, so the colour is clear.
  EXPECT_EQ(held.backgroundColor->ToArgb(), 0x00120056u) << "a pair that is not hex reads as 0";
  EXPECT_FALSE(held.backgroundLeftImgPath);
  EXPECT_EQ(AnnouncementViewConfig::getColorWithStr("#1d2b45", 1).ToArgb(), 0xFF1D2B45u);
  // Without the leading "#" nothing is read, and the colour is 0 throughout.
  EXPECT_EQ(AnnouncementViewConfig::getColorWithStr("1d2b45", 1).ToArgb(), 0u);

  // A layout that does not parse: the white one serves.
  Style("CustomImages", "<plist><dict><key>AlertView</key>");
  std::optional<nlohmann::json> layout;
  // A custom file that is there but does not parse keeps style 3 and gives no layout. That differs
  // from a missing file, which gives 0 and the white layout.
  EXPECT_EQ(AnnouncementManager::getConfigData(3, &layout), 3);
  EXPECT_FALSE(layout);
  EXPECT_TRUE(manager()->showAlertWithModel(Notice("a1"), false));
  EXPECT_FALSE(manager()->alertView()) << "no layout: dropped";

  // A picture that does not decode leaves the content view empty.
  Style("CustomImages", Layout());
  PushMessageDataModel picture = Notice("p1");
  // Content type 1 takes the notice's content from picArray instead of its text.
  picture.contentType = 1;
  picture.picArray.push_back(PicDataModel{});
  picture.picArray.back().screenDir = 2;
  picture.picArray.back().picPath = dir_.Write("bad.png", "not a picture");
  manager()->showAlertWithModel(picture, false);
  // The alert still comes up with its title and buttons; only the picture is left out.
  ASSERT_TRUE(manager()->alertView());
  EXPECT_TRUE(manager()->alertView()->ViewWithTag(AnnouncementManager::kContentTag)->subviews().empty());
  manager()->hideAlert(0);
  // Just the path changes, and with a name the host decodes the same notice gets its one picture
  // view.
  picture.picArray.back().picPath = dir_.Write("good.png", "fake");
  manager()->showAlertWithModel(picture, false);
  EXPECT_EQ(manager()->alertView()->ViewWithTag(AnnouncementManager::kContentTag)->subviews().size(), 1u);
  lb::SetLogMuted(was);
}

// A web-page notice: its page is the alert's content page, kept (not
// loaded again) while the alert is rebuilt on showing; the page's
// "closeAlert" presses the alert's close. A store link of its page is
// never loaded: it goes to the desktop, and the failure that follows
// leaves the page shown; the next failure is a failure again.
TEST_F(NoticeViews, AWebPageNoticesPageIsTheAlertsPageAndItsStoreLinkIsHandedOn) {
  // While the guard lives, pages are scripted views, so the test plays the page's part: it ends or
  // fails loads, navigates and sends messages.
  std::unique_ptr<lbtest::ScriptedWebView::Guard> pages = lbtest::ScriptedWebView::Install();
  PushMessageDataModel m = Notice("n_page");
  m.contentType = 2;
  m.contentUrl = "http://127.0.0.1:1/notice.html";
  manager()->showAlertWithModel(m, false);
  // The scripted views are counted, so a page made anew by the rebuild would show up here as a
  // second one.
  ASSERT_EQ(lbtest::ScriptedWebView::Views().size(), 1u) << "one page, kept through the rebuild on showing";
  lbtest::ScriptedWebView* page = lbtest::ScriptedWebView::Last();
  EXPECT_EQ(page->loads, std::vector<std::string>{m.contentUrl});
  page->FinishLoad("Notice");
  auto* alert = AHAlertView::getPopedView();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->contentPage.get(), page);
  // The checked cast gives null if the view under this tag is of another kind.
  auto* content = dynamic_cast<CustomizeView*>(alert->ViewWithTag(6002));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(alert->contentWebView, content->contentWebView);
  EXPECT_FALSE(content->contentWebView->hidden);

  const std::string store = "https://store.lanebeat.example/app/id1234567890";
  // False means the page must not go there itself. The content view has noted the address in
  // currentReq and set its mark to expect a failure.
  EXPECT_FALSE(page->Navigate(store, lb::WebNavigation::kLinkClicked));
  EXPECT_TRUE(content->openAppHanded);
  EXPECT_EQ(content->currentReq, store);
  EXPECT_EQ(page->loads.size(), 1u) << "the store address is not loaded";
  page->FailLoad("redirect refused");
  EXPECT_FALSE(content->openAppHanded) << "the failure after the store link clears the mark";
  EXPECT_FALSE(content->contentWebView->hidden);
  // The mark made this failure an expected one, so no retry overlay appears.
  EXPECT_FALSE(content->loadingView->retrying());
  // A store link set straight on the page: no failure follows it, and the
  // next load, whatever it is, is no store link's.
  EXPECT_FALSE(page->Navigate(store, lb::WebNavigation::kOther));
  EXPECT_TRUE(content->openAppHanded);
  // This address is accepted, and accepting it clears the mark. Otherwise the real failure below
  // would be taken for the store link's and pass unseen.
  ASSERT_TRUE(page->Navigate("http://127.0.0.1:1/gone.html", lb::WebNavigation::kLinkClicked));
  EXPECT_FALSE(content->openAppHanded) << "a new load clears the store mark";
  page->FailLoad("fetch failed: refused");
  EXPECT_TRUE(content->loadingView->retrying()) << "any later failure shows the retry overlay";

  // A message without a name gets this fixed answer whatever it carries.
  EXPECT_EQ(page->PageMessage("", "{\"a\":1}"), std::optional<std::string>("Right back atcha"));
  int closes = 0;
  // The watcher holds a reference to closes and counts each note posted, so it is removed straight
  // after the one message it is there for.
  const int watch = lb::NoteCenter::Default().Add(kNoteAlertCanShowNext, [&](const std::string&) { ++closes; });
  page->PageMessage("closeAlert", "null");
  lb::NoteCenter::Default().Remove(watch);
  EXPECT_EQ(closes, 1) << "the page pressed the alert's close";
  // The same two ticks as in Press, done by hand because here the page pressed the button.
  now_ += 50;
  lb::OverlayStack::Get().Tick(now_);
  now_ += AHAlertView::kDismissMs;
  lb::OverlayStack::Get().Tick(now_);
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  // The alert is kept until the next notice, but its page is over: no
  // bridge, no owner to tell, nothing loading.
  ASSERT_EQ(manager()->alertView()->contentPage.get(), page);
  // With no delegate left, a late message from the page finds nobody: both calls below give no
  // answer, and the alert cannot be closed twice.
  EXPECT_EQ(page->delegate(), nullptr);
  EXPECT_FALSE(page->PageMessage("closeAlert", "null"));
  EXPECT_FALSE(page->PageMessage("", "{}"));
  EXPECT_FALSE(page->IsLoading());
}

TEST(PlistFile, NestedDictionariesArraysAndNumbersReadWhatDoesNotIsLeftOut) {
  const bool was = lb::SetLogMuted(true);
  std::optional<nlohmann::json> v = lb::ParsePlistText(
      "<plist><dict><key>a</key><dict><key>n</key><integer>3</integer><key>r</key><real>0.5</real>"
      "<key>bad</key><integer>x1</integer><key>t</key><true/></dict><key>l</key><array><string>s</string>"
      "</array><key>lost</key></dict></plist>",
      "test");
  ASSERT_TRUE(v);
  // The integer "x1" and the key "lost", which has no value, are left out without spooling their
  // neighbours; the other values keep their types.
  EXPECT_EQ(*v, (nlohmann::json{{"a", {{"n", 3}, {"r", 0.5}, {"t", true}}}, {"l", {"s"}}}));
  // Text that ends before its tags are closed gives no value at all, not the part read so far.
  EXPECT_FALSE(lb::ParsePlistText("<plist><dict>", "test"));
  lb::SetLogMuted(was);
}

// A store link the notice's page reaches by a redirect or a refresh is
// what a direct one is: handed to the desktop, never loaded, and the
// failure that follows gives the page back (never the "Loading..." of a
// load that will not come) and clears the store mark. A page that leads
// there again and again hands it on once in a while.
TEST_F(NoticeViews, AStoreLinkReachedByARedirectOrARefreshGivesThePageBack) {
  const std::string store = "https://store.lanebeat.example/app/id1234567890";
  // A real local server is used and no scripted view, because following a redirect or a refresh is
  // just what is tested.
  lbtest::HttpPeer peer;
  peer.server().Get("/notice.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<title>Notice</title><p>Three new songs</p>", "text/html");
  });
  peer.server().Get("/redirect", [store](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", store);
  });
  peer.server().Get("/refresh", [store](const httplib::Request&, httplib::Response& res) {
    res.set_content("<meta http-equiv='refresh' content=\"0; url=" + store + "\"><title>Moving on</title>",
                    "text/html");
  });
  ASSERT_TRUE(peer.Start());
  // Requests and timers advance only when pumped on this thread. The limit of 20 seconds is real
  // time, as the test's own clock stands still, and done() is asked once more at the end so that a
  // last-moment success counts.
  const auto pump = [](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  // The main timers on the test's clock: the store link's gap is stepped.
  lb::Timers::Main().SetClock([this] { return static_cast<int64_t>(now_); });
  PushMessageDataModel m = Notice("n_store");
  m.contentType = 2;
  m.contentUrl = peer.Url("/notice.html");
  manager()->showAlertWithModel(m, false);
  auto* alert = AHAlertView::getPopedView();
  ASSERT_NE(alert, nullptr);
  auto* content = dynamic_cast<CustomizeView*>(alert->ViewWithTag(6002));
  ASSERT_NE(content, nullptr);
  // A layout means the page has arrived and been laid out, so there is a page to come back to
  // before the links are tried.
  ASSERT_TRUE(pump([&] { return content->pageLoader->page().layout() != nullptr; }));
  ASSERT_TRUE(content->loadingView->hidden);

  for (const char* way : {"/redirect", "/refresh"}) {
    SCOPED_TRACE(way);
    // The log line is how the test sees the hand-over, so the capture must start before the link
    // is opened. It must also be ended before the next one starts, since gtest allows only one at
    // a time.
    testing::internal::CaptureStdout();
    content->pageLoader->web().OpenFromPage(peer.Url(way), lb::WebNavigation::kLinkClicked);
    EXPECT_FALSE(content->loadingView->hidden) << "loading while the link is followed";
    // Both are awaited: the load must be over and the loading view gone.
    const bool back = pump([&] { return !content->pageLoader->web().IsLoading() && content->loadingView->hidden; });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(back) << out;
    EXPECT_FALSE(content->contentWebView->hidden) << "the page is shown again";
    EXPECT_FALSE(content->loadingView->retrying());
    EXPECT_FALSE(content->openAppHanded) << "the failure cleared the store mark";
    EXPECT_EQ(content->currentReq, store);
    // The failed trip leaves the current address at the notice's page, not at the redirect or the
    // store.
    EXPECT_EQ(content->pageLoader->web().CurrentUrl(), peer.Url("/notice.html"));
    EXPECT_NE(out.find("application store link is handed to the desktop"), std::string::npos) << out;
    for (const auto& seen : peer.seen()) EXPECT_EQ(seen.path.find("/app/"), std::string::npos);
    // The next store link is a while away.
    now_ += CustomizeView::kStoreLinkGapMs;
  }
  // Again and again: once a while.
  testing::internal::CaptureStdout();
  // The clock is not moved in this loop, so all five links fall within one gap: the first is
  // handed on and the other four are not.
  for (int i = 0; i < 5; ++i) {
    content->pageLoader->web().OpenFromPage(peer.Url("/redirect"), lb::WebNavigation::kLinkClicked);
    pump([&] { return !content->pageLoader->web().IsLoading(); });
  }
  const std::string loop = testing::internal::GetCapturedStdout();
  lb::Timers::Main().SetClock(nullptr);
  size_t handed = 0;
  // Counts the log lines by searching on from just after the last find.
  for (size_t at = loop.find("is handed to the desktop"); at != std::string::npos;
       at = loop.find("is handed to the desktop", at + 1))
    ++handed;
  EXPECT_EQ(handed, 1u) << loop;
  // The links that were not handed on gave the page back too, with no loading view left standing.
  EXPECT_TRUE(content->loadingView->hidden);
  EXPECT_FALSE(content->contentWebView->hidden);
}

}  // namespace

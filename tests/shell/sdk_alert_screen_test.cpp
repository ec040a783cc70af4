// The SDK's own alerts drawn by the overlay host over an empty screen, as
// a player sees them: the text alert (closed by a touch on its cancel
// button), a notice alert of the white style and the loading overlay in
// its failed state, the pause advertisement with its page dots, the
// scrolling banner over the game's top bar and a guest's share sheet. Each
// is saved under build/screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/stage_id.h"
#include "platform/glview.h"
#include "platform/note_center.h"
#include "platform/overlay_view.h"
#include "platform/timers.h"
#include "platform/touch_phase.h"
#include "sdk/game/advertisement_alert_view.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/aw_action_sheet.h"
#include "sdk/game/scroll_text_view.h"
#include "shell/sdk_overlay.h"
#include "shell/shell.h"
#include "support/longest_texts.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/bundle_screen.h"

namespace {

class SdkAlertScreens : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    lb::OverlayStack::Get().Clear();
    shell::ResetSdkOverlay();
    shell::InstallSdkOverlay();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lb::OverlayStack::Get().Clear();
      shell::ResetSdkOverlay();
      lb::SetOverlayHost(nullptr);
    }
    BundleScreen::TearDown();
  }
  // The overlay brought up to date after `ms`, then a frame drawn.
  void After(uint32_t ms) {
    now_ += ms;
    shell::UpdateSdkOverlay(now_);
    Frame();
    shell::UpdateSdkOverlay(now_);
    Frame();
  }
  static lb::OverlayRect OnScreen(const lb::OverlayView& v) {
    lb::OverlayRect r = v.frame;
    for (const lb::OverlayView* p = v.superview(); p != nullptr; p = p->superview()) {
      r.x += p->frame.x;
      r.y += p->frame.y;
    }
    return r;
  }
  int Bright(const lb::OverlayRect& r) {
    return BrightPixels(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.MaxX()),
                        static_cast<int>(r.MaxY()));
  }
  // Pixels of a colour (within a few steps) inside a rectangle.
  int Coloured(const lb::OverlayRect& r, uint32_t rgb) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.MaxY()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.MaxX()); ++x) n += lbtest::Near(PixelAt(x, y), rgb, 24) ? 1 : 0;
    return n;
  }
  // A white-style notice alert with Cancel and Confirm, shown and fully
  // presented.
  std::shared_ptr<AnnouncementAlertView> ShowNotice(const char* id, const char* title, const char* content) {
    PushMessageDataModel model;
    model.msgID = id;
    model.msgTitle = title;
    model.msgContent = content;
    std::shared_ptr<AnnouncementAlertView> alert = AnnouncementManager::getAlertViewWithStyle(
        0, AnnouncementManager::CancelTitle(), nullptr, AnnouncementManager::ConfirmTitle(), [] {}, model);
    if (!alert) return nullptr;
    alert->show();
    After(0);
    After(AHAlertView::kPresentMs + 50);
    return alert;
  }
  lbtest::ScopedLogMute mute_;
  uint32_t now_ = 1000;
};

TEST_F(SdkAlertScreens, TheTextAlertShowsItsTextsAndButtonsAndATouchOnCancelClosesIt) {
  int cancels = 0, posted = 0;
  const int note = lb::NoteCenter::Default().Add(kNoteAlertDismissed, [&](const std::string&) { ++posted; });
  std::shared_ptr<GameAlertView> alert = GameAlertView::initWithTxt(
      "This is a message from the game; confirm it to go on.", "Tip", GameAlertView::CancelTitle(), [&] { ++cancels; },
      GameAlertView::ConfirmTitle(), nullptr);
  alert->show();
  After(0);
  After(AHAlertView::kPresentMs + 50);
  SaveScreen("sdk_alert_text");
  EXPECT_GT(Bright(OnScreen(*alert->topView)), 40) << "the title";
  EXPECT_GT(Bright(OnScreen(*alert->contentView)), 150) << "the message";
  EXPECT_GT(Bright(OnScreen(*alert->cancelButton)), 20) << "cancel";
  EXPECT_GT(Bright(OnScreen(*alert->otherButtons[0])), 20) << "confirm";
  EXPECT_LT(alert->cancelButton->frame.x, alert->otherButtons[0]->frame.x);
  // The corners are dimmed more than the middle.
  EXPECT_LT((PixelAt(2, 2) >> 24) & 0xFF, 0x20u);

  const lb::OverlayRect cancel = OnScreen(*alert->cancelButton);
  const int cx = static_cast<int>(cancel.x + cancel.width / 2), cy = static_cast<int>(cancel.y + cancel.height / 2);
  Touch(cx, cy, lb::kPhaseBegan);
  Touch(cx, cy, lb::kPhaseEnded);
  After(0);
  EXPECT_EQ(cancels, 1);
  After(300);
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  EXPECT_EQ(posted, 1);
  lb::NoteCenter::Default().Remove(note);
}

TEST_F(SdkAlertScreens, ANoticeAlertOfTheWhiteStyle) {
  std::shared_ptr<AnnouncementAlertView> alert =
      ShowNotice("n1", "Version update",
                 "A new version is out: three new songs, a daily challenge and several fixes. Thank you for playing!");
  ASSERT_TRUE(alert);
  SaveScreen("sdk_alert_notice");
  lb::OverlayView* content = alert->ViewWithTag(AnnouncementManager::kContentTag);
  ASSERT_NE(content, nullptr);
  EXPECT_GT(Bright(OnScreen(*content)), 300) << "the notice's title and text";
  for (int tag : {AnnouncementManager::kCancelTag, AnnouncementManager::kConfirmTag}) {
    lb::OverlayView* button = alert->ViewWithTag(tag);
    ASSERT_NE(button, nullptr) << tag;
    EXPECT_GT(Bright(OnScreen(*button)), 20) << tag;
  }
  // The buttons' strip ends at the panel's edge: the separator stands
  // between the two buttons, never down the panel's right edge (where it
  // squared the rounded corner and drew past the panel).
  const lb::OverlayRect panel = OnScreen(*alert);
  const lb::OverlayRect cancel = OnScreen(*alert->ViewWithTag(AnnouncementManager::kCancelTag));
  const lb::OverlayRect strip = OnScreen(*alert->ViewWithTag(AnnouncementManager::kBottomTag));
  EXPECT_LE(strip.MaxX(), panel.MaxX());
  EXPECT_LE(strip.MaxY(), panel.MaxY());
  const auto separatorDown = [&](double x) {
    return Coloured({x, cancel.y + 2, 1, cancel.height - 4}, CustomizeButton::kSeparatorColor & 0xFFFFFF);
  };
  EXPECT_GT(separatorDown(cancel.MaxX() - 1), cancel.height / 2) << "between the buttons";
  EXPECT_LT(separatorDown(panel.MaxX() - 1), 3) << "down the panel's right edge";
}

// A notice's title and text come from the server: the longest of them
// (with an emoji, right-to-left letters and a combining accent) wrap inside
// the alert, over nothing else.
TEST_F(SdkAlertScreens, TheLongestNoticeTitleAndTextStayInsideTheAlert) {
  for (const std::string& title : lbtest::LongestNames(96)) {
    SCOPED_TRACE(title);
    const std::string text = lbtest::FilledTo(title + " ", 400);
    outsideTexts_ = lbtest::AsShown({title, text});
    std::shared_ptr<AnnouncementAlertView> alert = ShowNotice("n9", title.c_str(), text.c_str());
    ASSERT_TRUE(alert);
    SaveScreen("long_names_notice");
    alert->dismissWithStyle(AHAlertView::kDismissNow);
    After(300);
  }
}

// The title strip is three pictures (two ends and a stretched middle):
// along a row through the strip the colour runs on evenly where they meet,
// with no seam of another shade.
TEST_F(SdkAlertScreens, TheNoticeTitleStripHasNoSeamWhereItsPiecesMeet) {
  std::shared_ptr<AnnouncementAlertView> alert = ShowNotice("n2", "Notice", "A notice.");
  ASSERT_TRUE(alert);
  const lb::OverlayRect panel = OnScreen(*alert);
  // From just right of the icon (16 to 48) past the left join (50); the
  // right join (50 from the edge) short of the rounded corner.
  const int left = static_cast<int>(panel.x) + 49, right = static_cast<int>(panel.MaxX()) - 20;
  for (int y : {static_cast<int>(panel.y) + 12, static_cast<int>(panel.y) + 40}) {
    // The title's words stand in the middle: read the ends and the band
    // just inside them, where the pieces meet (50 from each edge).
    for (int x = left; x < right; ++x) {
      if (x > panel.x + 80 && x < panel.MaxX() - 80) continue;
      EXPECT_TRUE(lbtest::Near(PixelAt(x, y), PixelAt(x + 1, y) >> 8, 6))
          << "a step in the strip's colour at x " << x << ", y " << y;
    }
  }
  // The underline along the strip's foot runs on at the same rows across
  // the joins: each row of the end pieces reads as the middle's row.
  const lb::OverlayRect strip = OnScreen(*alert->ViewWithTag(AnnouncementManager::kTitleTag));
  for (int y = static_cast<int>(strip.MaxY()) - 8; y < static_cast<int>(strip.MaxY()); ++y)
    for (int end : {static_cast<int>(panel.x) + 30, static_cast<int>(panel.MaxX()) - 30})
      EXPECT_TRUE(lbtest::Near(PixelAt(end, y), PixelAt(static_cast<int>(panel.x + panel.width / 2), y) >> 8, 6))
          << "the underline steps at x " << end << ", y " << y;
}

// The banner on the main page: it waits, hidden, while a notice alert is
// up (it once ran over the alert's title), then runs in the slot the page
// leaves free beside its news bar, clear of the top bar, the tiles and the
// rank tabs; each picture is clean under the drawn-text check. Forced up
// over the alert, as it once was, the check names the covered title.
TEST_F(SdkAlertScreens, TheBannerWaitsForTheAlertAndRunsWhereNothingLiesUnderIt) {
  // Windows load front to back.
  MYUI::Control* bar = LoadWindow("Tap/TopBar.uilayout");
  bar->name = "TopBar";
  MYUI::Control* page = LoadWindow("Tap/MainPage.uilayout");
  page->name = "MainPage";
  Frame();
  std::vector<uint32_t> before;
  for (int y = 0; y < 640; y += 4)
    for (int x = 0; x < 960; x += 4) before.push_back(PixelAt(x, y));

  std::shared_ptr<QLGameScrollTextView> banner =
      AnnouncementManager::getBannerViewWithStyle(0, "Maintenance tonight from 02:00 to 04:00: thank you for playing!");
  ASSERT_TRUE(banner);
  banner->show();
  std::shared_ptr<AnnouncementAlertView> alert = ShowNotice("n1", "Version update", "Three new songs are out.");
  ASSERT_TRUE(alert);
  const auto bannerWindow = [this]() -> MYUI::Control* {
    for (MYUI::Control* c : manager_->Children)
      if (c->name == "SdkBanner") return c;
    return nullptr;
  };
  ASSERT_NE(bannerWindow(), nullptr);
  EXPECT_FALSE(bannerWindow()->Visible) << "the banner waits while the alert is up";
  SaveScreen("notice_with_banner");

  // The band laid over the alert's title, as it was drawn before.
  const lb::OverlayRect title = OnScreen(*alert->ViewWithTag(AnnouncementManager::kTitleTag));
  const lb::OverlayRect slot = banner->frame;
  banner->frame = {title.x, title.y, title.width, 30};
  After(0);
  bannerWindow()->Visible = true;
  const std::vector<std::string> faults = DrawnTextFaults();
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults[0].find("lies under the picture SdkBanner/"), std::string::npos) << faults[0];
  EXPECT_EQ(faults[0].rfind("SdkAlert/", 0), 0u) << faults[0];
  banner->frame = slot;

  alert->dismissWithStyle(AHAlertView::kDismissNow);
  After(300);
  After(3000);  // the text well on its way across
  ASSERT_TRUE(bannerWindow()->Visible) << "back once the alert is gone";
  SaveScreen("sdk_banner");
  const lb::OverlayRect band = OnScreen(*banner);
  MYUI::Control* news = page->FindControlByName("PanelScroll");
  ASSERT_NE(news, nullptr);
  const MYUI::Point newsAt = news->GetScreenPosition();
  EXPECT_GE(band.y, bar->CurrentSize.height) << "under the top bar";
  EXPECT_GE(band.x, newsAt.x + news->CurrentSize.width) << "beside the news bar";
  EXPECT_LE(band.MaxX(), 960);
  for (const char* name : {"BtnMore", "BtnPvp", "PanelRank"}) {
    MYUI::Control* c = page->FindControlByName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_LE(band.MaxY(), c->GetScreenPosition().y) << "over " << name;
  }
  // Outside the band the screen is as it was without the banner; the band
  // stands out from the screen under it and carries the white text.
  std::vector<uint32_t> after;
  size_t changed = 0, i = 0;
  for (int y = 0; y < 640; y += 4)
    for (int x = 0; x < 960; x += 4, ++i) {
      const uint32_t p = PixelAt(x, y);
      after.push_back(p);
      const bool inBand = x >= band.x && x < band.MaxX() && y >= band.y && y < band.MaxY();
      if (!inBand && p != before[i]) ++changed;
    }
  EXPECT_EQ(changed, 0u) << "pixels outside the band";
  const uint32_t shown = PixelAt(static_cast<int>(band.MaxX()) - 4, static_cast<int>(band.y + 2));
  const uint32_t under = before[static_cast<size_t>((static_cast<int>(band.y + 2) / 4) * 240 + (static_cast<int>(band.MaxX()) - 4) / 4)];
  int difference = 0;
  for (int k = 8; k <= 24; k += 8) difference += std::abs(int((shown >> k) & 0xFF) - int((under >> k) & 0xFF));
  EXPECT_GT(difference, 90) << "the band barely differs from the screen under it";
  EXPECT_GT(Bright(band), 40) << "the white text";
  AnnouncementManager::sharedInstance()->ResetForTesting();
  banner->hide();
}

// A guest's page offers one way to share: its one cell stands in the
// middle of the sheet, not at its left end.
TEST_F(SdkAlertScreens, AShareSheetWithOneCellCentresIt) {
  struct One : AWActionSheetDelegate {
    int numberOfItemsInActionSheet() override { return 1; }
    lb::OverlaySize cellSize() override { return {AWActionSheetCell::kSize, AWActionSheetCell::kSize}; }
    std::shared_ptr<AWActionSheetCell> cellForActionAtIndex(int index) override {
      auto c = std::make_shared<AWActionSheetCell>();
      c->setIndex(index);
      c->titleLabel->text = "Open in browser";
      c->iconView->backgroundColor = 0xFF2F7DD1;
      return c;
    }
  } one;
  auto sheet = std::make_shared<AWActionSheet>(&one, 1);
  sheet->showInView();
  After(0);
  After(AWActionSheet::kSlideMs + AWActionSheet::kDarkenMs + 50);
  SaveScreen("share_sheet_one");
  ASSERT_EQ(sheet->items.size(), 1u);
  const lb::OverlayRect cell = OnScreen(*sheet->items[0]);
  EXPECT_NEAR(cell.x + cell.width / 2, 480, 1) << "the cell's middle";
  const lb::OverlayRect icon = OnScreen(*sheet->items[0]->iconView);
  EXPECT_GT(Coloured(icon, 0x2F7DD1), 1000) << "the cell's icon is drawn there";
  EXPECT_EQ(Coloured({0, icon.y, 200, icon.height}, 0x2F7DD1), 0) << "nothing at the sheet's left end";
  // A title of three words wraps under the icon, whole, inside the cell.
  const lb::OverlayLabel& title = *sheet->items[0]->titleLabel;
  const lb::OverlaySize words = lb::MeasureOverlayText(title.text, title.fontSize, title.frame.width, true);
  EXPECT_LE(words.height, title.frame.height) << "the title is cut";
  EXPECT_GT(words.height, title.fontSize * 1.5) << "on two lines";
  EXPECT_LE(title.frame.MaxY(), sheet->items[0]->frame.height);
  EXPECT_LE(OnScreen(title).MaxY(), OnScreen(*sheet->scrollView).MaxY()) << "the grid cuts the title";
  sheet->dismiss();
  After(AWActionSheet::kSlideMs + 50);
}

// Three pictures whose foot is a dark caption band with yellow words, as an
// advertisement's art carries it: the page dots stand under the picture,
// none on the band.
TEST_F(SdkAlertScreens, ThePauseAdvertisementsDotsStandUnderItsPicture) {
  lbtest::TempDir dir;
  lb::FrameImage art;
  art.width = 280;
  art.height = 140;
  art.rgba.resize(static_cast<size_t>(art.width) * art.height * 4);
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) {
      uint8_t* p = &art.rgba[(static_cast<size_t>(y) * art.width + x) * 4];
      const bool band = y >= art.height - 30, word = band && y >= 118 && y < 130 && (x / 8) % 3 != 2 && x > 60 && x < 220;
      const uint32_t c = word ? 0xF0D040 : band ? 0x101820 : 0x6A4C93;
      p[0] = c >> 16, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF, p[3] = 0xFF;
    }
  std::vector<AdvertisementInfo> ads(3);
  for (size_t i = 0; i < ads.size(); ++i) {
    ads[i].adID = std::to_string(i + 1);
    ads[i].adPicUrl = dir.path() + "/ad" + std::to_string(i) + ".png";
    ASSERT_TRUE(lb::WritePng(*ads[i].adPicUrl, art));
  }
  auto ad = std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300}, ads, 1);
  ad->show();
  After(0);
  After(AHAlertView::kPresentMs + 50);
  SaveScreen("pause_ad");
  const lb::OverlayRect picture = OnScreen(*ad->contentView);
  const lb::OverlayRect band{picture.x, picture.MaxY() - 30, picture.width, 30};
  const lb::OverlayRect gap{picture.x, picture.MaxY(), picture.width, 8};
  EXPECT_GT(Coloured(band, 0x101820), 2000) << "the picture is drawn";
  EXPECT_GE(Coloured(gap, 0x2F7DD1), 20) << "the shown page's dot under the picture";
  EXPECT_GE(Coloured(gap, 0xC2C8D0), 40) << "the other two dots";
  EXPECT_EQ(Coloured(band, 0x2F7DD1) + Coloured(band, 0xC2C8D0), 0) << "a dot on the caption";
}

// The failed loading overlay in its alert reads in one language, the
// locale's: its title, the retry line and the button.
TEST_F(SdkAlertScreens, TheLoadingOverlayInItsFailedState) {
  const struct {
    lb::CaptionLanguage language;
    const char* shot;
    std::vector<std::string> texts;  // the title, the retry line, the button
  } cases[] = {
      {lb::CaptionLanguage::kEnglish, "sdk_alert_loading_failed", {"Notice", "Not loaded. Tap to retry.", "Close"}},
      {lb::CaptionLanguage::kChinese, "sdk_alert_loading_failed_zh", {"公告", "加载失败，点击重试", "关闭"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    lbtest::ScopedCaptionLanguage language(c.language);
    lb::OverlayStack::Get().Clear();
    shell::ResetSdkOverlay();
    shell::InstallSdkOverlay();
    std::shared_ptr<AHAlertView> alert = AHAlertView::initWithTitle(lb::CaptionText(lb::Caption::kNotice), "");
    const lb::OverlayRect area = alert->contentView->frame;
    auto overlay = std::make_shared<CustomizeLoadingView>(lb::OverlayRect{0, 0, area.width, area.height}, 0);
    overlay->showRefresh();
    alert->contentView->AddSubview(overlay);
    alert->setCancelButtonTitle(lb::CaptionText(lb::Caption::kClose), nullptr);
    alert->cancelButton->picture = AnnouncementManager::getPathByStyle(0, "alert_button_cancel.png").value_or("");
    alert->cancelButton->titleSize = 15;
    alert->layoutButtonsWithinRect({alert->frame.width / 4, alert->bottomView->frame.y + 5, alert->frame.width / 2, 30});
    alert->show();
    After(0);
    After(AHAlertView::kPresentMs + 50);
    SaveScreen(c.shot);
    // Every text the alert draws, labels and button titles.
    std::vector<std::string> drawn;
    std::function<void(const lb::OverlayView&)> walk = [&](const lb::OverlayView& v) {
      if (v.hidden) return;
      if (const auto* label = dynamic_cast<const lb::OverlayLabel*>(&v); label && !label->text.empty())
        drawn.push_back(label->text);
      if (const auto* button = dynamic_cast<const lb::OverlayButton*>(&v); button && !button->title.empty())
        drawn.push_back(button->title);
      for (const auto& child : v.subviews()) walk(*child);
    };
    walk(*alert);
    std::vector<std::string> want = c.texts;
    std::sort(drawn.begin(), drawn.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(drawn, want) << "these three and no other text";
    EXPECT_GT(Coloured(OnScreen(*overlay->label()), 0x328FFF), 30) << "the blue retry text";
    EXPECT_GT(Bright(OnScreen(*overlay->refreshView())) + Coloured(OnScreen(*overlay->refreshView()), 0x9AA4B1), 10)
        << "the refresh picture";
    const lb::OverlayRect panel = OnScreen(*alert), line = OnScreen(*overlay->label());
    EXPECT_GE(OnScreen(*overlay->refreshView()).x, panel.x);
    EXPECT_LE(line.MaxX(), panel.MaxX()) << "the retry line inside the panel";
    alert->dismissWithStyle(AHAlertView::kDismissNow);
  }
}

// The main page's notices stay with it: leaving it lets the waiting ones go
// and closes the open one, so none stands over a later screen; a list
// still on its way when the page is left goes too. Leaving another screen
// keeps them.
TEST_F(SdkAlertScreens, NoticesCloseWithTheMainPageAndNeverComeUpOverAnotherScreen) {
  namespace Stage = GamePlay::StageId;
  shell::InstallNoticeScope();
  AnnouncementManager* notices = AnnouncementManager::sharedInstance();
  notices->ResetForTesting();
  const auto notice = [](const char* id) {
    PushMessageDataModel m;
    m.msgID = id;
    m.msgTitle = "Notice";
    m.msgContent = "Text";
    m.setNoticeType(0);  // an alert, not a banner text
    m.showStyle = 1;     // the white alert
    return m;
  };
  const auto changeTo = [](int stage) { EventManager::GetInstance()->SendEvent(GameEvent::kStageChanging, stage); };
  changeTo(Stage::kLogin);
  notices->showAlertWithModelList({notice("n1"), notice("n2")});
  After(AHAlertView::kPresentMs + 50);
  ASSERT_TRUE(notices->alertView());
  ASSERT_EQ(notices->popItemList().size(), 1u);
  changeTo(Stage::kMainPage);
  EXPECT_EQ(notices->popItemList().size(), 1u) << "leaving the login keeps them";
  EXPECT_TRUE(AHAlertView::alreadyPopover());
  // The player taps Play while the first is still opening.
  notices->ResetForTesting();
  notices->showAlertWithModelList({notice("n3"), notice("n4")});
  After(AHAlertView::kPresentMs / 3);
  changeTo(Stage::kSelectMode);
  EXPECT_TRUE(notices->popItemList().empty());
  After(300);
  EXPECT_FALSE(AHAlertView::alreadyPopover()) << "the opening notice closes with the main page";
  After(AHAlertView::kPresentMs + 300);
  EXPECT_FALSE(AHAlertView::alreadyPopover()) << "and none comes up after it";

  // A list asked for on the main page that reaches the screen only after
  // the page was left.
  changeTo(Stage::kMainPage);
  lb::Timers::Main().After(0, [&] { notices->showAlertWithModelList({notice("n5")}); });
  changeTo(Stage::kSelectMode);
  lb::Timers::Main().Run();
  After(AHAlertView::kPresentMs + 300);
  EXPECT_FALSE(AHAlertView::alreadyPopover());
  notices->ResetForTesting();
}

}  // namespace

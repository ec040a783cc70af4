// The main page screen through its real layout, art and touches: the
// activity drop-down, the notice ticker, the buttons and the invitation.
#include <gtest/gtest.h>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/setting.h"
#include "screens/top_bar/top_bar_stage.h"
#include "shop/noble_ui_manager.h"
#include "shop/rewards/noble_tips.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GameConfig;
namespace StageId = GamePlay::StageId;

// Drives the window without its stage: Enter does the stage's part, and touches go through the
// real layout. Requests, alerts, sounds and calls to other features are recorded and compared.
class MainPageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The 500 seconds past midnight make sure that the day is the whole number of days: 1728500 /
    // 86400 gives 20.
    game->elapsedSeconds = 86400 * 20 + 500;  // day 20
    // Fixed here so that the versus tests can sit right at the border, with level 9 below it and
    // level 10 on it.
    GameConfig::GetInstance()->info.PvpEnterLevel = 10;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GameConfig::GetInstance()->LoadAll();
      // The map progress is a singleton like the config, so stars and level set by the map marker
      // test are taken back for the next one.
      GamePlay::MapProgress::GetInstance()->SetStarCount(0);
      GamePlay::MapProgress::GetInstance()->SetLevel(0);
    }
    lbtest::ScreenTest::TearDown();
  }
  // What the main page stage's entry does with its window.
  MainPageUIImpl* Enter() {
    // Puts the created window into window_, which starts as null and is read on the next line.
    // Refresh then takes in what the features report, so a test sets its links before calling
    // Enter or calls Refresh again. The closing frame lays the page out, which Press needs to hit
    // a control.
    ScreenKit::EnterScreen(window_, &MainPage::Create);
    auto* page = static_cast<MainPageUIImpl*>(window_);
    page->Refresh();
    Frames(1);
    return page;
  }
  // One notice of each kind: the first has an action with its argument and no player, so the
  // speaker stands beside it; the second has a player and no action, so a head does.
  static std::vector<MainPageNotice> TwoNotices() {
    return {{1, "http://127.0.0.1:1/page.html", "", "The weekly race starts tonight"},
            {0, "", "friend-1", "Kai reached floor 30"}};
  }
  // Empty as long as no day has been stored, which differs from every day number.
  std::string ClickDay() { return GameConfig::GetInstance()->GetPlayerPublicConfig("ClickActivityIcon"); }
  // The tiles of the page's right side that are shown.
  static std::vector<MYUI::Control*> Tiles(MainPageUIImpl* page) {
    std::vector<MYUI::Control*> out;
    for (MYUI::Control* tile : std::initializer_list<MYUI::Control*>{
             page->BtnMore, page->BtnPvp, page->BtnFloor, page->BtnMap, page->ButtonGuild, page->ButtonRole,
             page->ButtonNoble, page->ButtonActivity, page->BtnDailyActivity, page->BtnSetting})
      if (tile && tile->Visible) out.push_back(tile);
    return out;
  }
  // The events list lies at its button: right above it, or beside it
  // with their feet level when its rows do not fit above, and never over
  // the button itself.
  ::testing::AssertionResult AtItsButton(MainPageUIImpl* page) {
    // Screen positions are used because the two controls need not share a parent, and positions
    // within different parents cannot be compared.
    const MYUI::Point list = page->PanelActivity->GetScreenPosition();
    const MYUI::Point b = page->ButtonActivity->GetScreenPosition();
    const MYUI::Size ls = page->PanelActivity->CurrentSize, bs = page->ButtonActivity->CurrentSize;
    const int32_t gap = MainPageUIImpl::kActivityGap;
    // The gap has to match exactly. A list 200 high at y 100 is above a button at y 300 + gap,
    // provided that the two also share some columns.
    const bool above = list.y + ls.height + gap == b.y && list.x < b.x + bs.width && b.x < list.x + ls.width;
    // Feet level means equal lower edges; the gap then lies on the left or on the right side.
    const bool beside = list.y + ls.height == b.y + bs.height && (list.x + ls.width + gap == b.x || b.x + bs.width + gap == list.x);
    // Tested before the placement, so a covered button is reported as such and not as a wrong
    // distance.
    if (Overlap(page->PanelActivity, page->ButtonActivity))
      return ::testing::AssertionFailure() << "the list covers its button";
    if (!above && !beside)
      return ::testing::AssertionFailure() << "the list at " << list.x << "," << list.y << " (" << ls.width << "x"
                                           << ls.height << ") is not at its button at " << b.x << "," << b.y;
    return ::testing::AssertionSuccess();
  }
  // Edges that touch do not overlap: a control ending at x 100 and one beginning at x 100 fail the
  // strict comparison. The relation is the same whichever control comes first.
  static bool Overlap(MYUI::Control* a, MYUI::Control* b) {
    const MYUI::Point p = a->GetScreenPosition(), q = b->GetScreenPosition();
    return p.x < q.x + b->CurrentSize.width && q.x < p.x + a->CurrentSize.width && p.y < q.y + b->CurrentSize.height &&
           q.y < p.y + a->CurrentSize.height;
  }

  MYUI::Window* window_ = nullptr;
};

// [SECTION] Activity drop-down

TEST_F(MainPageTest, ActivityButtonsStackInRowsOf84InsideThePanelAndTheHolderIsCentred) {
  MainPageUIImpl* page = Enter();
  const int32_t buttonHeight = page->BtnMatch->CurrentSize.height;
  // The holder is as tall as its rows but at least 190: four rows take 4 x 84 = 336, while two
  // take 168 and are raised to 190. For several buttons ys holds the tops of the rows; for the
  // single one it is already the button's own position.
  const struct {
    const char* name;
    bool wheel, survive, match, fete;
    std::vector<int32_t> ys;  // of the visible ones, in layout order
    int32_t holderHeight;
  } cases[] = {
      {"race only", false, false, true, false, {(84 - buttonHeight) / 2}, 190},
      {"all four", true, true, true, true, {0, 84, 168, 252}, 336},
      {"wheel and page", true, false, false, true, {0, 84}, 190},
  };
  for (const auto& c : cases) {
    // The same page serves all cases, so each case sets all four buttons and inherits none from
    // the one before.
    page->SetWheelFortuneIcon(c.wheel, false);
    page->SetSurviveVisible(c.survive);
    page->SetMatchVisible(c.match);
    page->SetFeteIcon(c.fete);
    std::vector<int32_t> ys;
    for (MYUI::Control* b : {static_cast<MYUI::Control*>(page->BtnWheelFortune), static_cast<MYUI::Control*>(page->ButtonSurvive),
                             static_cast<MYUI::Control*>(page->BtnMatch), static_cast<MYUI::Control*>(page->BtnFete)})
      if (b->Visible) ys.push_back(b->Position.y);
    std::vector<int32_t> expected = c.ys;
    // A button sits in the middle of its row. For a height of 60 that adds (84 - 60) / 2 = 12, so
    // rows at 0 and 84 put the buttons at 12 and 96.
    if (expected.size() > 1)
      for (int32_t& y : expected) y += (84 - buttonHeight) / 2;
    EXPECT_EQ(ys, expected) << c.name;
    EXPECT_EQ(page->PanelButtons->CurrentSize.height, c.holderHeight) << c.name;
    // The list is as tall as its rows.
    const int32_t panelHeight = page->PanelActivity->CurrentSize.height;
    EXPECT_EQ(panelHeight, c.holderHeight + 2 * MainPageUIImpl::kActivityInset) << c.name;
    // With the panel taller by twice the inset, this comes to the inset itself above and below the
    // holder.
    EXPECT_EQ(page->PanelButtons->Position.y, (panelHeight - c.holderHeight) / 2) << c.name;
    EXPECT_GE(page->PanelButtons->Position.y, 0) << c.name << ": inside the panel";
    EXPECT_LE(page->PanelButtons->Position.y + c.holderHeight, panelHeight) << c.name;
    // Counts the visible buttons. The touch on the activity button depends on whether there are
    // any.
    EXPECT_EQ(page->ActivityCount(), static_cast<int32_t>(c.ys.size())) << c.name;
  }
}

TEST_F(MainPageTest, TheActivityButtonTogglesThePanelAndStoresTheDayOnlyWithButtons) {
  MainPageUIImpl* page = Enter();
  // With no activity to list the press still makes its sound, but it opens nothing and leaves the
  // stored day alone. Storing it would hide the marker of an activity that begins later that day.
  ASSERT_TRUE(Press("ButtonActivity"));
  EXPECT_FALSE(page->PanelActivity->Visible);
  EXPECT_EQ(ClickDay(), "") << "no activity button: nothing stored";
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  page->SetMatchVisible(true);
  Frames(1);  // the new layout
  ASSERT_TRUE(Press("ButtonActivity"));
  EXPECT_TRUE(page->PanelActivity->Visible);
  // The day is kept as text and comes from the elapsed seconds set in SetUp.
  EXPECT_EQ(ClickDay(), "20");
  EXPECT_TRUE(AtItsButton(page));
  SaveScreen("main_page_events_open");
  ASSERT_TRUE(Press("ButtonActivity"));
  EXPECT_FALSE(page->PanelActivity->Visible);
}

TEST_F(MainPageTest, TheRedMarkerFollowsReadyWheelNewPageOrTheClickDay) {
  MainPageUIImpl* page = Enter();
  // A ready wheel or a new page lights the marker whatever day is stored. The race and survival
  // light it unless the stored day is today, 20. A wheel that is not ready or a page already seen
  // does not light it by itself.
  const struct {
    const char* name;
    bool wheel, ready, match, survive, fete, feteNew;
    const char* clickDay;
    bool red;
  } cases[] = {
      {"ready wheel", true, true, false, false, false, false, "20", true},
      {"wheel open, not ready", true, false, false, false, false, false, "", false},
      {"not ready, race, not clicked today", true, false, true, false, false, false, "19", true},
      {"not ready, race, clicked today", true, false, true, false, false, false, "20", false},
      {"survival, never clicked", false, false, false, true, false, false, "", true},
      {"new page", false, false, false, false, true, true, "20", true},
      {"page seen", false, false, false, false, true, false, "", false},
  };
  for (const auto& c : cases) {
    // The stored day goes in before the setters. There is no Refresh in this loop, so the setters
    // alone have to bring the marker up to date.
    GameConfig::GetInstance()->SetPlayerPublicConfig("ClickActivityIcon", c.clickDay);
    page->SetMatchVisible(c.match);
    page->SetSurviveVisible(c.survive);
    page->SetFeteIcon(c.fete);
    page->SetFeteNew(c.feteNew);
    page->SetWheelFortuneIcon(c.wheel, c.ready);
    // This is the wheel's own dot. It needs both the open wheel and the finished wait, and the
    // stored day has no part in it.
    EXPECT_EQ(page->Button1->Visible, c.wheel && c.ready) << c.name;
    EXPECT_EQ(page->ButtonActivityRed->Visible, c.red) << c.name;
  }
}

// [SECTION] Notice ticker

TEST_F(MainPageTest, TwoNoticesHoldFiveSecondsThenScrollOneLineIn30Frames) {
  MainPageUIImpl* page = Enter();
  page->SetScrollNotices(TwoNotices());
  // Both positions are read from the layout at rest, so the test follows the art and does not fix
  // the line height.
  const int32_t base = page->LabelScroll0->Position.y;
  const int32_t spacing = page->LabelScroll1->Position.y - base;
  ASSERT_GT(spacing, 0);
  EXPECT_EQ(page->LabelScroll0->Text, L"The weekly race starts tonight");
  EXPECT_FALSE(page->LabelScroll1->Visible);
  EXPECT_TRUE(page->PictureSpeaker->Visible) << "no player: the speaker";

  // 4990 + 9 = 4999 ms, one short of the hold. The first frame of the loop below takes the sum
  // past 5000 and starts the scroll at step 0, with the first line still at its base.
  page->TickNotices(4990);
  page->TickNotices(9);
  EXPECT_EQ(page->LabelScroll0->Position.y, base) << "still at 4,999 ms";
  EXPECT_FALSE(page->LabelScroll1->Visible);
  // Frames of the scroll: y0 = base - (step / 30) x spacing, truncated. A
  // frame shorter than the hold's rest keeps the scroll going.
  const int32_t frames[] = {16, 16, 16, 1, 16};
  for (int step = 0; step < 5; ++step) {
    page->TickNotices(frames[step]);
    // Repeats the float arithmetic and the truncation of the screen, since rounding would differ
    // by a pixel. With base 0 and spacing 40, step 4 gives -5.33, which becomes -5.
    const int32_t y0 = static_cast<int32_t>(static_cast<float>(base) -
                                            static_cast<float>(step) / 30.0f * static_cast<float>(spacing));
    EXPECT_EQ(page->LabelScroll0->Position.y, y0) << step;
    EXPECT_EQ(page->LabelScroll1->Position.y, y0 + spacing) << step;
    EXPECT_TRUE(page->LabelScroll1->Visible) << step;
  }
  // Steps 0 to 29 are thirty frames and leave the index as it was. The thirty-first frame changes
  // the notice and puts both labels back in their places.
  for (int step = 5; step < 30; ++step) page->TickNotices(16);
  EXPECT_EQ(page->TickerIndex(), 0);
  page->TickNotices(16);
  EXPECT_EQ(page->TickerIndex(), 1);
  EXPECT_EQ(page->LabelScroll0->Position.y, base);
  EXPECT_EQ(page->LabelScroll0->Text, L"Kai reached floor 30");
  EXPECT_EQ(page->LabelScroll1->Text, L"The weekly race starts tonight") << "the next one wraps to the first";
  EXPECT_TRUE(page->PictureMask->Visible) << "a player's notice shows the head";
  EXPECT_FALSE(page->PictureSpeaker->Visible);

  // The same count with long frames: the first ends the hold and is step 0, and the thirty-first
  // changes the notice. A frame of 5000 ms does not skip any step.
  for (int i = 0; i < 31; ++i) page->TickNotices(5000);
  EXPECT_EQ(page->TickerIndex(), 0) << "past the last notice the first comes back";
}

TEST_F(MainPageTest, OneNoticeStaysAndTextsShowAsTheyAreFittedTo600) {
  MainPageUIImpl* page = Enter();
  // The percent signs would be eaten or would read missing arguments if the text were used as a
  // format. It has to reach the label as plain data.
  page->SetScrollNotices({{0, "", "", "100% fun, %d and %s stay as written"}});
  // Forty seconds are eight times the hold, so a single notice would have scrolled by now if it
  // were allowed to. The second label holds the same text, as the next notice wraps to the first,
  // but stays hidden.
  for (int i = 0; i < 400; ++i) page->TickNotices(100);
  EXPECT_EQ(page->LabelScroll0->Position.y, 0);
  EXPECT_EQ(page->LabelScroll0->Text, L"100% fun, %d and %s stay as written");
  EXPECT_EQ(page->LabelScroll1->Text, page->LabelScroll0->Text);
  EXPECT_FALSE(page->LabelScroll1->Visible);

  page->SetScrollNotices({{0, "", "", std::string(300, 'w')}});
  const std::wstring shown = page->LabelScroll0->Text;
  // Guards the lines below: with fewer than three characters the unsigned size() - 3 would wrap
  // around and substr would throw.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
  // The limit of 600 is for the kept text alone, so the three dots are taken off before measuring
  // and may reach past it.
  EXPECT_LE(MYUI::FontImpl::GetInstance()->GetTextWidth(shown.substr(0, shown.size() - 3), page->LabelScroll0->TextFont,
                                                       page->LabelScroll0->BackTextDetail),
            600)
      << "what is kept fits; the dots follow";

  // An empty list takes the whole ticker away and does not leave the last notice standing.
  page->SetScrollNotices({});
  EXPECT_FALSE(page->PanelScroll->Visible);
}

TEST_F(MainPageTest, TouchingTheTickerRunsTheCurrentNoticesAction) {
  MainPageUIImpl* page = Enter();
  page->SetScrollNotices({{1, "http://127.0.0.1:1/race.html", "", "Race"}, {0, "", "", "Nothing to open"}});
  Frames(1);
  ASSERT_TRUE(Press("PanelScroll"));
  EXPECT_EQ(router.actions, (std::vector<std::string>{"1 http://127.0.0.1:1/race.html"}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  // Thirty-one long frames bring up the second notice. One more starts its scroll, which does not
  // change the index, so the touch finds a line in motion.
  for (int i = 0; i < 32; ++i) page->TickNotices(5000);
  ASSERT_EQ(page->TickerIndex(), 1);
  Frames(1);
  ASSERT_TRUE(Press("PanelScroll"));
  EXPECT_EQ(router.actions.size(), 1u) << "action 0 does nothing";

  page->SetScrollNotices({{14, "", "", "Read the notices"}});
  // The handler is called directly with chosen senders. The panel and the labels right inside it
  // run the action; a control one level deeper does not, even though it lies within the ticker.
  auto* grandchild = new MYUI::Label();
  page->LabelScroll0->AddChild(grandchild, 1);
  MYUI::UIEventArgs args;
  args.Sender = grandchild;
  page->OnTouchUp(&args);
  EXPECT_EQ(router.actions.size(), 1u) << "a grandchild of the ticker runs nothing";
  args.Sender = page->LabelScroll0;
  page->OnTouchUp(&args);
  // An action without an argument is recorded as its number alone, in contrast to the number and
  // address of the race notice.
  EXPECT_EQ(router.actions.back(), "14");
}

// [SECTION] Buttons

TEST_F(MainPageTest, VersusBelowTheLevelExplainsAndStaysOtherwiseItOpens) {
  AddStage(StageId::kPvpMain);
  links.level = 9;
  MainPageUIImpl* page = Enter();
  // The lock and the lights are opposites: level 9 shows the first, level 10 the second.
  EXPECT_TRUE(page->PictureLock->Visible);
  EXPECT_FALSE(page->PvpIconEffect->Visible);
  ASSERT_TRUE(Press("BtnPvp"));
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[] " + GameConfig::GetInstance()->GetTableText(788) + " <OK>"}));
  // The refused press changes no stage and makes no sound, so the box is its one effect.
  EXPECT_EQ(game->currentStage, nullptr);
  EXPECT_TRUE(Sounds().empty());

  // The level needed counts as reached. Refresh has to follow, because the lock is set when the
  // page reads the level and not when the level changes.
  links.level = 10;
  page->Refresh();
  Frames(1);
  EXPECT_FALSE(page->PictureLock->Visible);
  EXPECT_TRUE(page->PvpIconEffect->Visible);
  ASSERT_TRUE(Press("BtnPvp"));
  ASSERT_NE(game->currentStage, nullptr);
  EXPECT_EQ(game->currentStage->GetStageId(), StageId::kPvpMain);
}

TEST_F(MainPageTest, ButtonsLeadToTheirStagesAndActions) {
  // A change of stage needs its target registered, so every stage named in the table is added
  // first.
  for (int id : {StageId::kMyGuild, StageId::kGuildList, StageId::kNewMessageBox, StageId::kMap, StageId::kRoleMain})
    AddStage(id);
  links.hasRole = true;
  Enter();
  const struct {
    const char* button;
    bool guild;
    int stage;  // 0: no change
    std::vector<std::string> actions;
    std::vector<std::string> calls;
  } cases[] = {
      {"ButtonGuild", true, StageId::kMyGuild, {}, {}},
      {"ButtonGuild", false, StageId::kGuildList, {}, {}},
      {"BtnMsg", false, StageId::kNewMessageBox, {}, {}},
      {"BtnMap", false, StageId::kMap, {}, {}},
      {"ButtonRole", false, StageId::kRoleMain, {}, {}},
      {"BtnMore", false, 0, {"2"}, {}},
      {"BtnFloor", false, 0, {"6"}, {}},
      {"BtnNotice", false, 0, {"14"}, {}},
      {"BtnDailyActivity", false, 0, {}, {"ShowStarDailyUI"}},
      {"ButtonNoble", false, 0, {}, {"ShowNobleUI"}},
  };
  for (const auto& c : cases) {
    // Read at the moment of the press: the page is not refreshed between the first two cases, yet
    // the same button leads to two different stages.
    links.hasGuild = c.guild;
    // Without a current stage before the press, a stage afterwards must come from this button, and
    // 0 stands for none in the table.
    game->currentStage = nullptr;
    router.actions.clear();
    links.calls.clear();
    ClearRecords();
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game->currentStage ? game->currentStage->GetStageId() : 0, c.stage) << c.button;
    // Actions and calls are compared in every case, also when both lists are empty, so a button
    // that does something extra fails too.
    EXPECT_EQ(router.actions, c.actions) << c.button;
    EXPECT_EQ(links.calls, c.calls) << c.button;
    EXPECT_EQ(Sounds(), (std::vector<int>{2})) << c.button;
  }
}

TEST_F(MainPageTest, TheActivityButtonsCloseThePanel) {
  MainPageUIImpl* page = Enter();
  page->SetWheelFortuneIcon(true, true);
  page->SetSurviveVisible(true);
  page->SetMatchVisible(true);
  const struct {
    const char* button;
    std::vector<std::string> actions, calls;
  } cases[] = {{"BtnWheelFortune", {}, {"EnterWheelFortune"}}, {"ButtonSurvive", {"19"}, {}}, {"BtnMatch", {"15"}, {}}};
  for (const auto& c : cases) {
    router.actions.clear();
    links.calls.clear();
    // Opened directly and again in each round, since the press before has closed it. The frame
    // after it lays the buttons out for the touch.
    page->PanelActivity->SetVisible(true);
    Frames(1);
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_FALSE(page->PanelActivity->Visible) << c.button;
    EXPECT_EQ(router.actions, c.actions) << c.button;
    EXPECT_EQ(links.calls, c.calls) << c.button;
  }
}

TEST_F(MainPageTest, TheInvitationByPlatformAndShareRow) {
  SetConnected(true);
  // The text is read from the same share row that the page uses, so the check does not depend on
  // the wording in the table.
  const std::string invite = GamePlay::TableHelper::GetInstance()->FindShare(122)->t8.str();
  const struct {
    const char* name;
    int platform;
    bool canShare;
    std::vector<std::string> calls;
    size_t alerts;
    std::vector<int32_t> requests;
    // Cases differ in who answers the press. An account with the share row shares and sends two
    // requests in this order. A guest gets a box although sharing is allowed, so the platform is
    // decided first. An account without the row is led to the profile.
    int profiles;
  } cases[] = {
      {"account", 2, true, {"ShareFromMainPage 122 0 " + invite}, 0, {355, 433}, 0},
      {"guest", 5, true, {}, 1, {}, 0},
      {"no share", 2, false, {}, 0, {}, 1},
  };
  Enter();
  for (const auto& c : cases) {
    services.loginPlatform = c.platform;
    links.shareIds = c.canShare ? std::set<int32_t>{122} : std::set<int32_t>{};
    links.calls.clear();
    links.profileShown = 0;
    alerts.shown.clear();
    ClearRecords();
    ASSERT_TRUE(Press("BtnInvite")) << c.name;
    EXPECT_EQ(links.calls, c.calls) << c.name;
    EXPECT_EQ(alerts.shown.size(), c.alerts) << c.name;
    EXPECT_EQ(RequestIds(), c.requests) << c.name;
    EXPECT_EQ(links.profileShown, c.profiles) << c.name;
    EXPECT_EQ(Sounds(), (std::vector<int>{2})) << c.name;
  }
}

TEST_F(MainPageTest, MarkersFollowWhatTheFeaturesReport) {
  // These reports are set before Enter, because its Refresh is what turns them into markers.
  links.markedItems = 2;
  links.starTasks = 3;
  links.newInnerNotices = true;
  links.nobleGift = true;
  MainPageUIImpl* page = Enter();
  EXPECT_TRUE(page->BtnItemNum->Visible);
  EXPECT_EQ(page->BtnItemNum->CurrentSize.width, 27);
  EXPECT_TRUE(page->ButtonQuestNum->Visible);
  EXPECT_EQ(page->ButtonQuestNum->Text, L"3");
  EXPECT_TRUE(page->NoticeNew->Visible);
  EXPECT_TRUE(page->ButtonNoble->Visible);
  EXPECT_TRUE(page->ButtonNobleRed->Visible);
  EXPECT_FALSE(page->ButtonRole->Visible) << "no current role";
  page->SetMailCount(4);
  EXPECT_TRUE(page->BtnMsgNum->Visible);
  EXPECT_EQ(page->BtnMsgNum->Text, L"4");
  // Zero hides the badge and does not show a 0. Unlike the other markers, this one is set by a
  // call and follows at once.
  page->SetMailCount(0);
  EXPECT_FALSE(page->BtnMsgNum->Visible);

  const struct {
    const char* name;
    int platform;
    bool enabled;
    // The noble tile needs both an account and the feature switched on. It must also stop taking
    // touches when it is hidden. The rank line depends on the platform alone, so switching the
    // feature off does not bring it up.
    bool shown;
  } nobles[] = {{"account", 2, true, true}, {"guest", 5, true, false}, {"switched off", 2, false, false}};
  for (const auto& c : nobles) {
    services.loginPlatform = c.platform;
    links.nobleEnabled = c.enabled;
    page->Refresh();
    EXPECT_EQ(page->ButtonNoble->Visible, c.shown) << c.name;
    EXPECT_EQ(page->ButtonNoble->CanPress, c.shown) << c.name;
    EXPECT_EQ(page->LabelNoRankTips->Visible, c.platform == 5) << c.name;
  }
}

// The role, noble and activity tiles close up from the row's left end
// whichever of them show; the role's face goes with its tile and the
// activity panel, opening beside the tiles, covers none of them.
TEST_F(MainPageTest, TheShownTilesOfTheLowerRowCloseUpFromTheLeft) {
  const struct {
    const char* name;
    int platform;
    bool role;
    // The row has places at 440, 610 and 780, which is 170 apart, and shown tiles take them in the
    // order role, noble, activity. A guest with a role has no noble tile, so the activity tile
    // moves from 780 to 610.
    int32_t roleX, nobleX, activityX;  // -1: hidden
  } cases[] = {
      {"all three", 2, true, 440, 610, 780},
      {"no role", 2, false, -1, 440, 610},
      {"guest with a role", 5, true, 440, -1, 610},
      {"guest", 5, false, -1, -1, 440},
  };
  MainPageUIImpl* page = Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services.loginPlatform = c.platform;
    links.hasRole = c.role;
    // The places are worked out anew at each refresh. The cases move tiles both ways on one page,
    // so a position left over from the previous case would show.
    page->Refresh();
    const std::pair<MYUI::Control*, int32_t> tiles[] = {
        {page->ButtonRole, c.roleX}, {page->ButtonNoble, c.nobleX}, {page->ButtonActivity, c.activityX}};
    for (const auto& [tile, x] : tiles) {
      EXPECT_EQ(tile->Visible, x >= 0) << tile->name;
      // A hidden tile takes no place, so its position is of no interest and is not checked.
      if (x >= 0) {
        EXPECT_EQ(tile->Position.x, x) << tile->name;
      }
    }
    if (c.role) {
      // The face is placed apart from the tile, 10 pixels to the right of its edge, and has to be
      // moved along with it.
      EXPECT_EQ(page->PictureDefaultRole->Position.x, c.roleX + 10) << "the face goes with its tile";
    }
    // The list opens at its button, wherever the button closed up to.
    EXPECT_TRUE(AtItsButton(page));
  }
}

TEST_F(MainPageTest, TheMapMarkerFollowsWhetherTheNextStepCanBeUnlocked) {
  SetTableRows("vireo_Map_client", {{"7", "1", "3", "0", "1", "1", "0", "0", "1", "1", "0", "1", "0", "0", "0"}});
  GamePlay::MapProgress* map = GamePlay::MapProgress::GetInstance();
  map->SetLevel(1);
  MainPageUIImpl* page = Enter();
  // Two stars are too few for the row set above and three are enough. The 0 at the end makes sure
  // that the marker goes away again once it has been shown.
  for (int32_t stars : {2, 3, 0}) {
    map->SetStarCount(stars);
    // Refresh shows the result of this call, so the star count has to be set before it and the
    // page refreshed after it.
    map->UpdateCanUnlockNext(0);
    page->Refresh();
    EXPECT_EQ(page->Button2->Visible, stars >= 3) << stars;
  }
}

// [SECTION] Pictures

TEST_F(MainPageTest, GuestMainPageWithTwoNoticesUnderTheTopBar) {
  // A guest has no rank lists to load, so the tip takes their place while the empty list and its
  // tabs stay on the page.
  services.loginPlatform = 5;
  // Above the level needed, so the picture shows the versus tile without its lock.
  links.level = 12;
  MainPageUIImpl* page = Enter();
  page->SetScrollNotices(TwoNotices());
  page->SetMailCount(3);
  GamePlay::TopBarStage::GetInstance()->Show(false);
  Frames(2);
  EXPECT_TRUE(page->LabelNoRankTips->Visible);
  EXPECT_EQ(page->LabelNoRankTips->Text, GameConfig::GetInstance()->GetTableTextW(1717));
  // The chosen tab's button is switched off, so a second touch on it cannot choose the tab again.
  EXPECT_EQ(page->BtnWeekRankTab->Enable, false) << "the friends tab is the chosen one";
  EXPECT_TRUE(page->ListWeekRank->Visible);
  SaveScreen("main_page");
}

TEST_F(MainPageTest, TheActivityPanelOpenWithFourButtons) {
  MainPageUIImpl* page = Enter();
  page->SetWheelFortuneIcon(true, true);
  page->SetSurviveVisible(true);
  page->SetMatchVisible(true);
  page->SetFeteIcon(true);
  page->SetFeteNew(true);
  GamePlay::TopBarStage::GetInstance()->Show(false);
  Frames(1);
  ASSERT_TRUE(Press("ButtonActivity"));
  EXPECT_TRUE(page->PanelActivity->Visible);
  // The panel has just become visible, and the frame lets its layout settle before its place is
  // measured.
  Frames(1);
  EXPECT_TRUE(AtItsButton(page));
  // The wheel's caption stays inside its button and clear of its red dot.
  const MYUI::Button* wheel = page->BtnWheelFortune;
  // An empty caption or a hidden dot would let the checks below succeed without testing anything.
  ASSERT_FALSE(wheel->Text.empty());
  ASSERT_TRUE(page->Button1->Visible);
  // The button's own coordinates, with its corner at 0,0. The dot's position is relative to the
  // same corner, so the two can be compared without going through the screen.
  const MYUI::Rect box{0, 0, wheel->CurrentSize.width, wheel->CurrentSize.height};
  const MYUI::Rect caption = MYUI::FontImpl::GetInstance()->MeasureText(
      wheel->Text, wheel->TextFont, wheel->BackTextDetail, box, wheel->TextSL, wheel->TextAlign);
  // The caption keeps 4 pixels from either side, measured with the button's own font, scale and
  // alignment.
  EXPECT_GE(caption.left, 4);
  EXPECT_LE(caption.right, box.right - 4);
  const MYUI::Point dot = page->Button1->Position;
  const MYUI::Rect dotBox{dot.x, dot.y, dot.x + page->Button1->CurrentSize.width,
                          dot.y + page->Button1->CurrentSize.height};
  EXPECT_TRUE(MYUI::Intersect(caption, dotBox).IsEmpty()) << "the red dot covers the caption";
  SaveScreen("main_page_activity");
}

// A popup over the page dims all of it, the versus tile's moving lights
// included: build/screens/main_page_popup.png.
TEST_F(MainPageTest, APopupsMaskDimsThePagesLights) {
  links.level = 12;
  MainPageUIImpl* page = Enter();
  GamePlay::TopBarStage::GetInstance()->Show(false);
  Frames(3);
  ASSERT_TRUE(page->PvpIconEffect->Visible);
  // The glow rings the tile's crossed swords.
  const MYUI::Point tile = MYUI::ScreenCentreOf(page->BtnPvp);
  const MYUI::Point glow{tile.x, tile.y - 15};
  // Adds up 5 x 5 points, 6 pixels apart, so the moving lights may shift a little between two
  // readings without deciding the result. The lowest byte of a pixel is left out of the sum.
  auto light = [&] {
    int sum = 0;
    for (int dx = -12; dx <= 12; dx += 6)
      for (int dy = -12; dy <= 12; dy += 6) {
        const uint32_t p = PixelAt(glow.x + dx, glow.y + dy);
        sum += static_cast<int>((p >> 24) + ((p >> 16) & 255) + ((p >> 8) & 255));  // red, green, blue
      }
    return sum;
  };
  // Taken before the popup opens, as the measure for the second reading at the same points.
  const int bare = light();
  GamePlay::NobleUIManager::GetInstance()->ShowExpireTip(1);
  Frames(3);
  // The light must fall below three quarters: from 8000 it has to drop under 6000. Multiplying
  // both sides avoids a division, and a glow that was black from the start fails as well, since 0
  // is not less than 0.
  EXPECT_LT(light() * 4, bare * 3) << "the glow lies under the popup's mask";
  SaveScreen("main_page_popup");
  // The popup belongs to a singleton and would otherwise stay open beyond this test. The pointer
  // is tested first because there may be no tip to hide.
  if (NobleExpireTipImpl* tip = GamePlay::NobleUIManager::GetInstance()->GetExpireTip()) tip->Hide();
}

}  // namespace

// The main page stage (entry, leave, the counters, the refresh at most
// once a minute, the answers), its two rank lists through the real row
// template, the "new" markers and the activity-page button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "core/event_manager.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "fakes/fake_popup_owner.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "screens/main_page/fete_manager.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/main_page_stage.h"
#include "screens/main_page/new_flag_manager.h"
#include "screens/main_page/setting.h"
#include "screens/popup_queue.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::GameConfig;
using GamePlay::MainPageStage;
namespace StageId = GamePlay::StageId;

// Request ids in the order the stage sends them. The tests compare whole vectors with this one, so
// a changed order in the stage fails just like a missing request. Requests 308 and 557 are left
// out because they go out on entries where these eight do not.
const std::vector<int32_t> kRefresh = {429, 450, 422, 373, 347, 368, 427, 516};

// Runs the real stage inside the test game, with three more stages registered as places to be sent
// or to leave to. Time, connection and popup queue are under the test's control, so an entry's
// requests depend on nothing but the steps the test takes.
class MainPageStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // A skipped base set-up leaves before the game is touched. TearDown asks the same question, so
    // it does not undo steps that were not done.
    if (IsSkipped()) return;
    for (int id : {StageId::kLearn, StageId::kMap, StageId::kSelectMode}) AddStage(id);
    stage = new MainPageStage(game.get());
    game->AddStage(stage);
    SetConnected(true);
    now = 1000000;
    // The lambda reads the member at each call, so a test moves time by adding to now. It captures
    // the fixture, which is why TearDown has to take it out again before the fixture goes away.
    lb::SetTimeSourceForTesting([this] { return now; });
    PopupQueue::GetInstance()->ResetForTesting();
    // This is a static member, so a pull remembered in one test would outlive that test's window
    // and could swallow the first pull of the next.
    MainPageUIImpl::lastPull = -1;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lb::SetTimeSourceForTesting(nullptr);
      PopupQueue::GetInstance()->ResetForTesting();
      // Tests write into the config singleton, for example IsLearn, the hidden songs and the
      // activity page host. Loading it again here is meant to keep those values from the test that
      // follows.
      GameConfig::GetInstance()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  // Has to run before the first EnterPage of a test that wants the page. Without the flag the
  // entry is diverted to the tutorial and EnterPage returns null.
  void Learned() { GameConfig::GetInstance()->SetPublicConfig("IsLearn", "True"); }
  // Goes through a real stage change, so leave and entry code both run. Calling it while the main
  // page is already current is not how these tests make a re-entry: they change to the map first.
  // The result is null when the entry built no window.
  MainPageUIImpl* EnterPage() {
    game->ChangeStage(StageId::kMainPage);
    return stage->GetWindow();
  }
  // Counts among the requests recorded since the last ClearRecords, so a test that wants the
  // effect of one step clears first.
  int32_t Count(int32_t id) const {
    const std::vector<int32_t> ids = RequestIds();
    return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
  }
  // The periodic requests among those queued, in order.
  std::vector<int32_t> RefreshSent() const {
    // Keeps the order and the duplicates of the recorded ids. A refresh sent twice therefore gives
    // sixteen entries and does not compare equal to kRefresh.
    std::vector<int32_t> out;
    for (int32_t id : RequestIds())
      if (std::find(kRefresh.begin(), kRefresh.end(), id) != kRefresh.end()) out.push_back(id);
    return out;
  }

  MainPageStage* stage = nullptr;
  // Milliseconds, as the stage's one-minute limit is tested with 30000 and 60001. It starts well
  // above zero, so the first entry does not happen at time zero.
  uint32_t now = 0;
};

// Fills a fixed text field of a message body. The field is zeroed first and at most N - 1 bytes
// are copied, so the text ends in a zero whatever its length: ten characters put into a field of
// eight leave seven and the terminator.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The nickname is built from the id, so a test can tell from a recorded call such as "f0 Kai f0"
// that id and name came from the same row.
FloorRankPlayerInfo Friend(const std::string& openId, uint32_t score) {
  FloorRankPlayerInfo e;
  Put(e.openId, openId);
  Put(e.nickName, "Kai " + openId);
  e.score = score;
  e.level = 7;
  return e;
}

// A friends' page (500) of `count` entries from `start` of `total`.
MessageRecord FriendPage(int total, int start, int count, int result = 0) {
  FetchFriendFloorRankResponse page;
  page.result = static_cast<uint16_t>(result);
  page.total = static_cast<uint16_t>(total);
  // The list uses this start to decide what to do with the page: 0 replaces the rows, the present
  // row count appends, and a start that does not follow the rows is dropped.
  page.first = static_cast<uint16_t>(start);
  page.entryCount = static_cast<uint16_t>(count);
  // Ids and scores go on from the start, so FriendPage(30, 25, 5) holds f25 to f29 with scores
  // 25000 to 29000. The entry count is independent of the total, which is what lets a page be
  // partial.
  for (int i = 0; i < count; ++i) page.entries.push_back(Friend("f" + std::to_string(start + i), 1000u * (start + i)));
  MessageRecord r;
  r.head.msgId = kSubMessageId;
  r.subId = 500;
  r.SetBody<FetchFriendFloorRankResponse>() = page;
  return r;
}

// [SECTION] Entry, leave and the refresh

TEST_F(MainPageStageTest, TheFirstEntryEverGoesToTheTutorialAndTheNextShowsThePage) {
  // IsLearn is not set here, unlike in the other entry tests. The entry sets it and changes the
  // stage again from within, so by the time the call returns the tutorial is already current.
  EnterPage();
  EXPECT_EQ(GameConfig::GetInstance()->GetPublicConfig("IsLearn"), "True");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLearn);
  EXPECT_EQ(stage->GetWindow(), nullptr) << "nothing of the main page";
  EXPECT_TRUE(RequestIds().empty());
  // The diverted entry must not use up the minute of the refresh. The clock has not moved between
  // the two entries, yet this one has to send the full set.
  MainPageUIImpl* page = EnterPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Visible);
  EXPECT_EQ(RefreshSent(), kRefresh);
}

TEST_F(MainPageStageTest, TheRefreshRunsOncePerMinuteUnlessAnAnswerAsksForIt) {
  Learned();
  MailActionResponse presentReceived;
  MailOperateResponse mailRead;
  ReceiveRewardResponse rewardReceived;
  // Each case makes two entries 30 seconds apart. The first finds the minute over and refreshes;
  // the second may refresh only if the answer in between asked for it. The first case has no
  // answer and is the control.
  const struct {
    const char* name;
    std::optional<MessageRecord> between;
  } cases[] = {
      {"nothing", std::nullopt},
      {"333", SubMessage(333, presentReceived)},
      {"356", SubMessage(356, FriendInfo{})},
      {"372", SubMessage(372, mailRead)},
      {"483", SubMessage(483, rewardReceived)},
      {"424", SubMessage(424, QuestUpdateNotify{})},
      {"426", SubMessage(426, ReceiveQuestPrizeResponse{})},
  };
  for (const auto& c : cases) {
    // The previous case ended on the main page, so the map comes first to make the next call a
    // real entry.
    game->ChangeStage(StageId::kMap);
    ClearRecords();
    EnterPage();
    EXPECT_EQ(RefreshSent(), kRefresh) << c.name;
    EXPECT_EQ(Count(308), 1) << c.name;
    EXPECT_EQ(Count(557), 1) << c.name;
    game->ChangeStage(StageId::kMap);
    now += 30000;
    // The answer arrives while the map is current, so the stage has to note the wish for a refresh
    // even when its page is not shown.
    if (c.between) Deliver(*c.between);
    // Cleared after the delivery, so a request that the answer itself might cause is not taken for
    // one of the entry.
    ClearRecords();
    EnterPage();
    EXPECT_EQ(RefreshSent(), c.between ? kRefresh : std::vector<int32_t>{}) << c.name;
    EXPECT_EQ(Count(308), 1) << "every entry " << c.name;
    EXPECT_EQ(Count(557), 1) << "every entry " << c.name;
    // Puts the next case just past the limit, counted from this case's second entry. With an
    // answer the last refresh was at t + 30000 and the next case enters at t + 90001, which is
    // 60001 ms later.
    now += 60001;
  }
}

TEST_F(MainPageStageTest, MailAndPresentCountsMakeTheBadge) {
  Learned();
  FetchMailListResponse mails;
  // Both fields add up to the mail count: 2 + 3 = 5. The answer is delivered before the first
  // entry, so the badge has to be filled from the stored count when the window is made.
  mails.idCount = 2;
  mails.mailCount = 3;
  Deliver(SubMessage(369, mails));
  EXPECT_EQ(stage->MailCount(), 5) << "answers while the window is missing only count";
  MainPageUIImpl* page = EnterPage();
  EXPECT_TRUE(page->BtnMsgNum->Visible);
  EXPECT_EQ(page->BtnMsgNum->Text, L"5");

  // Each 356 counts one present, and the badge shows mails and presents together: 5 + 2 = 7.
  Deliver(SubMessage(356, FriendInfo{}));
  Deliver(SubMessage(356, FriendInfo{}));
  EXPECT_EQ(page->BtnMsgNum->Text, L"7");
  MailActionResponse all;
  all.clearAll = 1;
  Deliver(SubMessage(333, all));
  EXPECT_EQ(stage->PresentCount(), 0) << "a flag clears every present";
  // A 369 answer replaces the mail count and does not add to it, so two zeros take it from 5 to 0.
  // The 372 that follows would then lead to -1 if the count were not held at zero.
  mails.idCount = 0;
  mails.mailCount = 0;
  Deliver(SubMessage(369, mails));
  Deliver(SubMessage(372, MailOperateResponse{}));
  EXPECT_EQ(stage->MailCount(), 0) << "never -1";
  EXPECT_FALSE(page->BtnMsgNum->Visible);
  // The count is 1 again before this answer arrives. A mailIndex of 3 has to leave it there, while
  // the earlier 372 carried the default value.
  MailOperateResponse other;
  other.mailIndex = 3;
  mails.idCount = 1;
  Deliver(SubMessage(369, mails));
  Deliver(SubMessage(372, other));
  EXPECT_EQ(stage->MailCount(), 1) << "only value 0 counts a mail down";
}

TEST_F(MainPageStageTest, TheFloorStateAnswer) {
  Learned();
  EnterPage();
  // The number of boxes is a running total, because the recorded alerts are not cleared between
  // rows. That is why 1200, the one result here that raises an alert, comes last. The 0 row opens
  // the floor in between, so the 1166 after it has to close it anew.
  const struct {
    int result;
    bool closed;
    size_t boxes;
  } cases[] = {{1166, true, 0}, {1002, true, 0}, {0, false, 0}, {1166, true, 0}, {1200, true, 1}};
  for (const auto& c : cases) {
    FetchFloorInfoResponse a;
    a.result = static_cast<uint16_t>(c.result);
    Deliver(SubMessage(309, a));
    EXPECT_EQ(links.floorClosed, c.closed) << c.result;
    EXPECT_EQ(alerts.shown.size(), c.boxes) << c.result;
  }
  // The last row left the floor closed. An answer with the default result would open it, as the 0
  // row did, so a floor that is still closed shows that the answer was ignored.
  game->ChangeStage(StageId::kMap);
  FetchFloorInfoResponse open;
  Deliver(SubMessage(309, open));
  EXPECT_TRUE(links.floorClosed) << "only while the main page is current";
}

TEST_F(MainPageStageTest, LeaveHidesThePageAndTheBarAndClosesThePopups) {
  Learned();
  MainPageUIImpl* page = EnterPage();
  EXPECT_TRUE(GamePlay::TopBarStage::GetInstance()->GetWindow()->Visible);
  // Opened so that the leave has a popup to close. Without it the later check on the settings
  // would hold even if the leave did nothing.
  page->GetSettings()->Show();
  game->ChangeStage(StageId::kMap);
  EXPECT_FALSE(page->Visible);
  EXPECT_FALSE(page->GetSettings()->Visible);
  EXPECT_FALSE(GamePlay::TopBarStage::GetInstance()->GetWindow()->Visible);
  EXPECT_NE(std::find(links.calls.begin(), links.calls.end(), "CloseMainPagePopups"), links.calls.end());
  EXPECT_EQ(EnterPage(), page) << "the window is kept";
}

TEST_F(MainPageStageTest, NoticesSurvivalAndTheQueueOnEveryEntry) {
  Learned();
  std::vector<std::string> shown;
  lbtest::FakePopupOwner rewards("rewards", 0, shown);
  // The queue is handed the address of a local object, so the reset in TearDown also matters for
  // the tests that come after this one.
  PopupQueue::GetInstance()->Add(&rewards);
  MainPageUIImpl* page = EnterPage();
  EXPECT_EQ(shown, (std::vector<std::string>{"rewards"}));
  game->ChangeStage(StageId::kMap);
  EnterPage();
  EXPECT_EQ(shown, (std::vector<std::string>{"rewards", "rewards"})) << "a re-entry shows it again";

  MainPageFlagResponse notices;
  // Only the first entry has an action and a picture owner. The checks below read entry 0, where
  // content turns into text, value4 into action, text4 into argument and openId into pictureOwner,
  // so two swapped fields would show.
  for (int i = 0; i < 20; ++i) {
    MainPageEntryInfo e;
    Put(e.content, "notice " + std::to_string(i));
    Put(e.text4, "http://127.0.0.1:1/n.html");
    Put(e.openId, i == 0 ? "friend-1" : "");
    e.value4 = i == 0 ? 1 : 0;
    notices.entries.push_back(e);
  }
  Deliver(SubMessage(430, notices));
  ASSERT_EQ(page->Notices().size(), 15u) << "at most 15";
  EXPECT_EQ(page->Notices()[0].text, "notice 0");
  EXPECT_EQ(page->Notices()[0].action, 1);
  EXPECT_EQ(page->Notices()[0].argument, "http://127.0.0.1:1/n.html");
  EXPECT_EQ(page->Notices()[0].pictureOwner, "friend-1");
  // The flagged answer is cut down to one entry on purpose: had it been shown, the page would hold
  // 1 notice and not the 15 of before.
  notices.kind = 1;
  notices.entries.resize(1);
  Deliver(SubMessage(430, notices));
  EXPECT_EQ(page->Notices().size(), 15u) << "a flagged answer is not shown";

  // The default result shows the survival button and a result of 1 hides it again. Both answers
  // arrive while the page is open, so the button must follow without a new entry.
  FetchSurviveActInfoResponse survival;
  Deliver(SubMessage(451, survival));
  EXPECT_TRUE(page->ButtonSurvive->Visible);
  survival.wM_ushResultID = 1;
  Deliver(SubMessage(451, survival));
  EXPECT_FALSE(page->ButtonSurvive->Visible);
}

TEST_F(MainPageStageTest, ALogoutChoosesTheRankTabAgainAtTheNextEntry) {
  Learned();
  MainPageUIImpl* page = EnterPage();
  EXPECT_EQ(page->GetCurrentRankTab(), 1) << "parameter 169 is 0";
  page->SelectRankTab(2);
  game->ChangeStage(StageId::kMap);
  EnterPage();
  EXPECT_EQ(page->GetCurrentRankTab(), 2) << "the player's tab is kept";
  // The event is posted and then handed out by Update, so the logout is handled while the main
  // page is still current. The stage must remember it until the next entry, where the tab is
  // chosen.
  EventManager::GetInstance()->PostEvent(GameEvent::kLoggedOut);
  EventManager::GetInstance()->Update();
  game->ChangeStage(StageId::kMap);
  EnterPage();
  EXPECT_EQ(page->GetCurrentRankTab(), 1) << "chosen again after a logout";
}

// [SECTION] Rank lists

TEST_F(MainPageStageTest, ThirtyFriendsComeInTwoPagesAsThePlayerPulls) {
  Learned();
  MainPageUIImpl* page = EnterPage();
  EXPECT_EQ(Count(499), 1) << "the shown tab asks for its first page";
  Deliver(FriendPage(30, 0, 25));
  MYUI::ListBoxAdv* list = page->ListWeekRank;
  EXPECT_EQ(page->GetRankRowCount(1), 25);
  EXPECT_FALSE(page->IsRankListComplete(1));
  // Calls the scroll handler directly, with the offset a drag would leave behind. Offsets are
  // taken from MaxScrollY at the time of the pull, because the range grows as rows are added.
  auto pull = [&](int32_t offset) {
    list->ScrollY = offset;
    MYUI::UIEventArgs a;
    a.Sender = list;
    a.Value = 10;
    page->OnScrollY(&a);
  };
  ClearRecords();
  // Both offsets lie beyond the lower end without a return in between, so they count as one pull.
  // The offset of -10 below lies inside the range and readies the list for another request, even
  // though no answer has come yet.
  pull(list->MaxScrollY + 40);
  pull(list->MaxScrollY + 60);
  EXPECT_EQ(Count(499), 1) << "the same pull asks once";
  pull(list->MaxScrollY - 10);
  pull(list->MaxScrollY + 30);
  EXPECT_EQ(Count(499), 2) << "back inside the range, the next pull asks again";
  // Starts at 25, which is the number of rows present, so it is appended. 25 + 5 reaches the total
  // of 30 and completes the list.
  Deliver(FriendPage(30, 25, 5));
  EXPECT_EQ(page->GetRankRowCount(1), 30);
  EXPECT_TRUE(page->IsRankListComplete(1));
  ClearRecords();
  pull(list->MaxScrollY + 80);
  EXPECT_EQ(Count(499), 0) << "a complete list asks nothing";

  // The same page again now starts at 25 while 30 rows are present. Appending it would list five
  // friends twice.
  Deliver(FriendPage(30, 25, 5));
  EXPECT_EQ(page->GetRankRowCount(1), 30) << "a page that does not follow the rows is dropped";
  Deliver(FriendPage(3, 0, 3));
  EXPECT_EQ(page->GetRankRowCount(1), 3) << "start 0 clears and fills";
  EXPECT_TRUE(page->IsRankListComplete(1));
}

// A friends' answer with nobody in it leaves a box that says why in one
// line, in the box's middle; the rows of a later answer take its place,
// and the other tab, not answered yet, shows no such line.
TEST_F(MainPageStageTest, AnEmptyFriendsAnswerSaysWhyInOneLine) {
  Learned();
  MainPageUIImpl* page = EnterPage();
  EXPECT_FALSE(page->LabelNoRankTips->Visible) << "no answer yet: nothing to say";
  Deliver(FriendPage(0, 0, 0));
  GamePlay::TopBarStage::GetInstance()->Show(false);
  Frames(2);
  MYUI::Label* tip = page->LabelNoRankTips;
  ASSERT_TRUE(tip->Visible);
  EXPECT_EQ(tip->Text, L"No friend is ranked yet.");
  // The measuring call takes UTF-8 while the label holds wide text, hence the conversion. A width
  // within the label's own means that the text needs no second line.
  const std::string line = WStringToUtf8(tip->Text);
  EXPECT_LE(TextUtil::GetInstance()->MeasureText(tip, line.c_str()), tip->CurrentSize.width) << "one line";
  EXPECT_TRUE(DrawnApart(page, {"LabelNoRankTips", "BtnWeekRankTab", "BtnTotalRankTab"}));
  SaveScreen("main_page_ranks_empty");
  // No answer is delivered between the two tab changes, so whether a list was answered empty has
  // to be kept per tab for the line to go and come back.
  page->SelectRankTab(2);
  EXPECT_FALSE(tip->Visible) << "the other list has no answer yet";
  page->SelectRankTab(1);
  EXPECT_TRUE(tip->Visible);
  Deliver(FriendPage(3, 0, 3));
  EXPECT_FALSE(tip->Visible);
}

TEST_F(MainPageStageTest, RankAnswersFailuresGuestsAndOtherStages) {
  Learned();
  MainPageUIImpl* page = EnterPage();
  // The failed answers carry 25 entries all the same. The row count of 0 checked below shows that
  // the result is looked at before the entries.
  Deliver(FriendPage(30, 0, 25, 1012));
  EXPECT_TRUE(alerts.shown.empty()) << "1012 is silent";
  Deliver(FriendPage(30, 0, 25, 1300));
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(page->GetRankRowCount(1), 0);

  game->ChangeStage(StageId::kMap);
  // The count is taken before the answer. An answer handled on another stage would hide an
  // indicator that belongs to that stage's own request.
  const int hidden = alerts.spinnerHidden;
  ShowLoading();
  Deliver(FriendPage(30, 0, 25));
  EXPECT_EQ(page->GetRankRowCount(1), 0) << "another stage is current";
  EXPECT_EQ(alerts.spinnerHidden, hidden) << "the loading indicator stays";
  HideLoading();

  services.loginPlatform = 5;
  ClearRecords();
  EnterPage();
  // Entry, a tab change and a direct request are the three ways used here to ask for ranks. The
  // requests of both lists are added up, so neither may slip through.
  page->SelectRankTab(2);
  stage->RequestRankPage(1);
  EXPECT_EQ(Count(499) + Count(324), 0) << "guests ask nothing";
}

TEST_F(MainPageStageTest, RowsShowRankScoreSignsAndRole) {
  Learned();
  services.loginPlatform = 2;
  // Set before the answer arrives, because the rows are compared with the player's own id when
  // they are filled. Entry 6 gets the same id below and becomes the own row.
  std::strcpy(game->openId, "me");
  MainPageUIImpl* page = EnterPage();
  FetchFriendFloorRankResponse answer;
  answer.total = 8;
  // Eight equal rows, of which each is then changed for one or two features. The rows left plain
  // in a feature serve as its control, such as row 0 for the frame.
  for (int i = 0; i < 8; ++i) answer.entries.push_back(Friend("f" + std::to_string(i), 100));
  // Shown as whole ten thousands: 123456 / 10000 = 12, the rest dropped, followed by the unit
  // text. 99999 in the next row is still written in full.
  answer.entries[1].score = 123456;
  answer.entries[2].score = 99999;
  answer.entries[2].value3 = 3;  // noble 3: no sign, the noble frame
  answer.entries[3].value3 = 2;
  answer.entries[3].value4 = 2;  // VIP kind 2
  answer.entries[4].roleId = 7;
  answer.entries[4].roleLevel = 9;
  answer.entries[5].roleId = 999;  // unknown: no picture
  answer.entries[5].badgeLevel = 3;
  answer.entries[0].badgeLevel = 8;  // beyond the sign's pictures
  Put(answer.entries[6].openId, "me");
  Put(answer.entries[7].nickName, "A very long nickname \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E that goes on");
  answer.entryCount = 8;
  MYUI::ListBoxAdv* list = page->ListWeekRank;
  auto child = [&](int row, const char* name) { return list->Items[static_cast<size_t>(row)]->FindControlByName(name); };
  auto state = [&](int row, const char* name) { return static_cast<MYUI::MultiPicture*>(child(row, name))->State; };
  auto label = [&](int row, const char* name) { return static_cast<MYUI::Label*>(child(row, name))->Text; };

  // Off first, so that the signs are on for the position checks at the end. The second answer
  // starts at 0 again and replaces the rows, which keeps the count at 8.
  for (bool signs : {false, true}) {
    links.vipSigns = signs;
    Deliver(SubMessage(500, answer));
    ASSERT_EQ(page->GetRankRowCount(1), 8);
    EXPECT_EQ(child(3, "MultiPictureLumoVip")->Visible, signs) << "VIP signs only when they are on";
  }
  // Rank 2 (row 1): the medal; rank 7 (row 6): digits 0, 0, 7.
  EXPECT_TRUE(child(1, "MPTop3")->Visible);
  // Pictures are counted from 0, so the medal of rank 2 is state 1.
  EXPECT_EQ(state(1, "MPTop3"), 1u);
  EXPECT_FALSE(child(1, "MPRank3")->Visible);
  EXPECT_FALSE(child(6, "MPTop3")->Visible);
  EXPECT_EQ((std::vector<uint32_t>{state(6, "MPRank1"), state(6, "MPRank2"), state(6, "MPRank3")}),
            (std::vector<uint32_t>{0, 0, 7}));
  EXPECT_EQ(label(1, "lblScore"), L"12" + GameConfig::GetInstance()->GetTableTextW(1477));
  EXPECT_EQ(label(2, "lblScore"), L"99999");
  EXPECT_EQ(label(0, "lblScoreTxt"), GameConfig::GetInstance()->GetTableTextW(597));
  EXPECT_FALSE(child(0, "LabelFloor")->Visible) << "friends' rows have no floor";
  EXPECT_FALSE(child(2, "MultiPictureNoble")->Visible) << "noble 3: no sign";
  EXPECT_EQ(state(2, "MPicPlayerProfileBG"), 1u);
  EXPECT_TRUE(child(3, "MultiPictureNoble")->Visible);
  // The noble value is used as the state unchanged, 2 giving 2, whereas the badge further down is
  // one lower: level 3 gives state 2.
  EXPECT_EQ(state(3, "MultiPictureNoble"), 2u);
  EXPECT_EQ(state(0, "MPicPlayerProfileBG"), 0u);
  EXPECT_TRUE(child(4, "PictureRole")->Visible);
  EXPECT_EQ(label(4, "ButtonRoleLevel"), L"Lv 9");
  EXPECT_FALSE(child(5, "PictureRole")->Visible) << "an unknown role hides";
  EXPECT_FALSE(child(5, "ButtonRoleLevel")->Visible);
  EXPECT_TRUE(child(5, "MultiPicture25")->Visible);
  EXPECT_EQ(state(5, "MultiPicture25"), 2u);
  EXPECT_TRUE(child(0, "MultiPicture25")->Visible);
  EXPECT_EQ(state(0, "MultiPicture25"), 10u) << "the back image";
  // The own row (rank 7): no current role, the receive switch.
  EXPECT_TRUE(child(6, "picSelfBG")->Visible);
  EXPECT_FALSE(child(6, "picBG")->Visible);
  EXPECT_FALSE(child(6, "PictureRole")->Visible);
  EXPECT_FALSE(child(6, "ButtonRoleLevel")->Visible);
  EXPECT_TRUE(child(6, "btnReceiveSwitchOn")->Visible);
  EXPECT_FALSE(child(0, "btnReceiveSwitchOn")->Visible);
  // Names fit 130 and the signs follow the name.
  auto* name = static_cast<MYUI::Label*>(child(7, "userName"));
  // UserString keeps the whole nickname while Text holds what fits. The name has multi-byte
  // characters in it, so the lengths are compared as wide text and not as bytes.
  const std::wstring full = Utf8ToWString(name->UserString);
  EXPECT_LT(name->Text.size(), full.size()) << "cut to the width";
  EXPECT_EQ(full.substr(0, 6), L"A very");
  auto* own = static_cast<MYUI::Label*>(child(3, "userName"));
  // The name's end is its left edge plus its width, but at most 130. Row 3 has both signs: the
  // noble sign begins at that end and the VIP sign 5 pixels after the noble sign.
  const int32_t end = own->Position.x + std::min(TextUtil::GetInstance()->MeasureText(own, WStringToUtf8(own->Text).c_str()), 130);
  EXPECT_EQ(child(3, "MultiPictureNoble")->Position.x, end);
  EXPECT_EQ(child(3, "MultiPictureLumoVip")->Position.x, end + child(3, "MultiPictureNoble")->CurrentSize.width + 5);
}

TEST_F(MainPageStageTest, RowTouchesPresentAskSwitchAndOpenTheProfile) {
  Learned();
  std::strcpy(game->openId, "me");
  MainPageUIImpl* page = EnterPage();
  FetchFriendFloorRankResponse answer;
  answer.total = 2;
  answer.entries = {Friend("f0", 10), Friend("me", 5)};
  answer.entryCount = 2;
  Deliver(SubMessage(500, answer));
  // Drops what the entry has sent and called, so the counts below belong to the presses.
  ClearRecords();
  links.calls.clear();
  Frames(1);
  ASSERT_TRUE(Press("btnPresentEnergy"));
  ASSERT_TRUE(Press("btnReceiveSwitchOn"));
  // The two presses must give one request 336 and one present, and the present goes to f0, the
  // friend's row, not to the own row below it.
  EXPECT_EQ(Count(336), 1);
  EXPECT_EQ(std::count(links.calls.begin(), links.calls.end(), "PresentEnergyTo f0"), 1);
  MYUI::Control* panel = page->ListWeekRank->Items[0]->FindControlByName("pnlNormal");
  // The sender is a panel inside row 0, so the handler has to find the player through the row that
  // holds it.
  MYUI::UIEventArgs a;
  a.Sender = panel;
  page->OnClick(&a);
  EXPECT_EQ(std::count(links.calls.begin(), links.calls.end(), "ShowPlayerInformation f0 Kai f0"), 1);
}

TEST_F(MainPageStageTest, FriendsPagesDrawn) {
  Learned();
  std::strcpy(game->openId, "f2");
  links.hasRole = true;
  MainPageUIImpl* page = EnterPage();
  FetchFriendFloorRankResponse answer;
  answer.total = 6;
  for (int i = 0; i < 6; ++i) {
    // Scores fall from 250000 by 31000 a row to 95000, so the picture shows long and short
    // numbers. With the own id f2 the third row is drawn as the player's own.
    FloorRankPlayerInfo e = Friend("f" + std::to_string(i), 250000u - 31000u * i);
    e.roleId = static_cast<uint16_t>(i + 1);
    e.roleLevel = static_cast<uint16_t>(3 + i);
    e.badgeLevel = static_cast<uint32_t>(i % 5);
    e.value3 = static_cast<uint16_t>(i == 1 ? 2 : 0);
    e.value1 = i == 3 ? 1 : 0;
    answer.entries.push_back(e);
  }
  answer.entryCount = 6;
  Deliver(SubMessage(500, answer));
  GamePlay::TopBarStage::GetInstance()->Show(false);
  Frames(2);
  EXPECT_EQ(page->GetRankRowCount(1), 6);
  SaveScreen("main_page_ranks");
}

// [SECTION] Markers and the activity page

TEST_F(MainPageStageTest, HiddenSongsMarkTheModesNewAgainAfterEachLogin) {
  GamePlay::NewFlagManager* flags = GamePlay::NewFlagManager::GetInstance();
  GameConfig* config = GameConfig::GetInstance();
  // The song list and the flags are singletons, so the test begins by emptying the list and checks
  // that nothing is new before it adds a song.
  config->ClearHiddenSongs();
  EXPECT_FALSE(flags->IsNew(0));
  ASSERT_TRUE(config->AddHiddenSong(12));
  EXPECT_TRUE(flags->IsNew(0));
  EXPECT_TRUE(flags->IsNew(3));
  Deliver(Message(102, LoginResponse{}));
  EXPECT_TRUE(flags->IsNew(0)) << "recomputed after a login answer";
  // Marker 1 was not new, so marking it seen must change nothing. Marker 0 was new and does move
  // on to seen.
  flags->MarkSeen(1);
  EXPECT_EQ(flags->Marker(1), GamePlay::NewFlagManager::kNone) << "seen only from new";
  flags->MarkSeen(0);
  EXPECT_FALSE(flags->IsNew(0)) << "seen stays seen";
  // The song is still there at this login and is removed afterwards. The marker must go without
  // another login to recompute it.
  Deliver(Message(102, LoginResponse{}));
  config->ClearHiddenSongs();
  EXPECT_FALSE(flags->IsNew(3));
}

// A login answer sets the ranks' renewal countdown from its own field,
// never from the energy countdown beside it; a time too long for the
// milliseconds cell stops at its largest whole second instead of wrapping.
TEST_F(MainPageStageTest, ALoginAnswerSetsTheRanksRenewalNotTheEnergyCountdown) {
  struct Case {
    uint32_t renewSeconds;
    int32_t energySeconds;
    int expectedMs;
  };
  // 259205 seconds become 259205000 ms, which fits an int. Thirty days would be 2592000000 ms,
  // above the largest int of 2147483647, so the value stops at 2147483000. The 600 beside a
  // renewal of 0 would show up if the wrong field were read.
  const Case cases[] = {
      {3 * 86400 + 5, 600, (3 * 86400 + 5) * 1000},
      {0, 600, 0},
      {30 * 86400, 0, std::numeric_limits<int>::max() / 1000 * 1000},
      {std::numeric_limits<uint32_t>::max(), 600, std::numeric_limits<int>::max() / 1000 * 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renewSeconds);
    LoginResponse answer;
    answer.rankRenewSeconds = c.renewSeconds;
    answer.player.energyCountdown = c.energySeconds;
    // The call returns a reference to the shared cell. It is preset to 1, which no case expects,
    // so a result of 0 proves that the answer wrote it.
    GetCountdownMs() = 1;
    Deliver(Message(102, answer));
    EXPECT_EQ(GetCountdownMs(), c.expectedMs);
  }
  GetCountdownMs() = 0;
}

TEST_F(MainPageStageTest, TheActivityPageButtonAndItsMarker) {
  Learned();
  GameConfig* config = GameConfig::GetInstance();
  config->SetFetePageHost("http://127.0.0.1:39102");
  // The player has seen version 3 and row 184 offers 4, so the marker shows. Row 185 switches the
  // button itself on. The rows are set before the entry that reads them.
  config->SetGameFeteVer(3);
  SetTableRows("vireo_SysParam_client", {{"184", "4"}, {"185", "1"}});
  MainPageUIImpl* page = EnterPage();
  EXPECT_TRUE(page->BtnFete->Visible);
  EXPECT_TRUE(page->Button4->Visible);
  // Opening the page stores the offered version as seen. The next entry compares 4 with 4 and
  // leaves the marker off.
  GamePlay::FeteManager::GetInstance()->OpenPage();
  EXPECT_EQ(config->GetFeteValue(), 4);
  EXPECT_FALSE(page->Button4->Visible);
  ASSERT_FALSE(shell.calls.empty());
  EXPECT_EQ(shell.calls.back(), "OpenSdkUrl http://127.0.0.1:39102/fete/gac/da_gclumo.html");
  game->ChangeStage(StageId::kMap);
  EnterPage();
  EXPECT_TRUE(page->BtnFete->Visible);
  EXPECT_FALSE(page->Button4->Visible) << "the button alone";

  // Version 5 is newer than the stored 4, yet the button stays away because row 185 is 0.
  SetTableRows("vireo_SysParam_client", {{"184", "5"}, {"185", "0"}});
  game->ChangeStage(StageId::kMap);
  EnterPage();
  EXPECT_FALSE(page->BtnFete->Visible);

  // Without a page address the version and the marker stay.
  SetTableRows("vireo_SysParam_client", {{"184", "6"}, {"185", "1"}});
  game->ChangeStage(StageId::kMap);
  EnterPage();
  // This scheme does not count as a page address. OpenPage then must not store version 6, or the
  // marker would vanish without the player having seen the page.
  config->SetFetePageHost("ftp://127.0.0.1");
  GamePlay::FeteManager::GetInstance()->OpenPage();
  EXPECT_EQ(config->GetFeteValue(), 4);
  EXPECT_TRUE(page->Button4->Visible);
}

}  // namespace

// The PaPa ranking (stage 40) on its shipped screen: the pages it asks for
// as the list is pulled, the answers it takes (and those of other screens
// it leaves alone), the busy server's repeats, the own panel by place, the
// renewal countdown, the buttons, and pages that claim more than they hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_timer.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/papa/papa_rank_stage.h"
#include "modes/papa/papa_rank_ui.h"
#include "modes/papa/papa_select_song_stage.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_391_417.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::PaPaRankImpl;
using GamePlay::PaPaRankStage;
namespace StageId = GamePlay::StageId;

// Expected strings are looked up in the loaded config at run time, so rewording a table entry does
// not break a test.
std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
std::string ErrorText(int code) { return GamePlay::GameConfig::GetInstance()->GetErrorText(code); }

// A rank request as it left: its kind and first index, or the sub id.
struct Sent {
  // The champion query carries no page fields, so the -1 defaults stand for "not a page request"
  // and keep kChampionQuery{405} unequal to any RankPage.
  int32_t id = 0;
  int32_t kind = -1;
  int32_t start = -1;
  int32_t count = -1;
  // Needed for comparing whole vectors of requests, which checks their order and number along with
  // their contents.
  bool operator==(const Sent&) const = default;
};
// gtest prints values through this operator, so a failed comparison shows the requests in words
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
  return out << "{" << s.id << " kind " << s.kind << " start " << s.start << " count " << s.count << "}";
}
const Sent kChampionQuery{405};
// 25 is the page size, so successive pages start at 0, 25 and 50.
Sent RankPage(int32_t start) { return {111, 16, start, 25}; }

class PaPaRankTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base fixture may skip the test, and then nothing below may run. TearDown asks the same
    // question before it undoes this setup.
    if (IsSkipped()) return;
    for (int id : {StageId::kSelectMode, StageId::kRank}) AddStage(id);
    game->AddStage(new GamePlay::PaPaSelectSongStage(game.get()));
    // The pointer is kept to reach the screen and call Update directly. The fixture never deletes
    // it.
    stage = new PaPaRankStage(game.get());
    game->AddStage(stage);
    // Both counters are static and outlive a stage object, so a test that used them up would
    // starve the next one without this reset.
    PaPaRankStage::pageRetries = PaPaRankStage::championRetries = PaPaRankStage::kRetries;
    // Runs for each outgoing message and keeps just the two kinds the tests compare. It captures
    // the fixture, so it writes into this test's own `sent`.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // The ranking's own requests; a login also asks for balances and more.
      if (const auto* b = r.Body<FetchRankRequest>()) sent.push_back({111, b->rankKind, b->firstIndex, b->count});
      if (r.Body<FetchPaPaPlayerRequest>()) sent.push_back(kChampionQuery);
    });
    SetConnected(true);
    game->loginPlatform = 2;
    std::strcpy(game->openId, "me-player");
    // Returns a reference to a countdown shared beyond the stage, so each test starts from a
    // run-out one and sets its own time if it needs it.
    GetCountdownMs() = 0;
    // Home leads to the song list, not to its first visit's tutorial.
    GamePlay::GameConfig::GetInstance()->SetPublicConfig(GamePlay::PaPaSelectSongStage::kLearnKey, "True");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The message and user data live in singletons that survive the fixture. Pending requests,
      // loading screens and the nickname have to be cleared here or they reach the next test.
      GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
      while (IsLoadingShown()) HideLoading();
      SetNickname("");
    }
    lbtest::ScreenTest::TearDown();
  }

  // Safe to call repeatedly in one test: the stage keeps its window and rows between visits, which
  // several tests rely on after a trip to kSelectMode.
  void Enter() {
    game->ChangeStage(StageId::kPaPaRank);
    Frames(2);
  }
  // Null until the stage is first entered. After that the window stays reachable even while
  // another stage is current.
  PaPaRankImpl* Screen() const { return stage->GetWindow(); }
  // A page of kind 16: `count` players from `start`, "p<rank>" each.
  static FetchRankResponse Page(int total, int start, int count, int ownRank = 0) {
    FetchRankResponse page;
    page.rankKind = 16;
    page.value8 = static_cast<uint16_t>(total);
    page.value9 = static_cast<uint16_t>(start);
    page.wM_ushNumber = static_cast<uint16_t>(count);
    page.value12 = static_cast<uint32_t>(ownRank);
    // The count field keeps whatever the caller claims, but filling stops at the 25 slots of the
    // entry array.
    for (int i = 0; i < count && i < 25; ++i) {
      const std::string id = "p" + std::to_string(start + i + 1);
      std::strcpy(page.entries[i].openId, id.c_str());
      std::strcpy(page.entries[i].nickName, ("Player " + id).c_str());
      page.entries[i].score = static_cast<uint32_t>(900000 - 1000 * (start + i));
    }
    return page;
  }
  void DeliverPage(const FetchRankResponse& page) { Deliver(Message(112, page)); }
  // The result is taken signed and cast to the unsigned field, so error ids can be passed as they
  // are.
  void DeliverChampion(int16_t result, int32_t count) {
    FetchPaPaPlayerResponse answer;
    answer.result = static_cast<uint16_t>(result);
    answer.value2 = static_cast<uint32_t>(count);
    Deliver(SubMessage(406, answer));
  }
  // The list scrolled to `offset` as a finger's drag moves it: past its
  // largest offset while pulled beyond its end.
  void ScrollTo(int32_t offset) { Screen()->lstRank->SetScrollY(offset); }
  int32_t Rows() const { return Screen()->GetEntryCount(); }
  // snprintf cuts a long name to the field and always terminates it. An empty name restores the
  // neutral state.
  static void SetNickname(const std::string& name) {
    UserInfoNotify info;
    std::snprintf(info.text2, sizeof info.text2, "%s", name.c_str());
    GamePlay::MessageManager::GetInstance()->SetUserInfo(info);
  }
  // Hands over the requests recorded so far and empties the record, so each expectation covers
  // only what was sent since the previous call.
  std::vector<Sent> Take() {
    std::vector<Sent> out;
    out.swap(sent);
    return out;
  }
  // A multi-picture's state, -1 while it (or its panel) is hidden.
  static int State(MYUI::Control* root, const char* name) {
    auto* p = MYUI::ControlAs<MYUI::MultiPicture>(root->FindControlByName(name));
    if (p == nullptr) return -100;
    for (MYUI::Control* c = p; c != nullptr && c != root; c = c->Parent)
      if (!c->Visible) return -1;
    return static_cast<int>(p->State);
  }

  PaPaRankStage* stage = nullptr;
  std::vector<Sent> sent;
};

// [SECTION] Pages

TEST_F(PaPaRankTest, SixtyPlayersComeInThreePagesAsTheListIsPulled) {
  Enter();
  EXPECT_EQ(Take(), (std::vector<Sent>{RankPage(0), kChampionQuery}));
  DeliverPage(Page(60, 0, 25, 17));
  // A frame has to pass after a page arrives before MaxScrollY is read for the longer list.
  Frames(1);
  ASSERT_EQ(Rows(), 25);
  MYUI::ListBoxAdv* list = Screen()->lstRank;
  ScrollTo(list->MaxScrollY + 40);
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(25)});
  DeliverPage(Page(60, 25, 25, 17));
  Frames(1);
  // Going back inside the list ends the previous pull. Without it the next pull would count as the
  // same one and ask for nothing.
  ScrollTo(list->MaxScrollY / 2);
  ScrollTo(list->MaxScrollY + 40);
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(50)});
  DeliverPage(Page(60, 50, 10, 17));
  Frames(1);
  ASSERT_EQ(Rows(), 60);
  ScrollTo(list->MaxScrollY / 2);
  ScrollTo(list->MaxScrollY + 40);
  EXPECT_TRUE(Take().empty()) << "the list holds all 60";
  // Each row carries its player and place.
  MYUI::Control* first = list->Items[0];
  MYUI::Control* thirtyFirst = list->Items[30];
  EXPECT_EQ(first->UserString, "p1");
  EXPECT_EQ(State(first, "mpicTop3"), 0);
  EXPECT_EQ(thirtyFirst->UserString, "p31");
  EXPECT_EQ(State(thirtyFirst, "mpicTop3"), -1);
  // Place 31 is written with three digit pictures as 0, 3, 1, and the medal picture checked above
  // stays hidden because the place is beyond the third.
  EXPECT_EQ((std::vector<int>{State(thirtyFirst, "mpicRank1"), State(thirtyFirst, "mpicRank2"),
                              State(thirtyFirst, "mpicRank3")}),
            (std::vector<int>{0, 3, 1}));
  auto* score = MYUI::ControlAs<MYUI::Label>(thirtyFirst->FindControlByName("lblScore"));
  EXPECT_EQ(score->GetTextA(), "870000");
  // Leaving and coming back asks only the champion again.
  game->ChangeStage(StageId::kSelectMode);
  Enter();
  EXPECT_EQ(Take(), std::vector<Sent>{kChampionQuery});
}

// A total of 0 counts as a full answer, so the second entry asks for the champion only and sends
// no page request.
TEST_F(PaPaRankTest, AnEmptyRankingShowsItsTipAndIsNotAskedAgain) {
  Enter();
  Take();
  DeliverPage(Page(0, 0, 0));
  EXPECT_TRUE(Screen()->lblNoFriendTips->Visible);
  EXPECT_EQ(Screen()->lblNoFriendTips->GetTextA(), Text(TextId::kPaPaRankEmpty));
  EXPECT_EQ(Rows(), 0);
  game->ChangeStage(StageId::kSelectMode);
  Enter();
  EXPECT_EQ(Take(), std::vector<Sent>{kChampionQuery});
}

TEST_F(PaPaRankTest, ABusyServerIsAskedFiveTimesMoreAndThenLeftAlone) {
  Enter();
  Take();
  FetchRankResponse busy = Page(0, 0, 0);
  busy.result = static_cast<uint16_t>(ErrorId::kServerBusy);
  // Six busy answers against five repeats: the first five each send the same page request again,
  // the sixth sends nothing, and no alert is raised.
  for (int i = 0; i < 6; ++i) DeliverPage(busy);
  EXPECT_EQ(Take(), std::vector<Sent>(5, RankPage(0)));
  EXPECT_TRUE(alerts.shown.empty());
  // Another answer gives the five back.
  DeliverPage(Page(60, 0, 25));
  Frames(1);
  ScrollTo(Screen()->lstRank->MaxScrollY + 40);
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(25)});
  // The repeats ask for the page that was outstanding, here the one from 25, and do not fall back
  // to the start.
  for (int i = 0; i < 6; ++i) DeliverPage(busy);
  EXPECT_EQ(Take(), std::vector<Sent>(5, RankPage(25)));

  // The champion answer keeps its own count.
  game->ChangeStage(StageId::kSelectMode);
  Enter();
  Take();
  // The page repeats are used up at this point, so five champion repeats show that the two
  // counters are separate.
  for (int i = 0; i < 6; ++i) DeliverChampion(ErrorId::kServerBusy, 0);
  EXPECT_EQ(Take(), std::vector<Sent>(5, kChampionQuery));
  DeliverChampion(9, 0);
  const std::string ok = Text(TextId::kMessageOk);
  // The list holds this one alert, so none of the busy answers before it, for pages or champion,
  // showed anything.
  EXPECT_EQ(alerts.shown, std::vector<std::string>{"[] " + ErrorText(9) + " <" + ok + ">"});
}

TEST_F(PaPaRankTest, FailedPagesAreShownOnlyWhenTheyAreThisScreens) {
  const std::string ok = Text(TextId::kMessageOk);
  // `asked` tells whether a page request is still open when the failure arrives, and `shown`
  // whether an alert must follow. An alert needs all three: kind 16, an open request, and an error
  // other than the two ranking states.
  const struct {
    int32_t kind;
    int32_t result;
    bool asked;
    bool shown;
  } cases[] = {
      {16, ErrorId::kRankNotReady, true, false},
      {16, ErrorId::kRankClosed, true, false},
      {16, 7, true, true},
      // Another screen's rank kinds, and a page nobody here asked for.
      {15, 7, true, false},
      {0, 7, true, false},
      {16, 7, false, false},
  };
  for (const auto& c : cases) {
    alerts.shown.clear();
    Enter();
    if (!c.asked) DeliverPage(Page(0, 0, 0));  // the one page asked for came
    Take();
    FetchRankResponse failed = Page(0, 0, 0);
    failed.rankKind = static_cast<uint8_t>(c.kind);
    failed.result = static_cast<uint16_t>(c.result);
    DeliverPage(failed);
    const std::vector<std::string> expected =
        c.shown ? std::vector<std::string>{"[] " + ErrorText(c.result) + " <" + ok + ">"} : std::vector<std::string>{};
    EXPECT_EQ(alerts.shown, expected) << c.kind << "/" << c.result << "/" << c.asked;
    // Unlike a busy answer, none of these failures leads to a repeated request.
    EXPECT_TRUE(Take().empty()) << c.kind << "/" << c.result;
    game->ChangeStage(StageId::kSelectMode);
  }
  // Other screens' busy answers use none of this screen's repeats.
  Enter();
  Take();
  FetchRankResponse busy = Page(0, 0, 0);
  busy.rankKind = 15;
  busy.result = static_cast<uint16_t>(ErrorId::kServerBusy);
  DeliverPage(busy);
  EXPECT_TRUE(Take().empty());
  // A counter still at its full value proves that the kind check comes before a repeat is spent.
  EXPECT_EQ(PaPaRankStage::pageRetries, PaPaRankStage::kRetries);
}

TEST_F(PaPaRankTest, ASongRankingPageEmptiesTheListAndTheNextEntryAsksFromTheStart) {
  Enter();
  DeliverPage(Page(60, 0, 25));
  // Delivered without a pull, and still appended after the first 25 rows to make 50.
  DeliverPage(Page(60, 25, 25));
  ASSERT_EQ(Rows(), 50);
  game->ChangeStage(StageId::kSelectMode);
  Take();
  FetchRankResponse songPage;
  songPage.rankKind = 15;
  // Arrives while another stage is current, so the list is emptied at once but the request waits
  // for the next entry.
  DeliverPage(songPage);
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(Take().empty()) << "not asked while another stage is current";
  Enter();
  EXPECT_EQ(Take(), (std::vector<Sent>{RankPage(0), kChampionQuery}));
  // A change of a song's champion or rank (414 of kinds 1 and 2) does the same.
  DeliverPage(Page(60, 0, 25));
  Take();
  // Kinds 1 and 2 each ask for the first page again, although the request from kind 1 has no
  // answer yet. Kind 3 sends nothing, hence two requests from three changes.
  for (uint8_t kind : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    PaPaPlayerInfoNotify change;
    change.kind = kind;
    Deliver(SubMessage(414, change));
  }
  EXPECT_EQ(Take(), (std::vector<Sent>{RankPage(0), RankPage(0)}));
}

TEST_F(PaPaRankTest, ALoginOnTheRankingStartsItAgain) {
  Enter();
  DeliverPage(Page(30, 0, 25, 1));
  DeliverChampion(0, 4);
  Take();
  Deliver(Message(102, LoginResponse{}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(Screen()->pnlHaveChampionNum->Visible);
  EXPECT_FALSE(Screen()->picEffChampionCrown->Visible);
  // -1 means the total is not known yet, as opposed to 0, which is a known empty ranking and would
  // stop the screen from asking.
  EXPECT_EQ(stage->Total(), -1);
  EXPECT_EQ(Take(), (std::vector<Sent>{RankPage(0), kChampionQuery}));
  // Elsewhere it is only reset.
  game->ChangeStage(StageId::kSelectMode);
  Take();
  Deliver(Message(102, LoginResponse{}));
  EXPECT_TRUE(Take().empty());
}

TEST_F(PaPaRankTest, AnswersBeforeTheScreenExistsAreDropped) {
  DeliverPage(Page(10, 0, 10, 3));
  Deliver(Message(102, LoginResponse{}));
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(Take().empty());
  Enter();
  // The page delivered before the window existed was not stored for later, so the list opens
  // empty.
  EXPECT_EQ(Rows(), 0);
}

// [SECTION] The own panel

TEST_F(PaPaRankTest, TheOwnPanelShowsThePlaceAsCrownMedalOrDigits) {
  // Without a share id left to offer, btnShare would stay hidden whatever the place, and the
  // `share` column could not be checked.
  links.shareIds = {PaPaRankImpl::kShareId};
  Enter();
  const struct {
    int32_t rank;
    bool noRankTip, crown, share;
    // Medal states count from 0, so place 3 gives 2. Place 17 is padded to 0, 1, 7, and a place
    // beyond three digits such as 1234 is capped at 999. A -1 stands for a hidden picture.
    int frame, medal, digits[3];
  } cases[] = {
      {0, true, false, false, 0, -1, {-1, -1, -1}},
      {1, false, true, true, 1, -1, {-1, -1, -1}},
      {3, false, false, true, 0, 2, {-1, -1, -1}},
      {17, false, false, true, 0, -1, {0, 1, 7}},
      {1234, false, false, true, 0, -1, {9, 9, 9}},
  };
  PaPaRankImpl* s = Screen();
  for (const auto& c : cases) {
    // A page that starts at 0 replaces the rows, so every case begins from a one-row list and
    // differs only in the own place.
    DeliverPage(Page(60, 0, 1, c.rank));
    EXPECT_EQ(s->lblNoRankTips->Visible, c.noRankTip) << c.rank;
    EXPECT_EQ(s->picEffChampionCrown->Visible, c.crown) << c.rank;
    EXPECT_EQ(s->picEffChampionLight->Visible, c.crown) << c.rank;
    EXPECT_EQ(s->btnShare->Visible, c.share) << c.rank;
    EXPECT_EQ(static_cast<int>(s->mpicProfileFrame->State), c.frame) << c.rank;
    EXPECT_EQ(s->pnlRankNum->Visible, c.rank > 1) << c.rank;
    EXPECT_EQ(State(s->pnlChampionRank, "mpicTop3"), c.medal) << c.rank;
    EXPECT_EQ((std::vector<int>{State(s->pnlChampionRank, "mpicRank1"), State(s->pnlChampionRank, "mpicRank2"),
                                State(s->pnlChampionRank, "mpicRank3")}),
              std::vector<int>(std::begin(c.digits), std::end(c.digits)))
        << c.rank;
  }
  EXPECT_EQ(s->lblNoRankTips->GetTextA(), Text(TextId::kPaPaRankNoPlace));
  // The player's own row is lit.
  DeliverPage(Page(3, 0, 3, 2));
  std::strcpy(game->openId, "p2");
  // Delivered again after the id has changed, so that the rows are built for player "p2".
  DeliverPage(Page(3, 0, 3, 2));
  auto shown = [](MYUI::Control* row, const char* name) { return row->FindControlByName(name)->Visible; };
  EXPECT_FALSE(shown(s->lstRank->Items[0], "picSelfBG"));
  EXPECT_TRUE(shown(s->lstRank->Items[0], "picBG"));
  EXPECT_TRUE(shown(s->lstRank->Items[1], "picSelfBG"));
  EXPECT_FALSE(shown(s->lstRank->Items[1], "picBG"));
}

TEST_F(PaPaRankTest, ThePlayersPaPaRankShowsItsNumberOrItsTip) {
  Enter();
  DeliverChampion(0, 0);
  EXPECT_TRUE(Screen()->lblNoChampionTips->Visible);
  EXPECT_EQ(Screen()->lblNoChampionTips->GetTextA(), Text(TextId::kPaPaNoRank));
  EXPECT_FALSE(Screen()->pnlHaveChampionNum->Visible);
  DeliverChampion(0, 7);
  EXPECT_FALSE(Screen()->lblNoChampionTips->Visible);
  EXPECT_TRUE(Screen()->pnlHaveChampionNum->Visible);
  EXPECT_EQ(Screen()->lblChampionNum->GetTextA(), "7");
  // Only while the ranking is current.
  game->ChangeStage(StageId::kSelectMode);
  DeliverChampion(0, 9);
  // The 9 arrived while another stage was current and was ignored, so the label keeps the 7 from
  // before.
  EXPECT_EQ(Screen()->lblChampionNum->GetTextA(), "7");
}

TEST_F(PaPaRankTest, AGuestIsToldToLogInWithAnAccount) {
  // Two days and five hours to the renewal, known before the screen opens.
  GetCountdownMs() = (2 * 86400 + 5 * 3600) * 1000;
  for (int platform : {5, 2}) {
    game->loginPlatform = platform;
    Enter();
    EXPECT_EQ(Screen()->LabelNoRankTips->Visible, platform == 5);
    // The renewal line is whole from the first frame, before any tick.
    EXPECT_TRUE(Screen()->lblRankRenewPrefix->Visible);
    EXPECT_EQ(Screen()->lblRankRenewTime->GetTextA(), WStringToUtf8(GamePlay::FormatLargestTimeUnit(2 * 86400 + 5 * 3600)));
    if (platform == 5) {
      EXPECT_TRUE(DrawnApart(Screen(), {"lblRankRenewPrefix", "lblRankRenewTime"}));
      // The ranking is everyone's; the line stands inside the empty box.
      EXPECT_EQ(Screen()->LabelNoRankTips->GetTextA(), Text(TextId::kGuestCannotRankEveryone));
      // Gives the layout time to settle before positions and sizes are compared.
      Frames(2);
      EXPECT_TRUE(DrawnApart(Screen(), {"LabelNoRankTips", "lblTips"}));
      const MYUI::Point tip = Screen()->LabelNoRankTips->GetScreenPosition();
      const MYUI::Size tipSize = Screen()->LabelNoRankTips->CurrentSize;
      const MYUI::Point box = Screen()->lstRank->GetScreenPosition();
      const MYUI::Size boxSize = Screen()->lstRank->CurrentSize;
      // Compares all four edges in screen coordinates, because the label and the list need not
      // share a parent.
      EXPECT_TRUE(tip.x >= box.x && tip.x + tipSize.width <= box.x + boxSize.width && tip.y >= box.y &&
                  tip.y + tipSize.height <= box.y + boxSize.height)
          << "the line stands in the box it explains";
      SaveScreen("papa_rank_guest");
    }
    game->ChangeStage(StageId::kSelectMode);
  }
}

// [SECTION] The renewal countdown

TEST_F(PaPaRankTest, TheCountdownTurnsIntoTheRenewalTextAtTheConfiguredHour) {
  Enter();
  PaPaRankImpl* s = Screen();
  // The renewal hours in milliseconds. At or below this remaining time the screen shows the
  // renewal text in place of a countdown.
  const int32_t window = GamePlay::GameConfig::GetInstance()->info.RankRenewHour * 3600 * 1000;
  ASSERT_GT(window, 0);
  const int32_t panel = s->pnlRankRenewTimeTips->CurrentSize.width;
  TextUtil* text = TextUtil::GetInstance();
  // Opened with the countdown run out: the renewal text at once, never the
  // prefix alone.
  EXPECT_FALSE(s->lblRankRenewPrefix->Visible);
  EXPECT_EQ(s->lblRankRenewTime->GetTextA(), GamePlay::GameConfig::GetInstance()->info.WeekFloorRefreashTextNew);

  // Update takes its 16 ms off before choosing the text, so this lands exactly on the window, and
  // the limit itself already belongs to the renewal text.
  GetCountdownMs() = window + 16;
  stage->Update(16);
  EXPECT_EQ(GetCountdownMs(), window);
  const std::string refreshing = GamePlay::GameConfig::GetInstance()->info.WeekFloorRefreashTextNew;
  EXPECT_FALSE(s->lblRankRenewPrefix->Visible);
  EXPECT_EQ(s->lblRankRenewTime->GetTextA(), refreshing);
  EXPECT_EQ(s->lblRankRenewTime->Position.x, (panel - text->MeasureText(s->lblRankRenewTime, refreshing.c_str())) / 2);

  // One millisecond more after the same tick is the smallest remaining time that still shows the
  // prefix and a time. The formatter takes whole seconds, hence the division by 1000 below.
  GetCountdownMs() = window + 1 + 16;
  stage->Update(16);
  const std::string time = WStringToUtf8(GamePlay::FormatLargestTimeUnit((window + 1) / 1000));
  EXPECT_EQ(s->lblRankRenewTime->GetTextA(), time);
  ASSERT_TRUE(s->lblRankRenewPrefix->Visible);
  const int32_t prefix = text->MeasureText(s->lblRankRenewPrefix, Text(TextId::kPaPaRankRenewIn).c_str());
  const int32_t timeWidth = text->MeasureText(s->lblRankRenewTime, time.c_str());
  // Prefix and time are centred together as one line with a gap of 2. With a panel of 200, a
  // prefix of 60 and a time of 38, x is 50 and the time starts at 112, leaving 50 free on both
  // sides.
  const int32_t x = (panel - 2 - prefix - timeWidth) / 2;
  EXPECT_EQ(s->lblRankRenewPrefix->Position.x, x);
  EXPECT_EQ(s->lblRankRenewTime->Position.x, x + prefix + 2);
}

// [SECTION] Scrolling and buttons

TEST_F(PaPaRankTest, APullPastTheEndAsksOnceUntilTheListSettles) {
  Enter();
  DeliverPage(Page(100, 0, 25));
  Frames(1);
  Take();
  MYUI::ListBoxAdv* list = Screen()->lstRank;
  const int32_t end = list->MaxScrollY;
  ScrollTo(end + 30);
  ScrollTo(end + 10);  // springing back: not a pull
  // Equal to the earlier reach, and the next step exceeds it, so both belong to the first pull.
  // Later, 25 falls short of the 50 reached before and therefore counts as a new pull.
  ScrollTo(end + 30);  // as far as before
  ScrollTo(end + 50);  // further
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(25)}) << "one pull, one page";
  ScrollTo(end + 20);
  ScrollTo(end + 25);  // pulled again, but less far: asks again
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(25)});
  ScrollTo(end - 200);
  ScrollTo(end - 100);  // settled inside the list
  ScrollTo(end + 60);
  EXPECT_EQ(Take(), std::vector<Sent>{RankPage(25)}) << "re-armed";
}

TEST_F(PaPaRankTest, ButtonsGoHomeShowTheRulesAndShare) {
  links.shareIds = {PaPaRankImpl::kShareId};
  Enter();
  DeliverPage(Page(3, 0, 3, 2));
  Frames(1);
  // Drops the sounds made while entering, so the order checked at the end starts with the help
  // button.
  ClearRecords();
  ASSERT_TRUE(Press("btnHelp"));
  ASSERT_NE(Screen()->RulesPopup(), nullptr);
  EXPECT_TRUE(Screen()->RulesPopup()->Visible);
  EXPECT_EQ(Screen()->RulesPopup()->kind, FloorDetailUIImpl::kPaPaRank);
  Screen()->RulesPopup()->SetVisible(false);
  Frames(1);

  links.calls.clear();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(links.calls, std::vector<std::string>{"OpenShareBoard 110 -1"});
  // The link service here only records the call, so the test reports the board's opening and
  // closing to the screen by hand.
  Screen()->OnShareBoardOpen();
  EXPECT_FALSE(Screen()->btnHome->Visible);
  EXPECT_FALSE(Screen()->btnShare->Visible);
  Screen()->OnShareBoardClose();
  Frames(1);
  EXPECT_TRUE(Screen()->btnHome->Visible);
  // The button comes back because the player has a place, 2, from the page delivered above.
  EXPECT_TRUE(Screen()->btnShare->Visible);
  // Shared to both already: the press only hides the button.
  links.shareIds.clear();
  links.calls.clear();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_TRUE(links.calls.empty());
  EXPECT_FALSE(Screen()->btnShare->Visible);
  EXPECT_TRUE(Screen()->btnHome->Visible);

  ASSERT_TRUE(Press("btnHome"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
  // Checked first because the next line reads three elements. Four presses were made but 2, 2, 3
  // is expected, so one of the two share presses makes no sound.
  ASSERT_GE(Sounds().size(), 3u);
  EXPECT_EQ(std::vector<int>(Sounds().begin(), Sounds().begin() + 3), (std::vector<int>{2, 2, 3}))
      << "help, share, home (then the song list's music)";
  EXPECT_FALSE(Screen()->Visible);
}

// [SECTION] Pages that claim more than they hold

TEST_F(PaPaRankTest, APageShowsOnlyTheRowsItHolds) {
  Enter();
  FetchRankResponse page = Page(60, 0, 25);
  page.wM_ushNumber = 40;  // more than the page's 25 slots
  std::memset(page.entries[0].nickName, 'A', sizeof page.entries[0].nickName);  // no terminator
  DeliverPage(page);
  // The claimed 40 is cut to the 25 slots that the message really has.
  EXPECT_EQ(Rows(), 25);
  auto* name = MYUI::ControlAs<MYUI::Label>(Screen()->lstRank->Items[0]->FindControlByName("lblName"));
  // The full field is taken as the name, so reading stops at the field's size and does not depend
  // on a terminator.
  EXPECT_EQ(name->UserString, std::string(sizeof page.entries[0].nickName, 'A'));
  DeliverPage(Page(10, 0, 25));  // more than the total
  EXPECT_EQ(Rows(), 10);
  FetchRankResponse late = Page(10, 8, 25);  // past the total from its start
  DeliverPage(late);
  // Only indexes 8 and 9 lie below the total of 10, so two rows are taken. They are appended
  // without matching them against rows already there: 10 + 2 = 12.
  EXPECT_EQ(Rows(), 12);
}

// [SECTION] The picture

TEST_F(PaPaRankTest, TheRankingAsThePlayerSeesIt) {
  links.shareIds = {PaPaRankImpl::kShareId};
  // The id matches the fourth row and the page also gives 4 as the own place, so the list and the
  // own panel agree in the saved picture.
  std::strcpy(game->openId, "p4");
  GetCountdownMs() = 3 * 24 * 3600 * 1000;
  SetNickname("Tester");
  Enter();
  DeliverPage(Page(60, 0, 25, 4));
  DeliverChampion(0, 17);
  stage->Update(16);
  Frames(3);
  PaPaRankImpl* s = Screen();
  EXPECT_TRUE(DrawnApart(s, {"btnHome", "lblTitle", "pnlRankRenewTimeTips", "btnHelp", "btnShare", "lstRank",
                             "lblTips", "lblChampionName", "pnlRankNum", "lblChampionNumDecription",
                             "pnlHaveChampionNum"}));
  EXPECT_TRUE(DrawnApart(s, {"lblRankRenewPrefix", "lblRankRenewTime"}));
  // Index 3 is place 4, the first one past the medals, so its number is drawn in mpicRank3.
  MYUI::Control* row = s->lstRank->Items[3];
  EXPECT_TRUE(DrawnApart(row, {"mpicRank3", "picPlayerProfile", "lblName", "lblScore"}));
  SaveScreen("papa_rank");
}

}  // namespace

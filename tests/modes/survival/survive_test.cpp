// Survival through the shipped layouts: the start stage and screen (the
// activity's song and cover, the friends' ranking by pages, the marquee,
// the start with its energy flight) and the result stage and screen (the
// run's seconds sent once, the rolled result, rank digits, passed
// friends, the rank change, reconnection, return and retry).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "gameplay/play/play_start.h"
#include "modes/survival/survive_begin_stage.h"
#include "modes/survival/survive_begin_ui.h"
#include "modes/survival/survive_end_stage.h"
#include "modes/survival/survive_end_ui.h"
#include "net/protocol/codec.h"
#include "net/protocol/subs_451_487.h"
#include "net/recon_process.h"
#include "platform/utf8.h"
#include "support/started_play.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/list_box.h"

namespace {

using GamePlay::SurviveBeginStage;
using GamePlay::SurviveEndStage;
namespace StageId = GamePlay::StageId;

// The path is relative to the test's data folder, and its last part, first_light.png, is the name
// that OnFinish and OnError take for this cover.
constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";
constexpr int32_t kActivity = 7;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
std::string Text(int32_t id) { return Config()->GetTableText(id); }

// Cuts the text to N - 1 bytes, so the zeroed last byte always ends the string; a field of 37
// bytes holds 36 of text.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

RankPlayerInfo Row(const std::string& openId, const std::string& nick, uint32_t score) {
  RankPlayerInfo e;
  Put(e.openId, openId);
  Put(e.nickName, nick);
  e.score = score;
  return e;
}

// Rows `first` .. `first + count - 1` of a ranking of `total`; friend-NN
// with falling seconds.
SurviveBeginResponse Page(uint16_t total, uint16_t first, uint16_t count) {
  // Page(30, 25, 5) gives friend-26 to friend-30 with 175 down to 171 seconds. The arguments are
  // not checked against each other, so a test can build a page that runs past its own total.
  SurviveBeginResponse p;
  p.total = total;
  p.first = first;
  for (uint16_t i = 0; i < count; ++i)
    p.entries.push_back(Row("friend-" + std::to_string(first + i + 1), "Friend " + std::to_string(first + i + 1),
                            200u - (first + i)));
  p.entryCount = count;
  // The two values of the head of the screen: value2 ends up in Label5 and value3, with the
  // seconds word, in Label4. They do not depend on the rows.
  p.value2 = 6;
  p.value3 = 150;
  return p;
}

// Runs the real start, result and game stages on a clock the test moves itself. Answers are put in
// through Deliver or SetActivity, what the screens do is read back from the recorded requests,
// alerts, sounds and link calls, and the neighbouring stages serve as places to arrive at.
class SurvivalTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skipped base set-up leaves the rest undone; TearDown asks the same question so that it
    // does not take down what was never built.
    if (IsSkipped()) return;
    // The source reads now_ through this fixture on each query, so adding to now_ is enough to
    // move the time.
    clock_ = std::make_unique<lbtest::ScopedTimeSource>([this] { return now_; });
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    // The table is loaded anew for each test, so a song entry changed in place by one test is not
    // carried into the next.
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kLoading, StageId::kMainPage, StageId::kRankChange}) AddStage(id);
    play = AddRealStage<GamePlay::GameStage>();
    begin = AddRealStage<SurviveBeginStage>();
    end = AddRealStage<SurviveEndStage>();
    // Song 1 with code 7, which stands for key mode 1 and level 1; tests that need another song or
    // code send a new answer before they enter the screen.
    SetActivity(1, 7);
    // Rows with this id are the player's own: the ranking gives them another background and the
    // passed friends leave them out.
    std::strcpy(game->openId, "me-01");
    // With the charge on, a start costs one unit and flies it across the screen; three units leave
    // room for a start and a refund.
    links.energyCharged = true;
    links.energy = 3;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kMainPage);  // the screens let go of their boards
      // The chosen song, the chart's key mode and difficulty, the play mode and the activity are
      // shared by the whole process, so they are set back by hand.
      GamePlay::ShareChosenSong(-1);
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      game->playMode = GamePlay::kPlayNormal;
      SetActivity(0, 0);
      // The pull mark is reached through the class and not through a screen object, so it outlives
      // the screen and would let one test's gesture swallow the next one's request.
      SurviveBeginUIImpl::PullOffset() = -1;
      // The clock's lambda points into this fixture, so it is given up before the base fixture
      // comes down.
      clock_.reset();
    }
    lbtest::SongScreensTest::TearDown();
  }

  // The main page's survival answer as the connection manager keeps it.
  void SetActivity(uint16_t songId, uint8_t code) {
    // The answer goes through the message manager like one from the server, so the stages find it
    // by their normal route. It must be in place before the start screen is entered.
    FetchSurviveActInfoResponse a;
    a.activityId = kActivity;
    a.songId = songId;
    a.levelKey = code;
    MessageRecord r = SubMessage(451, a);
    GamePlay::MessageManager::GetInstance()->HanderMessage(&r);
  }
  // Goes by way of the main page so that entering counts as a new visit even when the start stage
  // is the current one. The cover is written first because the stage looks for it on entry;
  // passing false does not remove a cover already on disk.
  void EnterBegin(bool withCover = true) {
    if (withCover) data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(SurviveBeginStage::kStageId);
    Frames(1);
  }
  SurviveBeginUIImpl* Begin() { return begin->GetWindow(); }
  SurviveEndUIImpl* End() { return end->GetWindow(); }
  MYUI::Control* RowAt(size_t i) { return Begin()->ListTotalRank->Items.at(i); }
  template <class T = MYUI::Control>
  T* In(MYUI::Control* row, const char* name) {
    // Gives null when the row has no such control or it is of another type, so callers that follow
    // the pointer rely on the layout's names.
    return dynamic_cast<T*>(row->FindControlByName(name));
  }
  // Frames of `ms` each through the current stage, the clock moving with them.
  void Step(int ms, int frames = 1) {
    // The clock moves before the update, so timers that add up ms and checks that read the time
    // agree within a frame. The stage is looked up anew each round: once a start has led to the
    // loading stage, the remaining rounds only draw frames.
    for (int i = 0; i < frames; ++i) {
      now_ += static_cast<uint32_t>(ms);
      if (game->GetCurrentStageId() == SurviveBeginStage::kStageId) begin->Update(ms);
      else if (game->GetCurrentStageId() == SurviveEndStage::kStageId) end->Update(ms);
      GameFrame();
    }
  }
  // An alert is recorded as title in square brackets, text, then buttons in angle brackets; an
  // alert without a title therefore begins with "[]".
  std::string CoverErrorBox() { return "[" + Text(1055) + "] " + Text(1057) + " <" + Text(1062) + ">"; }

  SurviveBeginStage* begin = nullptr;
  SurviveEndStage* end = nullptr;
  GamePlay::GameStage* play = nullptr;
  // Starts well above zero because ArriveFromGame stores times from this clock, and a pause time
  // of 0 there means that no pause is running.
  uint32_t now_ = 100000;
  std::unique_ptr<lbtest::ScopedTimeSource> clock_;
};

// [SECTION] the start stage

TEST_F(SurvivalTest, EnterAsksForTheFirstPageAndStartsOnlyWithTheCover) {
  EnterBegin(false);
  EXPECT_EQ(GamePlay::CurrentGameKind(), GamePlay::kGameKeyMode);
  EXPECT_TRUE(Begin()->Visible);
  // 452 is the request for a ranking page, answered by 453.
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{452}));
  auto* manager = GamePlay::DownloadManager::GetInstance();
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "the missing cover, once";
  EXPECT_TRUE(begin->IsCoverRequested());
  EXPECT_FALSE(begin->IsCoverReady());

  // The start sequence ends first; the game waits for the cover.
  ASSERT_TRUE(Press("BtnStart"));
  // 21 frames of 50 ms make 1050 ms, just past the 1000 ms the flight takes to lead into the game,
  // so only the cover can still hold the start back.
  Step(50, 21);
  EXPECT_TRUE(Begin()->IsStartDone());
  EXPECT_EQ(game->GetCurrentStageId(), SurviveBeginStage::kStageId);
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The file has to be on disk before this call, since the stage decodes it here and treats a file
  // it cannot read as a cover error.
  begin->OnFinish("first_light.png");
  // Neither the finished download nor the finished flight changes the stage by itself; the next
  // update sees both conditions met and moves on.
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 1) << "the activity's song";
  EXPECT_EQ(game->playMode, GamePlay::kPlaySurvival);
}

TEST_F(SurvivalTest, CoverOnDiskAsksForTheTitleInTheBackgroundAndStartsAtOnce) {
  EnterBegin();
  EXPECT_TRUE(begin->IsCoverReady());
  EXPECT_FALSE(begin->IsCoverRequested());
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 1u) << "the title picture, priority 1";
  // Without the charge there is nothing to spend, so a start has to work with no energy left and
  // be done at the press, with the stage change following on the next update.
  links.energyCharged = false;
  links.energy = 0;
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_TRUE(Begin()->IsStartDone()) << "no charge: no flight, no alert";
  EXPECT_EQ(links.energy, 0);
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
}

// The four cases fit (code - 1) / 5 for the key mode and (code - 1) % 5 for the level: code 7
// gives 6 / 5 = 1 and 6 % 5 = 1, code 15 gives 14 / 5 = 2 and 14 % 5 = 4.
TEST_F(SurvivalTest, TheDifficultyCodeNamesKeyModeAndLevel) {
  struct Case {
    uint8_t code;
    int keyMode, level;
  } cases[] = {{1, 0, 0}, {7, 1, 1}, {11, 2, 0}, {15, 2, 4}};
  for (const Case& c : cases) {
    SetActivity(1, c.code);
    EnterBegin();
    // Turned off so that the press is done at once and a single frame reaches the loading stage,
    // with no flight to wait for in each case.
    links.energyCharged = false;
    ASSERT_TRUE(Press("BtnStart"));
    Step(16);
    ASSERT_EQ(game->GetCurrentStageId(), StageId::kLoading) << int(c.code);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, c.keyMode) << int(c.code);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, c.level) << int(c.code);
  }
}

TEST_F(SurvivalTest, WithoutItsSongOrAfterACoverErrorTheStartIsRefused) {
  // Song 999 is not in the catalogue, so there is no name to build a cover path from and the press
  // is refused before any energy is taken.
  SetActivity(999, 1);
  EnterBegin();
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{452})) << "the ranking is still asked for";
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(LastAlert(), CoverErrorBox());
  EXPECT_EQ(links.energy, 3) << "nothing spent";
  EXPECT_FALSE(Begin()->GetFlight().IsFlying());

  // A cover error during the flight stops it and gives the energy back.
  SetActivity(1, 1);
  // The visit above wrote the cover to disk, and EnterBegin(false) would find it there and leave
  // nothing to fail.
  std::remove((data_.path() + "/" + kCover).c_str());
  EnterBegin(false);
  ASSERT_TRUE(Press("BtnStart"));
  // 200 ms in, the unit has been taken (3 to 2) but the flight is still under way, so the error
  // has something to stop and give back.
  Step(50, 4);
  EXPECT_EQ(links.energy, 2);
  alerts.shown.clear();
  begin->OnError("first_light.png");
  EXPECT_EQ(LastAlert(), CoverErrorBox());
  EXPECT_EQ(links.energy, 3);
  EXPECT_FALSE(Begin()->GetFlight().IsFlying());
  // The press locked touches for 3001 ms; 4000 ms later the button answers again, so the refusal
  // below comes from the remembered cover error and not from the lock.
  now_ += 4000;
  Step(16);
  alerts.shown.clear();
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(LastAlert(), CoverErrorBox()) << "refused until a later visit";
  EXPECT_EQ(links.energy, 3);

  // A downloaded cover that does not decode is a cover error too.
  EnterBegin(false);
  // Written after the screen is entered: the stage found no cover on entry, asked for it, and
  // meets the undecodable file only when OnFinish names it.
  data_.Write(kCover, "not a picture");
  alerts.shown.clear();
  begin->OnFinish("first_light.png");
  EXPECT_EQ(LastAlert(), CoverErrorBox());
  EXPECT_FALSE(begin->IsCoverReady());
}

TEST_F(SurvivalTest, ASongResourceNameThatIsNoPathComponentStartsNothing) {
  // The resource name becomes part of the file path, and "../" would lead out of the song's
  // folder. The entry is changed in place, which the stage sees on its next entry.
  GamePlay::SongCatalog::GetInstance()->FindSong(1)->resName = "../first_light";
  EnterBegin(false);
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 0u) << "no picture asked for";
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(LastAlert(), CoverErrorBox());
  EXPECT_EQ(links.energy, 3);
}

TEST_F(SurvivalTest, GuestsSeeTheirTipAndAskNothing) {
  game->loginPlatform = GamePlay::kPlatformGuest;
  EnterBegin();
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Begin()->LabelNoRankTips->Visible);
  EXPECT_EQ(Begin()->LabelNoRankTips->Text, Utf8ToWString(Text(1717)));
  EXPECT_FALSE(Begin()->SelfRecord->Visible);
  Frames(2);
  EXPECT_TRUE(DrawnApart(Begin(), {"LabelNoRankTips"}));
  SaveScreen("survive_begin_guest");
  // A pull sends nothing either.
  Deliver(SubMessage(453, Page(60, 0, 25)));
  MYUI::ListBoxAdv* list = Begin()->ListTotalRank;
  // 40 past the end with 25 of 60 rows listed is a pull that would send a request for a player who
  // is logged in, so the empty record below is due to the guest login.
  list->ScrollY = list->MaxScrollY + 40;
  MYUI::UIEventArgs pull;
  pull.Sender = list;
  pull.Value = 5;
  ClearRecords();
  Begin()->OnScrollY(&pull);
  EXPECT_TRUE(Requests().empty());
  // Set back here because SurvivalTest's own TearDown does not touch the login platform.
  game->loginPlatform = 0;
}

// [SECTION] the ranking

TEST_F(SurvivalTest, PagesReplaceAppendAndEndThePaging) {
  EnterBegin();
  game->ChangeStage(StageId::kMainPage);
  Deliver(SubMessage(453, Page(30, 0, 25)));
  game->ChangeStage(SurviveBeginStage::kStageId);
  EXPECT_TRUE(Begin()->ListTotalRank->Items.empty()) << "an answer on another stage is not this screen's";

  // The changed rows keep their places: index 3 is rank 4 and the player's own, index 5 has 0
  // seconds and is still listed, so 25 rows are expected.
  SurviveBeginResponse first = Page(30, 0, 25);
  first.entries[3] = Row("me-01", "Me", 150);
  first.entries[5] = Row("friend-6", "Friend 6", 0);
  std::memset(first.entries[7].nickName, 'x', sizeof first.entries[7].nickName);  // no end mark
  Deliver(SubMessage(453, first));
  EXPECT_EQ(In(RowAt(7), "userName")->UserString, std::string(37, 'x')) << "read to the field's end, not past it";
  ASSERT_EQ(Begin()->ListTotalRank->Items.size(), 25u);
  // These come from value3 and value2 of the page and not from the own row, which holds 150 as
  // well.
  EXPECT_EQ(Begin()->Label4->Text, L"150" + Utf8ToWString(Text(812)));
  EXPECT_EQ(Begin()->Label5->Text, L"6");
  EXPECT_FALSE(Begin()->IsListComplete());
  EXPECT_FALSE(Begin()->lblNoFriendTips->Visible);
  // Rank 2: the second badge; rank 4 (the own row): digits 0, 0, 4.
  EXPECT_TRUE(In(RowAt(1), "MPTop3")->Visible);
  // Picture states count from 0, so the badge for rank 2 is state 1. The top three ranks use the
  // badge in place of the digits.
  EXPECT_EQ(In<MYUI::MultiPicture>(RowAt(1), "MPTop3")->State, 1u);
  EXPECT_FALSE(In(RowAt(1), "MPRank3")->Visible);
  MYUI::Control* own = RowAt(3);
  EXPECT_FALSE(In(own, "MPTop3")->Visible);
  // MPRank1 to MPRank3 run from hundreds to units and are padded with zeros, unlike the result
  // screen, which hides leading places.
  EXPECT_EQ(In<MYUI::MultiPicture>(own, "MPRank1")->State, 0u);
  EXPECT_EQ(In<MYUI::MultiPicture>(own, "MPRank2")->State, 0u);
  EXPECT_EQ(In<MYUI::MultiPicture>(own, "MPRank3")->State, 4u);
  EXPECT_TRUE(In(own, "picSelfBG")->Visible);
  EXPECT_FALSE(In(own, "picBG")->Visible);
  EXPECT_TRUE(In(RowAt(0), "picBG")->Visible);
  EXPECT_EQ(In<MYUI::Label>(own, "lblScore")->UserValue, 150);

  // The next page appends ranks 26 on and reaches the total.
  Deliver(SubMessage(453, Page(30, 25, 5)));
  ASSERT_EQ(Begin()->ListTotalRank->Items.size(), 30u);
  // Index 25 is rank 26, digits 0, 2, 6: the rank goes on from the page's first row and does not
  // begin again at 1.
  EXPECT_EQ(In<MYUI::MultiPicture>(RowAt(25), "MPRank2")->State, 2u);
  EXPECT_EQ(In<MYUI::MultiPicture>(RowAt(25), "MPRank3")->State, 6u);
  EXPECT_TRUE(Begin()->IsListComplete());

  // A first page again replaces; a page that claims more than the total
  // ends the paging; an empty ranking shows its tip.
  Deliver(SubMessage(453, Page(30, 0, 25)));
  EXPECT_EQ(Begin()->ListTotalRank->Items.size(), 25u);
  // 25 + 5 = 30 rows pass the total of 27. The end has to be found by "at least the total", since
  // a test for equality would go on asking for pages.
  Deliver(SubMessage(453, Page(27, 25, 5)));
  EXPECT_TRUE(Begin()->IsListComplete());
  Deliver(SubMessage(453, Page(0, 0, 0)));
  EXPECT_TRUE(Begin()->lblNoFriendTips->Visible);
  EXPECT_TRUE(Begin()->ListTotalRank->Items.empty());

  // An error answer keeps the rows and shows its text.
  Deliver(SubMessage(453, Page(30, 0, 25)));
  SurviveBeginResponse refused;
  // The refused answer has no rows and a total of 0; read as a normal page it would empty the list
  // and show the tip for no friends.
  refused.result = 1;
  alerts.shown.clear();
  Deliver(SubMessage(453, refused));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1) + " <" + Text(1062) + ">");
  EXPECT_EQ(Begin()->ListTotalRank->Items.size(), 25u);
}

TEST_F(SurvivalTest, APullPastTheEndAsksOncePerGestureWithTheActivity) {
  EnterBegin();
  Deliver(SubMessage(453, Page(60, 0, 25)));
  Frames(2);
  MYUI::ListBoxAdv* list = Begin()->ListTotalRank;
  MYUI::UIEventArgs pull;
  pull.Sender = list;
  pull.Value = 5;
  // The observer writes into this local vector, so it has to be taken off before the test returns.
  std::vector<SurviveBeginRequest> sent;
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&](const MessageRecord& r) {
    if (const auto* b = r.Body<SurviveBeginRequest>()) sent.push_back(*b);
  });
  // Two scroll events farther and farther past the end, without coming back between them, are one
  // gesture; the mark left by the first holds the second back.
  list->ScrollY = list->MaxScrollY + 30;
  Begin()->OnScrollY(&pull);
  list->ScrollY = list->MaxScrollY + 50;
  Begin()->OnScrollY(&pull);
  ASSERT_EQ(sent.size(), 1u) << "one request for one gesture";
  EXPECT_EQ(sent[0].activityId, static_cast<uint32_t>(kActivity));
  // The next page begins at the number of rows already listed, here 25, and asks for another 25.
  EXPECT_EQ(sent[0].first, 25);
  EXPECT_EQ(sent[0].count, 25);
  // Sprung back, then pulled again: another request.
  list->ScrollY = list->MaxScrollY;
  Begin()->OnScrollY(&pull);
  list->ScrollY = list->MaxScrollY + 30;
  Begin()->OnScrollY(&pull);
  EXPECT_EQ(sent.size(), 2u);
  // Once every row is listed nothing more is asked.
  Deliver(SubMessage(453, Page(30, 25, 5)));
  // The answer brought 25 + 5 = 30 rows of a total now given as 30, so even a fresh gesture has
  // nothing left to ask for.
  list->ScrollY = list->MaxScrollY;
  Begin()->OnScrollY(&pull);
  list->ScrollY = list->MaxScrollY + 30;
  Begin()->OnScrollY(&pull);
  EXPECT_EQ(sent.size(), 2u);
  GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
}

TEST_F(SurvivalTest, HeadsAreAskedOnlyForRowsInViewOncePerShow) {
  EnterBegin();
  Deliver(SubMessage(453, Page(30, 0, 25)));
  Frames(2);
  // Every row asked for its head as it was added; a new Show clears the
  // marks and asks again only for what is in view.
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(SurviveBeginStage::kStageId);
  Deliver(SubMessage(453, Page(30, 0, 25)));
  Frames(2);
  // Clears the marks and asks again for the rows on screen. It runs after two frames because the
  // visible range depends on a list that has been laid out.
  Begin()->ResetHeadMarks();
  const std::vector<bool>& marks = Begin()->GetHeadMarks();
  ASSERT_EQ(marks.size(), 25u);
  int32_t first = -1, last = -1;
  Begin()->ListTotalRank->GetVisibleRange(first, last);
  ASSERT_GE(first, 0);
  // If the whole page fitted on the screen, the comparison below would hold even when heads were
  // asked for without regard to the view.
  ASSERT_LT(last, 24) << "the list shows fewer rows than a page";
  // Checked in both directions: a row in view without a mark would stay without its head, and a
  // marked row out of view would be a needless request.
  for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(marks[static_cast<size_t>(i)], i >= first && i <= last) << i;
}

// [SECTION] the marquee and the start

TEST_F(SurvivalTest, TheMarqueeCrossesInThirtySecondsAndNamesARankedFriend) {
  EnterBegin();
  EXPECT_EQ(Begin()->ShowText->Text, Utf8ToWString(Text(830)));
  // Only rows with seconds: a row with 0 keeps the text.
  SurviveBeginResponse zero = Page(1, 0, 1);
  zero.entries[0].score = 0;
  Deliver(SubMessage(453, zero));
  Step(1000);
  EXPECT_EQ(Begin()->ShowText->Text, Utf8ToWString(Text(830)));
  // The text runs from x = 900 to -900 in 30000 ms. After 1000 ms it has moved by 60 and stands at
  // 840; after 15000 ms it is at 0.
  EXPECT_EQ(Begin()->ShowText->Position.x, static_cast<int32_t>(1000 * -1800.0f / 30000 + 900));
  Step(14000);
  EXPECT_EQ(Begin()->ShowText->Position.x, 0);

  SurviveBeginResponse one = Page(1, 0, 1);
  // The name holds percent signs on purpose: put into a format string, they would be read as
  // conversions and not shown as typed.
  one.entries[0] = Row("friend-1", "Ana%n%s", 42);
  Deliver(SubMessage(453, one));
  Step(15000);  // at 30000 the timer restarts
  EXPECT_EQ(Begin()->GetMarqueeTimer(), 0);
  // The name is looked for one frame after the restart, when a new round has begun with the ranked
  // row to draw on.
  Step(16);
  EXPECT_EQ(Begin()->ShowText->Text, Utf8ToWString("Ana%n%s survived 42 s")) << "the name is text, never a format";
}

TEST_F(SurvivalTest, StartFliesTheEnergyAndLocksTouches) {
  // The flight begins at the energy shown last. Its x moves right with the number of units up to a
  // limit: 6 and 9 both start from 575.
  struct Case {
    int32_t energy, fromX;
  } cases[] = {{3, 491}, {6, 575}, {9, 575}};
  for (const Case& c : cases) {
    // Each case a start of its own: the last case's unit is not left to
    // come back when its screen is entered anew.
    links.energySpent = false;
    links.energy = c.energy;
    EnterBegin();
    ClearRecords();
    ASSERT_TRUE(Press("BtnStart"));
    // The unit is taken at the press and not when the flight lands, which is why a later cover
    // error has to give it back.
    EXPECT_EQ(links.energy, c.energy - 1);
    EXPECT_TRUE(links.energySpent);
    EXPECT_EQ(Begin()->GetFlight().fromX, c.fromX);
    EXPECT_EQ(Begin()->GetFlight().fromY, 52);
    EXPECT_EQ(Begin()->GetFlight().toX, 740);
    EXPECT_EQ(Begin()->GetFlight().toY, 540);
    EXPECT_EQ(Sounds(), (std::vector<int>{8})) << "at the press";
  }
  // The flight of the last case, frame by frame.
  GamePlay::GameBoard* board = Begin()->GetEnergyBoard();
  ASSERT_NE(board, nullptr);
  Step(50);
  EXPECT_EQ(Sounds(), (std::vector<int>{8, 8})) << "and on the first frame";
  // The board grows and shrinks along the way: 1.5 at 50 ms, 2.0 at 150 ms and back to 1.0 at 750
  // ms.
  EXPECT_FLOAT_EQ(board->scaleX, 1.5f);
  Step(100);
  EXPECT_FLOAT_EQ(board->scaleX, 2.0f);
  // Touches (help too) are ignored for 3001 ms after the press.
  ASSERT_TRUE(Press("btnHelp"));
  EXPECT_EQ(Sounds(), (std::vector<int>{8, 8}));
  // 50 + 100 + 12 * 50 = 750 ms of a 1000 ms flight leave 250 ms, which is under the 300 ms where
  // the start effect and sound 5 come in.
  Step(50, 12);  // 750 ms gone: below 300 ms left
  EXPECT_FLOAT_EQ(board->scaleX, 1.0f);
  EXPECT_TRUE(Begin()->StartSfx->Visible);
  EXPECT_EQ(Sounds().back(), 5);
  EXPECT_FALSE(Begin()->IsStartDone());
  // Another 250 ms complete the 1000 ms. The same update can start the game because the cover is
  // already on disk.
  Step(50, 5);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "cover on disk: the game starts";

  // No energy: the alert, no sound, nothing spent.
  links.energy = 0;
  EnterBegin();
  ClearRecords();
  alerts.shown.clear();
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(LastAlert(), "[] " + Text(157) + " <" + Text(77) + "> <" + Text(76) + ">");
  EXPECT_TRUE(Sounds().empty());
  EXPECT_FALSE(Begin()->GetFlight().IsFlying());
}

TEST_F(SurvivalTest, TheStartScreenAsThePlayerSeesIt) {
  EnterBegin();
  SurviveBeginResponse page = Page(31, 0, 25);
  // Places the player's own row sixth, near the top of the list, so that the picture can show its
  // different background.
  page.entries[5] = Row("me-01", "Me", 150);
  Deliver(SubMessage(453, page));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Begin(), {"ActiveTime", "Label3", "Label2", "Label5", "Label4", "BtnStart", "btnHelp", "BtnRankTab",
                                   "ListTotalRank"}));
  EXPECT_EQ(Begin()->ActiveTime->Text.empty(), false) << "the activity's text of table 26";
  SaveScreen("survive_begin_screen");
}

// [SECTION] the result

class SurviveEndTest : public SurvivalTest {
 protected:
  // The started play needs the game object that the base set-up prepares, so it is built here and
  // held in an optional rather than made with the fixture.
  void SetUp() override {
    SurvivalTest::SetUp();
    if (IsSkipped()) return;
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .mode = GamePlay::kPlaySurvival});
  }
  void TearDown() override {
    // Ended before the base TearDown, in the reverse order of the set-up, while the game object it
    // refers to is still in place.
    played.reset();
    SurvivalTest::TearDown();
  }
  // Stage 2 to 53 after `ms` of running with `judged` notes; a pause
  // begun `pausedAt` ms in runs at the end.
  void ArriveFromGame(uint32_t ms, bool reportTimedOut = false, int32_t pausedAt = -1, size_t judged = 0) {
    game->ChangeStage(StageId::kGame);
    // The result is filled after the game stage is entered, so nothing done on that entry can
    // overwrite it, and before the change to the result stage, which reads it on arrival.
    GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
    result->judgements.resize(judged);
    result->survivalClock[0] = static_cast<int32_t>(now_);
    // With now_ at 100000 and a pause begun 40000 ms in, slot 0 holds 100000 and slot 1 holds
    // 140000. Without a pause slot 1 is 0.
    result->survivalClock[1] = pausedAt < 0 ? 0 : static_cast<int32_t>(now_ + static_cast<uint32_t>(pausedAt));
    now_ += ms;
    play->reportTimedOut = reportTimedOut;
    game->ChangeStage(SurviveEndStage::kStageId);
  }
  static SurviveResultResponse Result(int32_t rank, int32_t value, int32_t percent = 80, uint8_t mark = 0) {
    SurviveResultResponse r;
    // The fields are unsigned, so a negative argument wraps round; the reader has to turn the
    // value back into a signed one to see -3 or -1.
    r.value2 = static_cast<uint32_t>(rank);
    r.shownNumber = static_cast<uint32_t>(value);
    r.percent = static_cast<uint32_t>(percent);
    r.flag = mark;
    return r;
  }
  std::vector<SurviveResultRequest> sent;
  // Keeps the ids of all requests in sending order and the bodies of the result requests. The
  // observer holds this fixture, so tests that call this take it off at their end.
  void WatchResults() {
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      RequestRecord(r);
      if (const auto* b = r.Body<SurviveResultRequest>()) sent.push_back(*b);
    });
  }
  // Sub-messages share one head id and differ in their own sub id; other messages are told apart
  // by the head id.
  void RequestRecord(const MessageRecord& r) { ids.push_back(r.head.msgId == kSubMessageId ? r.subId : r.head.msgId); }
  std::vector<int32_t> ids;
  std::optional<lbtest::ScopedStartedPlay> played;
};

TEST_F(SurviveEndTest, FromTheGameItSendsTheSecondsOnceAndWaits) {
  WatchResults();
  // A pause running at the end does not count.
  ArriveFromGame(52000, false, 40000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].activityId, static_cast<uint32_t>(kActivity));
  EXPECT_EQ(sent[0].playSeconds, 40u);
  EXPECT_EQ(sent[0].songId, 1);
  EXPECT_EQ(ids, (std::vector<int32_t>{454})) << "no report timed out: only the result";
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  EXPECT_TRUE(recon->HasResponseTimeout(SurviveEndStage::kTimeoutId, 0));

  // A reconnection sends the reports and the same seconds, whatever the
  // wait, and waits with text 518.
  GamePlay::PlayResult::GetInstance()->judgements.resize(1200);
  // The time goes on while the connection is down. The seconds are settled on arrival; worked out
  // again at the reconnection they would come out differently.
  now_ += 30000;
  end->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].playSeconds, 40u);
  EXPECT_EQ(ids, (std::vector<int32_t>{454, 109, 109, 109, 454}));
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  EXPECT_TRUE(recon->HasResponseTimeout(SurviveEndStage::kTimeoutId, 0));
  end->OnReconnectResult(GamePlay::kReconnectLoginRefused);
  EXPECT_FALSE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  for (int failed : {GamePlay::kReconnectConnectFailed, GamePlay::kReconnectTimedOut}) {
    // Closed by hand before each call, so that a box shown afterwards can only come from that
    // call.
    GamePlay::ConnectionFlow::GetInstance()->CloseWaitBox();
    end->OnReconnectResult(failed);
    EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown()) << failed << ": the reconnect prompt again";
  }
  // The reconnection process is shared, and a timeout left waiting could still run out during a
  // later test.
  recon->RemoveResponseTimeout(SurviveEndStage::kTimeoutId, 0);
  GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
}

TEST_F(SurviveEndTest, ATimedOutReportIsSentAgainPerFiveHundredJudgements) {
  WatchResults();
  // 1001 judgements are one more than two full reports, so a third goes out with a single one. The
  // reports leave before the result.
  ArriveFromGame(20000, true, -1, 1001);
  EXPECT_EQ(ids, (std::vector<int32_t>{109, 109, 109, 454}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].playSeconds, 20u);
  GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
  GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(SurviveEndStage::kTimeoutId, 0);
}

TEST_F(SurviveEndTest, TheResultRollsWhereItsDigitsFitAndShowsRankAndPercentage) {
  // The cases stand on both sides of each change of length: 9 and 10, 99 and 100. A longer number
  // starts farther left so that it stays centred.
  struct Case {
    int32_t value;
    float x;
  } rolls[] = {{7, 247}, {9, 247}, {10, 233}, {45, 233}, {99, 233}, {100, 208}, {123, 208}};
  for (const Case& c : rolls) EXPECT_FLOAT_EQ(SurviveEndStage::RollX(c.value), c.x) << c.value;

  ArriveFromGame(30000);
  Deliver(SubMessage(455, Result(7, 30, 80, 1)));
  EXPECT_EQ(end->GetResultValue(), 30);
  // Here the places count from the units up: mpRank0 holds units, mpRank1 tens, mpRank2 hundreds.
  // Places the rank does not need are hidden.
  EXPECT_FALSE(End()->mpRank2->Visible);
  EXPECT_FALSE(End()->mpRank1->Visible);
  EXPECT_TRUE(End()->mpRank0->Visible);
  EXPECT_EQ(End()->mpRank0->State, 7u);
  EXPECT_EQ(End()->lblPrecent->Text, L"80%");
  EXPECT_TRUE(End()->Picture4->Visible);
  // The timeout set on sending is dropped by the answer; left in place it would bring up the
  // reconnection although the result is on screen.
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(SurviveEndStage::kTimeoutId, 0));
  Deliver(SubMessage(455, Result(45, 30)));
  EXPECT_TRUE(End()->mpRank1->Visible);
  EXPECT_EQ(End()->mpRank1->State, 4u);
  EXPECT_EQ(End()->mpRank0->State, 5u);
  EXPECT_FALSE(End()->Picture4->Visible);
  // Ranks that do not fit three digits, or none, show no digits at all.
  for (int32_t rank : {1234, -3}) {
    Deliver(SubMessage(455, Result(rank, 30)));
    EXPECT_FALSE(End()->mpRank0->Visible || End()->mpRank1->Visible || End()->mpRank2->Visible) << rank;
  }
}

TEST_F(SurviveEndTest, AnErrorAnswerIsShownAndRollsNothing) {
  ArriveFromGame(30000);
  // Rank and seconds would be valid by themselves, so it is the result code alone that keeps them
  // from being shown.
  SurviveResultResponse refused = Result(7, 30);
  refused.result = 1;
  alerts.shown.clear();
  Deliver(SubMessage(455, refused));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1) + " <" + Text(1062) + ">");
  EXPECT_TRUE(GamePlay::ScrollScoreManager::GetInstance()->Rolling().digits.empty());
  EXPECT_EQ(end->GetResultValue(), 0);
}

// The rolled number is the run's own seconds: more than the run lasted, or
// a share above the whole, is refused with the box and rolls nothing.
TEST_F(SurviveEndTest, AResultThatCannotBeTrueOfTheRunIsRefused) {
  // For a run of 30 seconds, 30 and 100 percent are the highest values accepted, 31 and 101 the
  // first refused. The pair of -1 passes because the comparison is signed; as unsigned numbers
  // both would be far above the limits.
  const struct {
    int32_t seconds, percent;
    bool refused;
  } cases[] = {{30, 100, false}, {31, 80, true}, {30, 101, true}, {-1, -1, false}};
  const std::string refusal = Config()->GetTableText(TextId::kAnswerMakesNoSense);
  for (const auto& c : cases) {
    ArriveFromGame(30000);
    alerts.shown.clear();
    // Removes the digits of the case before, so that digits found below come from this answer.
    GamePlay::ScrollScoreManager::GetInstance()->Clear();
    Deliver(SubMessage(455, Result(7, c.seconds, c.percent)));
    EXPECT_EQ(GamePlay::ScrollScoreManager::GetInstance()->Rolling().digits.empty(), c.refused) << c.seconds;
    EXPECT_EQ(!alerts.shown.empty() && alerts.shown.back().find(refusal) != std::string::npos, c.refused)
        << c.seconds << " " << c.percent;
  }
}

TEST_F(SurviveEndTest, TheRankChangeWaitsForTheRollingAndComesOnce) {
  ArriveFromGame(30000);
  // A change with value5 set to 1 asks for the rank change screen. It arrives before the result
  // here, so the stage has to remember it until the number has finished rolling.
  SurviveRecordNotify change;
  change.value5 = 1;
  Deliver(SubMessage(456, change));  // before the result
  Deliver(SubMessage(455, Result(7, 30)));
  // 500 ms are too short for the roll to end; the 2000 ms that follow are enough, and the move
  // comes without further input.
  Step(100, 5);
  EXPECT_EQ(game->GetCurrentStageId(), SurviveEndStage::kStageId) << "still rolling";
  Step(100, 20);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRankChange);
  EXPECT_EQ(links.calls.back(), "ShowSurviveRankChange 53");

  // Back from the rank change: the final digits at once, nothing sent, no
  // second move.
  ClearRecords();
  links.calls.clear();
  // Entered from the rank change and not from the game, so there is no new run to send. The used
  // change has to be cleared, or the two screens would send the player back and forth.
  game->ChangeStage(SurviveEndStage::kStageId);
  Step(16, 3);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(end->IsRollingFinished());
  EXPECT_EQ(game->GetCurrentStageId(), SurviveEndStage::kStageId);
  EXPECT_EQ(links.calls, (std::vector<std::string>{"ResetShareState 105"})) << "no second move";

  // A record that says nothing changed never moves.
  change.value5 = 0;
  Deliver(SubMessage(456, change));
  Step(16, 2);
  EXPECT_EQ(game->GetCurrentStageId(), SurviveEndStage::kStageId);

  // A result arriving on another stage only keeps its value.
  game->ChangeStage(StageId::kMainPage);
  // The value is kept for a later visit, but no digits are rolled, since they would be drawn over
  // a stage that is not this one.
  Deliver(SubMessage(455, Result(9, 25)));
  EXPECT_EQ(end->GetResultValue(), 25);
  EXPECT_TRUE(GamePlay::ScrollScoreManager::GetInstance()->Rolling().digits.empty());
}

TEST_F(SurviveEndTest, PassedFriendsAreThoseStrictlyBelowTheResult) {
  ArriveFromGame(45000);
  Deliver(SubMessage(455, Result(3, 40)));
  // The two default pictures differ, which is how the test tells a slot given to a friend from an
  // empty one before any real head has arrived.
  const MYUI::ImageRef survive = MYUI::ImageRef::FromPicture(GamePlay::PlayerDataHelper::kDefaultSurviveHead);
  const MYUI::ImageRef plain = MYUI::ImageRef::FromPicture(GamePlay::PlayerDataHelper::kDefaultHead);
  // Walked from the last: friend-3 (39) and friend-1 (10) are below 40;
  // 40 itself, the player's own record and 60 are not.
  std::vector<GamePlay::SurvivalRival> rivals = {
      {"friend-1", "A", 10}, {"friend-2", "B", 40}, {"me-01", "Me", 5}, {"friend-3", "C", 39}, {"friend-4", "D", 60}};
  // Two of the five rivals count, so Picture9 and Picture11 take friends and the other two slots
  // stay at the survival default.
  End()->ShowPassedFriends(rivals);
  EXPECT_EQ(End()->Picture9->BackImageA.frame, plain.frame) << "a friend's head (default until it arrives)";
  EXPECT_EQ(End()->Picture11->BackImageA.frame, plain.frame);
  EXPECT_EQ(End()->Picture13->BackImageA.frame, survive.frame);
  EXPECT_EQ(End()->Picture15->BackImageA.frame, survive.frame);
  // A result shows the game stage's rivals (none in this run): defaults.
  Deliver(SubMessage(455, Result(3, 40)));
  EXPECT_EQ(End()->Picture9->BackImageA.frame, survive.frame);

  // Guests see none: the slots keep what they showed.
  End()->ShowPassedFriends(rivals);
  game->loginPlatform = GamePlay::kPlatformGuest;
  Deliver(SubMessage(455, Result(3, 40)));
  EXPECT_EQ(End()->Picture9->BackImageA.frame, plain.frame);
  game->loginPlatform = 0;
}

TEST_F(SurviveEndTest, ShareReturnAndRetry) {
  // The share button is offered while the share id is in this set; taking the id out further down
  // is what makes the button go away.
  links.shareIds.insert(SurviveEndUIImpl::kShareId);
  ArriveFromGame(30000);
  Deliver(SubMessage(455, Result(7, 30)));
  Frames(2);
  EXPECT_TRUE(End()->ShareBtn->Visible);
  EXPECT_TRUE(End()->Label9->Visible);
  ASSERT_TRUE(Press("ShareBtn"));
  EXPECT_EQ(links.calls.back(), "OpenShareBoard 105 -1");
  // Called directly, as the share board would: opening hides the buttons and the label, closing
  // brings the buttons back.
  End()->OnShareBoardOpen();
  EXPECT_FALSE(End()->btnRetry->Visible || End()->btnReturn->Visible || End()->ShareBtn->Visible || End()->Label9->Visible);
  End()->OnShareBoardClose();
  EXPECT_TRUE(End()->btnRetry->Visible && End()->btnReturn->Visible && End()->ShareBtn->Visible);
  links.shareIds.clear();
  End()->OnShareEnd();
  EXPECT_FALSE(End()->ShareBtn->Visible) << "shared to both targets: no more button";
  Frames(2);

  links.energy = 0;
  alerts.shown.clear();
  ASSERT_TRUE(Press("btnRetry"));
  EXPECT_EQ(LastAlert(), "[] " + Text(157) + " <" + Text(77) + "> <" + Text(76) + ">");
  EXPECT_EQ(game->GetCurrentStageId(), SurviveEndStage::kStageId);
  // With energy at hand a retry goes straight to the loading stage, without the start screen and
  // its flight.
  links.energy = 2;
  ASSERT_TRUE(Press("btnRetry"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(links.energy, 2) << "nothing counted down here";
  // The retry has left the result stage, so it is entered again to try the other button, which
  // leads to the survival start screen.
  game->ChangeStage(SurviveEndStage::kStageId);
  Frames(2);
  ASSERT_TRUE(Press("btnReturn"));
  EXPECT_EQ(game->GetCurrentStageId(), SurviveBeginStage::kStageId);
}

TEST_F(SurviveEndTest, TheSecondsWordFollowsTheRolledNumber) {
  for (int32_t value : {7, 12, 123}) {
    // The run lasts 130 seconds so that the largest value, 123, is not refused as more than the
    // run.
    ArriveFromGame(130000);
    Deliver(SubMessage(455, Result(45, value)));
    const auto& columns = GamePlay::ScrollScoreManager::GetInstance()->Rolling().columns;
    // One column per digit: the expected end of the number below is worked out from this count.
    ASSERT_EQ(columns.size(), std::to_string(value).size());
    // The digit boards stand one step apart, centred on the roll's point.
    const float numberEnd = SurviveEndStage::RollX(value) + static_cast<float>(columns.size()) * GamePlay::kDigitStep / 2;
    // The end lies half the number's width right of its centre: for 123 that is 208 plus one and a
    // half digit steps. The margin of 2 leaves room for rounding to whole pixels.
    EXPECT_NEAR(End()->Label5->Position.x, numberEnd, 2) << value << ": the word stands apart from its number";
  }
}

TEST_F(SurviveEndTest, TheResultScreenAsThePlayerSeesIt) {
  ArriveFromGame(130000);
  Deliver(SubMessage(455, Result(45, 123, 80, 1)));
  // Gives the number two seconds to roll before the picture is taken, so that it is not caught at
  // the first moment of its movement.
  Step(100, 20);
  EXPECT_TRUE(DrawnApart(End(), {"Label7", "Label1", "Label2", "Label4", "lblPrecent", "Label6", "btnReturn", "btnRetry"}));
  SaveScreen("survive_end_screen");
}

}  // namespace

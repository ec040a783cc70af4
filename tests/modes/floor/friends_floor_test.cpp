// The friends' floor start (stage 57) and its invitations through the
// shipped layouts: the map step's row read into the chart, the style and
// the screen, the start with its energy flight and cover, the friend rank
// pages and rows, the tip line, the busy time, and the invitation popup's
// pages, rows, invitations and their answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/play_start.h"
#include "modes/floor/friends_floor_invite_manager.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "modes/floor/friends_floor_start_ui.h"
#include "net/message_manager.h"
#include "net/protocol/subs_488_525.h"
#include "platform/utf8.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/tween.h"

namespace {

using GamePlay::FriendsFloorInviteManager;
using GamePlay::FriendsFloorStartStage;
namespace StageId = GamePlay::StageId;

// Path below the test data root for the cover of song 1. Open writes it, and the cover test
// deletes it first to hold play back.
constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A map row: row id, step, floor, song, difficulty, key mode, style.
std::vector<std::string> Step(int rowId, int step, int floor, int song, int difficulty, int keyMode, int style,
                              int renewal = 0) {
  // Fifteen columns, read by position, so the order must match the table. From 0: row id 0, step
  // 4, floor 5, song 8, difficulty 9, key mode 11, renewal 12, style 14. Difficulty and key mode
  // count from 1 here and from 0 in the chart: a row with difficulty 2 and key mode 3 is expected
  // as 1 and 2.
  return {std::to_string(rowId), "1", "0", "1", std::to_string(step), std::to_string(floor), "15", "0",
          std::to_string(song), std::to_string(difficulty), "0", std::to_string(keyMode), std::to_string(renewal),
          "0", std::to_string(style)};
}

// Runs the real stage 57 on a hand-moved clock and records what it asks of the server. Requests
// land in ranksAsked, friendsAsked and invites through the send observer; answers are built by
// Ranks and Friends and handed in with Deliver. Much of the state lives in singletons, so TearDown
// puts it back by hand.
class FriendsFloorTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // The base set-up can skip the test. Nothing below then exists, which is why TearDown makes
    // the same check before its own clean-up.
    if (IsSkipped()) return;
    // The source reads now_ at each call, so raising now_ in Tick is enough to move the time the
    // game sees.
    clock_ = std::make_unique<lbtest::ScopedTimeSource>([this] { return now_; });
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    // The catalogue is a singleton, so what an earlier test loaded is dropped before this bundle's
    // table is read.
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kLoading, StageId::kMainPage, StageId::kMap}) AddStage(id);
    stage = AddRealStage<FriendsFloorStartStage>();
    game->loginPlatform = GamePlay::kPlatformLumo;
    // The own-row test passes this same id to AddRankRow; the match is what marks a row as the
    // player's.
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    links.energyCharged = true;
    links.energy = 5;
    links.shareIds = {FriendsFloorStartUIImpl::kInviteShareId};
    // Open takes the 0-based position in this list. Positions 0 to 2 are playable, with floors 4,
    // 9 and 5. Position 3 names song 99, and position 4 has difficulty 0 and key mode 4; both are
    // expected to be refused.
    SetRows({Step(101, 1, 4, 1, 2, 3, 0), Step(102, 2, 9, 2, 3, 1, 4, 1), Step(103, 3, 5, 1, 1, 1, 7),
             Step(104, 4, 6, 99, 1, 1, 0), Step(105, 5, 6, 1, 0, 4, 0)});
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // The id and the body type must both match before fields are read: 499 asks for friend
      // ranks, 495 for a page of friends. For 497 a count is enough.
      if (const auto* b = r.Body<FetchFriendFloorRankRequest>(); b && r.subId == 499)
        ranksAsked.push_back({b->kind, b->floor, b->first, b->count});
      if (const auto* b = r.Body<FetchFloorFriendsRequest>(); b && r.subId == 495)
        friendsAsked.push_back({b->first, b->count});
      if (r.subId == 497) ++invites;
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The popup belongs to a singleton manager, so an open one, its pending invitations and the
      // friend total would reach the next test.
      if (FriendsFloorInviteImpl* popup = FriendsFloorInviteManager::GetInstance()->GetPopup()) popup->Close();
      FriendsFloorInviteManager::GetInstance()->pendingInvites.clear();
      FriendsFloorInviteManager::GetInstance()->friendTotal = 0;
      GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(0);
      // Leaving stage 57 comes before the shared play settings are reset and before the base class
      // takes its screens down, so the stage's own leaving code still runs in a complete set-up.
      game->ChangeStage(StageId::kMainPage);
      GamePlay::ShareChosenSong(-1);
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      GamePlay::PlayStyle::GetInstance()->ResetOptions();
      game->playMode = GamePlay::kPlayNormal;
      // The chosen map step outlives the test otherwise: a later loading
      // screen would show its goal.
      GamePlay::MapProgress::GetInstance()->SelectStep(-1);
      // The time source holds a lambda over this fixture, so it is released while now_ still
      // exists.
      clock_.reset();
    }
    lbtest::SongScreensTest::TearDown();
  }
  void SetRows(const std::vector<std::vector<std::string>>& rows) {
    SetTableRows("vireo_Map_client", rows);
    GamePlay::MapProgress::GetInstance()->SetLevel(1);
  }
  // From the map: the step (0-based) selected, then stage 57.
  void Open(int32_t step, bool withCover = true) {
    // This writes the picture of song 1 whatever step is opened. With withCover false the file is
    // left as it is, so a test wanting it absent must also delete it.
    if (withCover) data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
    // Passing through the map makes a second Open in one test a true leave and re-entry of stage
    // 57. The step is chosen before the stage change, because entering is when its row is read.
    game->ChangeStage(StageId::kMap);
    GamePlay::MapProgress::GetInstance()->SelectStep(step);
    game->ChangeStage(FriendsFloorStartStage::kStageId);
    Frames(1);
  }
  FriendsFloorStartUIImpl* Screen() { return stage->GetWindow(); }
  void Tick(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the stage updates, so both see the same step. ms is the length of
      // one frame: Tick(50, 21) passes 1050 ms in 21 frames.
      now_ += static_cast<uint32_t>(ms);
      stage->Update(ms);
      GameFrame();
    }
  }
  // One page of n rows starting at index first. total is the size of the whole list, not of the
  // page: Ranks(25, 15, 40) carries f-25 to f-39, the last 15 of 40. Kind 19 is the one the stage
  // asks for.
  static FetchFriendFloorRankResponse Ranks(uint16_t first, int n, uint16_t total, uint16_t result = 0) {
    FetchFriendFloorRankResponse a;
    a.result = result;
    a.kind = 19;
    a.first = first;
    a.total = total;
    for (int i = 0; i < n; ++i) {
      FloorRankPlayerInfo e;
      std::snprintf(e.openId, sizeof e.openId, "f-%d", first + i);
      e.badgeLevel = 2;
      a.entries.push_back(e);
    }
    a.entryCount = static_cast<uint16_t>(n);
    return a;
  }
  // Each pair is the invited flag, then the kind, and gives one row. Ids count from 0 and names
  // from 1, so a page starting at 25 opens with fr-25, named Friend 26.
  static FetchFloorFriendsResponse Friends(uint16_t first, std::vector<std::pair<uint8_t, uint8_t>> invitedKind,
                                           uint16_t total, uint16_t result = 0) {
    FetchFloorFriendsResponse a;
    a.result = result;
    a.first = first;
    a.total = total;
    for (size_t i = 0; i < invitedKind.size(); ++i) {
      FloorFriendInfo f;
      std::snprintf(f.openId, sizeof f.openId, "fr-%zu", first + i);
      std::snprintf(f.nickName, sizeof f.nickName, "Friend %zu", first + i + 1);
      f.invited = invitedKind[i].first;
      f.kind = invitedKind[i].second;
      a.entries.push_back(f);
    }
    a.entryCount = static_cast<uint16_t>(a.entries.size());
    return a;
  }
  // at() throws on a missing row, so a list that came out too short fails the test instead of
  // reading past its end.
  MYUI::Control* Row(MYUI::ListBoxAdv* list, size_t i) { return list->Items.at(i); }
  template <class T = MYUI::Control>
  static T* In(MYUI::Control* row, const char* name) {
    return MYUI::ControlAs<T>(row->FindControlByName(name));
  }
  // Returns -1 for a picture that is not found or is hidden. State 0 is a real value, the digit 0
  // or the first picture, so it cannot stand for hidden.
  static int State(MYUI::Control* row, const char* name) {
    auto* p = In<MYUI::MultiPicture>(row, name);
    return p && p->Visible ? static_cast<int>(p->State) : -1;
  }
  std::wstring Text(int32_t id) { return Config()->GetTableTextW(id); }

  // The field order is that of the braces in the send observer. The defaulted comparison lets
  // whole vectors of requests be compared.
  struct RankAsk {
    int32_t kind, floor, first, count;
    bool operator==(const RankAsk&) const = default;
  };
  FriendsFloorStartStage* stage = nullptr;
  // The request lists grow across visits within a test, so a test clears them before checking that
  // a later call sends something or nothing.
  std::vector<RankAsk> ranksAsked;
  std::vector<std::pair<int32_t, int32_t>> friendsAsked;
  int invites = 0;
  // Milliseconds. Tick is what moves it; Frames alone leaves it where it was.
  uint32_t now_ = 100000;
  std::unique_ptr<lbtest::ScopedTimeSource> clock_;
};

// [SECTION] the step

TEST_F(FriendsFloorTest, TheStepsRowSetsChartStyleAndScreen) {
  // Expected values are the chart's 0-based ones. Case 1 comes from the row with difficulty 3, key
  // mode 1, style 4 and renewal 1: difficulty 2, key mode 0 shown as 4KEY, mirror on and the
  // renewal tip visible.
  const struct {
    int32_t step;
    int32_t keyMode, difficulty;
    const wchar_t* keys;
    int32_t difficultyText;
    int32_t effect, mirror;
    bool renewal;
  } cases[] = {{0, 2, 1, L"6KEY", TextId::kNormal, 0, 0, false},
               {1, 0, 2, L"4KEY", TextId::kHard, 0, 1, true},
               {2, 0, 0, L"4KEY", TextId::kEasy, 0, 0, false}};  // style 7: both cleared
  for (const auto& c : cases) {
    // Effect and mirror are switched on before each visit, so a 0 afterwards shows that the row's
    // style cleared them and not that they were unset to begin with.
    GamePlay::PlayStyle::GetInstance()->SetModeNoteEffect(2);
    GamePlay::PlayStyle::GetInstance()->SetModeMirror(1);
    Open(c.step);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, c.keyMode) << c.step;
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, c.difficulty) << c.step;
    EXPECT_EQ(Screen()->Label10->Text, c.keys) << c.step;
    EXPECT_EQ(Screen()->Label11->Text, Text(c.difficultyText)) << c.step;
    EXPECT_EQ(GamePlay::PlayStyle::GetInstance()->GetModeNoteEffect(), c.effect) << c.step;
    EXPECT_EQ(GamePlay::PlayStyle::GetInstance()->GetModeMirror(), c.mirror) << c.step;
    EXPECT_EQ(Screen()->PicMirror->Visible, c.mirror == 1) << c.step;
    EXPECT_EQ(Screen()->pnlRankRenewTimeTips->Visible, c.renewal) << c.step;
    EXPECT_EQ(stage->floorNumber, c.step == 0 ? 4 : c.step == 1 ? 9 : 5);
  }
  // Checked after the loop, so the screen is that of the last case, position 2.
  EXPECT_EQ(Screen()->Label1->Text, Text(TextId::kStepCaption)) << "a step, not a floor";
  SaveScreen("friends_floor_step");
}

TEST_F(FriendsFloorTest, AMissingSongOrAnUnplayableRowIsSaidAndNeverStarts) {
  for (int32_t step : {3, 4}) {  // song 99; difficulty 0 and key mode 4
    alerts.shown.clear();
    // A marker neither row could produce: key mode 1 would be stored as 0 and key mode 4 as 3. If
    // it is still 1 after Open, the refused row wrote nothing.
    GamePlay::SongChart::GetInstance()->keyMode = 1;
    Open(step);
    EXPECT_EQ(LastAlert(), "[] " + Config()->GetTableText(TextId::kSongUnavailable) + " <" +
                               Config()->GetTableText(TextId::kMessageOk) + ">")
        << step;
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 1) << "no chart index from the row";
    // Sets the finished-start flag directly, without the button or the flight. The next update
    // would go on to play if the row's refusal did not hold it back.
    Screen()->startDone = true;
    Tick(16);
    EXPECT_EQ(game->GetCurrentStageId(), FriendsFloorStartStage::kStageId) << step;
  }
}

// [SECTION] the start

TEST_F(FriendsFloorTest, TheFlightStartsAtTheSpentUnitAndPlayFollowsInMode8) {
  for (const auto& [energy, x] : std::vector<std::pair<int, int>>{{3, 491}, {5, 533}, {6, 575}}) {
    Open(0);  // leaving the last visit gave its spent energy back
    // Energy is set after Open, since the refund on leaving the earlier visit would otherwise
    // change it.
    links.energy = energy;
    ASSERT_TRUE(Press("StartBtn"));
    // Read before any frame runs, so this is the flight's starting point. It follows the energy
    // held before the press, while the unit itself is already gone in the next check.
    EXPECT_EQ(Screen()->flight.fromX, x) << energy;
    EXPECT_EQ(links.energy, energy - 1);
  }
  // 21 frames of 50 ms make 1050 ms, enough for the last flight to end. The cover is on disk, so
  // nothing else holds play back.
  Tick(50, 21);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 1) << "the step's song";
  EXPECT_EQ(game->playMode, GamePlay::kPlayFriendsFloor);
}

TEST_F(FriendsFloorTest, PlayWaitsForTheCoverEvenWhenStartCameLongBefore) {
  std::remove((data_.path() + "/" + kCover).c_str());
  Open(0, false);
  ASSERT_TRUE(Press("StartBtn"));
  // 200 frames of 50 ms are 10 s. The start has long finished, yet the stage stays because the
  // cover is absent.
  Tick(50, 200);
  EXPECT_TRUE(Screen()->startDone);
  EXPECT_EQ(game->GetCurrentStageId(), FriendsFloorStartStage::kStageId);
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The file is written before the stage is told, and the notice carries the bare file name, not
  // the path. Play then follows on the next update, without a second press.
  stage->OnFinish("first_light.png");
  Tick(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayFriendsFloor);
}

TEST_F(FriendsFloorTest, NoEnergyAsksToBuySome) {
  links.energy = 0;
  Open(0);
  ASSERT_TRUE(Press("StartBtn"));
  EXPECT_EQ(AnswerAlert(1), 8);
  EXPECT_EQ(links.buyEnergyShown, 1);
  // A start refused for lack of energy must not begin the busy time, or the player could not press
  // again after buying some.
  EXPECT_FALSE(Screen()->busy);
}

TEST_F(FriendsFloorTest, ASpentStartIgnoresTapsForThreeSeconds) {
  Open(0);
  links.energy = 5;
  ASSERT_TRUE(Press("StartBtn"));
  EXPECT_TRUE(stage->IsBusy());
  // With the cover present, a running flight would end in about a second and leave for the loading
  // stage, before the busy time could be measured.
  Screen()->flight = ScreenKit::EnergyFlight{};  // the flight is not what is tested here
  // Press succeeds although the tap has no effect; that it was ignored shows in the energy and in
  // the empty request list.
  ASSERT_TRUE(Press("StartBtn"));
  ASSERT_TRUE(Press("BtnInvite"));
  EXPECT_EQ(links.energy, 4) << "one start spends once";
  EXPECT_TRUE(friendsAsked.empty());
  // At exactly 3000 ms the stage is still busy. The next frame brings the total to 4001 ms, past
  // the limit, and the same button then asks for the first page of friends.
  Tick(1000, 3);
  EXPECT_TRUE(stage->IsBusy());
  Tick(1001);
  EXPECT_FALSE(stage->IsBusy());
  ASSERT_TRUE(Press("BtnInvite"));
  EXPECT_EQ(friendsAsked, (std::vector<std::pair<int32_t, int32_t>>{{0, 25}}));
}

TEST_F(FriendsFloorTest, TheTipRunsAcrossInThirtySecondsAndAgain) {
  Open(0);
  MYUI::Label* tip = Screen()->ShowText;
  // Half of the 30 s puts the label at 0, midway between its ends at 899 and -899. The next tick
  // stops at 29999 ms, 1 ms before the restart.
  Tick(15000);
  EXPECT_EQ(tip->Position.x, 0);
  Tick(14999);
  EXPECT_EQ(tip->Position.x, -899);
  Tick(1);  // 30 s: back to the start, not moved this frame
  EXPECT_EQ(Screen()->tipTime, 0);
  Tick(10);
  EXPECT_EQ(tip->Position.x, 899);
}

TEST_F(FriendsFloorTest, AGuestIsToldInsteadOfInvitingAndAsksNoRanks) {
  // Set before Open because entering the stage is what sends the first rank request, which a guest
  // must not cause.
  game->loginPlatform = GamePlay::kPlatformGuest;
  Open(0);
  EXPECT_TRUE(ranksAsked.empty());
  EXPECT_TRUE(Screen()->LabelNoRankTips->Visible);
  ASSERT_TRUE(Press("BtnInvite"));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetTableText(TextId::kGuestCannotInvite) + " <" +
                             Config()->GetTableText(TextId::kMessageOk) + ">");
  EXPECT_TRUE(friendsAsked.empty());
}

// [SECTION] friend ranks

TEST_F(FriendsFloorTest, RankPagesContinueReplaceOrFail) {
  Open(0);
  // Entering the stage has already asked for the first 25 ranks of floor 4.
  EXPECT_EQ(ranksAsked, (std::vector<RankAsk>{{19, 4, 0, 25}}));
  Deliver(SubMessage(500, Ranks(0, 25, 40)));
  Frames(1);
  // 25 of 40 rows are held, so the next page starts at index 25. The count stays 25 although 15
  // remain.
  stage->RequestFriendRanks();
  EXPECT_EQ(ranksAsked.back(), (RankAsk{19, 4, 25, 25}));
  Deliver(SubMessage(500, Ranks(25, 15, 40)));
  Frames(1);
  MYUI::ListBoxAdv* list = Screen()->ListBoxAdv1;
  ASSERT_EQ(list->Items.size(), 40u);
  // Rank 26: the digits 0, 2, 6.
  EXPECT_EQ(State(Row(list, 25), "MPRank1"), 0);
  EXPECT_EQ(State(Row(list, 25), "MPRank2"), 2);
  EXPECT_EQ(State(Row(list, 25), "MPRank3"), 6);
  ranksAsked.clear();
  stage->RequestFriendRanks();
  EXPECT_TRUE(ranksAsked.empty()) << "every row is held";

  alerts.shown.clear();
  // Result 1012 passes without a message, while 1201 shows its error text. Neither touches the 40
  // rows held, even though both answers have a first index of 0.
  Deliver(SubMessage(500, Ranks(0, 0, 40, 1012)));
  Frames(1);
  EXPECT_TRUE(alerts.shown.empty());
  Deliver(SubMessage(500, Ranks(0, 0, 40, 1201)));
  Frames(1);
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1201) + " <" + Config()->GetTableText(TextId::kMessageOk) + ">");
  EXPECT_EQ(list->Items.size(), 40u);
  Deliver(SubMessage(500, Ranks(0, 3, 3)));
  Frames(1);
  EXPECT_EQ(list->Items.size(), 3u) << "a first index of 0 replaces the list";
}

TEST_F(FriendsFloorTest, AnEmptyTotalOfAnEarlierVisitStopsNoLaterRequest) {
  Open(0);
  // A total of 0 ends the requests for floor 4. The visit to floor 9 must forget it, or its own
  // list would never be asked for.
  Deliver(SubMessage(500, Ranks(0, 0, 0)));
  Frames(1);
  ranksAsked.clear();
  Open(1);
  EXPECT_EQ(ranksAsked, (std::vector<RankAsk>{{19, 9, 0, 25}}));
}

TEST_F(FriendsFloorTest, RowsShowMedalsDigitsAndTheOwnSigns) {
  links.hasRole = true;  // the current role: level 4
  GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(4);
  Open(0);
  MYUI::ListBoxAdv* list = Screen()->ListBoxAdv1;
  // Ranks passed here count from 1 and picture states from 0: rank 2 shows medal state 1, and
  // badge level 3 shows state 2.
  Screen()->AddRankRow(2, "a", 0, "Second", 900, 3, 5);
  Screen()->AddRankRow(12, "b", 3, "Twelfth", 800, 0, 0);
  // The row's own values, badge level 0 and role level 7, must not appear. The player's current
  // ones do: Lv 4 from the role, and badge state 3 from the PVP level 4 set above.
  Screen()->AddRankRow(1005, "me", 0, "Me", 700, 3, 7);
  Screen()->AddRankRow(-1, "c", 0, "Nowhere", 1, 0, 0);
  ASSERT_EQ(list->Items.size(), 4u);
  EXPECT_EQ(State(Row(list, 0), "MPTop3"), 1);
  EXPECT_EQ(State(Row(list, 0), "MPRank1"), -1);
  EXPECT_EQ(State(Row(list, 0), "MultiPicture25"), -1) << "PVP level 0 hides the badge";
  EXPECT_EQ(In(Row(list, 0), "ButtonRoleLevel")->Visible, true);
  EXPECT_EQ(State(Row(list, 1), "MPRank1"), 0);
  EXPECT_EQ(State(Row(list, 1), "MPRank2"), 1);
  EXPECT_EQ(State(Row(list, 1), "MPRank3"), 2);
  EXPECT_EQ(State(Row(list, 1), "MultiPicture25"), 2);
  EXPECT_FALSE(In(Row(list, 1), "PictureRole")->Visible) << "no role";
  // The own row: its background, the current role's level, its own badge;
  // a rank above 999 shows 999, never another number.
  MYUI::Control* own = Row(list, 2);
  EXPECT_TRUE(In(own, "picSelfBG")->Visible);
  EXPECT_FALSE(In(own, "picBG")->Visible);
  EXPECT_EQ(In<MYUI::Label>(own, "ButtonRoleLevel")->Text, L"Lv 4");
  EXPECT_EQ(State(own, "MultiPicture25"), 3);
  // Joins the three digits into one number. A hidden digit counts as -1 and would spoil the sum,
  // so 999 also proves that all three are visible.
  EXPECT_EQ(State(own, "MPRank1") * 100 + State(own, "MPRank2") * 10 + State(own, "MPRank3"), 999);
  for (const char* n : {"MPRank1", "MPRank2", "MPRank3", "MPTop3"}) EXPECT_EQ(State(Row(list, 3), n), -1) << n;
  Frames(2);
  SaveScreen("friends_floor_rows");
}

// [SECTION] invitations

TEST_F(FriendsFloorTest, InvitationsListFriendsByKindAndInvite) {
  Open(0);
  ASSERT_TRUE(Press("BtnInvite"));
  FriendsFloorInviteManager::GetInstance()->ShowInvitePopup();  // again, as the map opens it
  EXPECT_EQ(friendsAsked, (std::vector<std::pair<int32_t, int32_t>>{{0, 25}, {0, 25}}));
  Deliver(SubMessage(496, Friends(0, {{0, 1}, {1, 7}, {0, 0}}, 3)));
  // Each opening of the popup sent its own request, so two equal answers arrive. Both start at
  // index 0 and the second replaces the first, leaving 3 rows and not 6.
  Deliver(SubMessage(496, Friends(0, {{0, 1}, {1, 7}, {0, 0}}, 3)));
  Frames(2);
  FriendsFloorInviteImpl* popup = FriendsFloorInviteManager::GetInstance()->GetPopup();
  MYUI::ListBoxAdv* list = popup->ListInviteFriends;
  ASSERT_EQ(list->Items.size(), 3u) << "one list";
  // The expected text is built from system parameter 127, the same for the row of kind 1 whatever
  // amount the table holds.
  const std::wstring gold = Utf8ToWString(lb::FormatText(Config()->GetTableText(TextId::kInviteRewardGold),
                                                         {GamePlay::TableHelper::GetInstance()->GetSysParam(127)}));
  EXPECT_EQ(In<MYUI::Label>(Row(list, 0), "lblScore")->Text, gold);
  auto* invited = In<MYUI::Button>(Row(list, 1), "BtnInvite");
  EXPECT_FALSE(invited->Enable);
  EXPECT_EQ(invited->Text, Text(TextId::kInvited));
  EXPECT_FALSE(In(Row(list, 2), "lblScore")->Visible);

  // Kind 1 invited: 1518, fading from 0.8 to nothing in 3 s.
  ASSERT_TRUE(Press("BtnInvite"));
  Frames(1);
  EXPECT_EQ(invites, 1);
  EXPECT_FALSE(In<MYUI::Button>(Row(list, 0), "BtnInvite")->Enable);
  EXPECT_EQ(popup->LabelDone->Text, Text(TextId::kInvitedWithReward));
  // The tolerance leaves room for the frame just run, which may already have moved the fade.
  EXPECT_NEAR(popup->LabelDone->Alpha, 0.8f, 0.05f);
  SaveScreen("friends_floor_invitations");
  // 29 steps of 100 ms reach 2900 ms, just short of the 3 s, so a trace of the text must remain.
  // Two more steps pass the end.
  for (int ms = 0; ms < 2900; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_GT(popup->LabelDone->Alpha, 0.0f);
  for (int ms = 0; ms < 200; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_NEAR(popup->LabelDone->Alpha, 0.0f, 0.01f);
  // Kind 0: 1519 (the rows above it out of the way).
  In<MYUI::Button>(Row(list, 0), "BtnInvite")->SetVisible(false);
  In<MYUI::Button>(Row(list, 1), "BtnInvite")->SetVisible(false);
  Frames(1);
  ASSERT_TRUE(Press("BtnInvite"));
  EXPECT_EQ(popup->LabelDone->Text, Text(TextId::kInvitationSent));
}

TEST_F(FriendsFloorTest, ARefusedInvitationGivesTheButtonBack) {
  Open(0);
  ASSERT_TRUE(Press("BtnInvite"));
  Deliver(SubMessage(496, Friends(0, {{0, 1}}, 1)));
  Frames(2);
  ASSERT_TRUE(Press("BtnInvite"));
  // Only the result is filled in, so the answer itself names no friend. The row's button must
  // still become usable again with its first caption.
  FriendsFloorInviteResponse refused;
  refused.result = 1013;
  Deliver(SubMessage(498, refused));
  Frames(1);
  FriendsFloorInviteImpl* popup = FriendsFloorInviteManager::GetInstance()->GetPopup();
  auto* button = In<MYUI::Button>(Row(popup->ListInviteFriends, 0), "BtnInvite");
  EXPECT_TRUE(button->Enable);
  EXPECT_EQ(button->Text, Text(TextId::kInvite));
  EXPECT_EQ(popup->LabelDone->Text, Utf8ToWString(Config()->GetErrorText(1013)));
}

TEST_F(FriendsFloorTest, FriendPagesFollowTheTotalAndSharingShowsTheButtons) {
  // Cleared before Open, since the screen decides on entry whether to show its invitation part.
  links.shareIds.clear();
  Open(0);
  EXPECT_FALSE(Screen()->picBG->Visible);
  ASSERT_TRUE(Press("BtnInvite"));
  std::vector<std::pair<uint8_t, uint8_t>> page(25, {0, 0});
  Deliver(SubMessage(496, Friends(0, page, 30)));
  Frames(2);
  FriendsFloorInviteImpl* popup = FriendsFloorInviteManager::GetInstance()->GetPopup();
  EXPECT_FALSE(In(Row(popup->ListInviteFriends, 0), "BtnInvite")->Visible) << "no share 122: no invitations";
  friendsAsked.clear();
  FriendsFloorInviteManager::GetInstance()->RequestMoreFriends();
  // With 25 of 30 friends held, the next page starts at index 25 and again asks for 25. The 5 that
  // arrive complete the total, after which a further call sends nothing.
  EXPECT_EQ(friendsAsked, (std::vector<std::pair<int32_t, int32_t>>{{25, 25}}));
  Deliver(SubMessage(496, Friends(25, std::vector<std::pair<uint8_t, uint8_t>>(5, {0, 0}), 30)));
  Frames(1);
  friendsAsked.clear();
  FriendsFloorInviteManager::GetInstance()->RequestMoreFriends();
  EXPECT_TRUE(friendsAsked.empty());
}

}  // namespace

// The short floor stage and screen through the shipped layout: the floor
// list from its answers (limits, unknown floors, order, resets, failures,
// the time-out), the rows as each floor's state shows them, the points
// box, the row actions, the friend rank panel with its pages, places and
// energy buttons, the per-frame refresh and countdown, and bad table rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/event_manager.h"
#include "core/game_timer.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/reward_box_stage.h"
#include "modes/floor/short_floor_mode_stage.h"
#include "modes/floor/short_floor_mode_ui.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "screens/kit/floor_port.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::FloorStart;
using GamePlay::RewardBoxStage;
using GamePlay::ShortFloorModeStage;
namespace StageId = GamePlay::StageId;

// Runs the real short floor stage between real FloorStart and RewardBoxStage objects, feeding it
// built answers and reading back rows, requests and alerts. Row, Info, List and Page build the
// table rows and messages, and EnterWith enters from the main page and delivers the floor list.
// Floor rows join an answer's floor ids with the mission table, while rank rows come from separate
// pages, and both lists live in one window. The last pull, the countdown and the marks of seen
// floors are kept outside the stage object, so SetUp or TearDown puts them back for each test.
GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
std::string Text(int32_t id) { return Config()->GetTableText(id); }
std::string TextOf(const MYUI::Control* c) {
  const auto* label = MYUI::ControlAs<MYUI::Label>(const_cast<MYUI::Control*>(c));
  return label ? WStringToUtf8(label->Text) : "<none>";
}

// A mission row: id, name, title picture, label, colour, first and last
// node, resettable, (unused), style, new, sort key.
std::vector<std::string> Row(int id, int first, int last, int style, int sortKey, int resettable = 1, int isNew = 0,
                             const std::string& colour = "FF3FC1FF") {
  // Every cell is text, as in the table itself. The picture number is 100 plus the id. The floor's
  // length is last - first + 1, so nodes 1001 to 1010 make ten.
  return {std::to_string(id), "Floor " + std::to_string(id), std::to_string(100 + id), "Easy", colour,
          std::to_string(first), std::to_string(last), std::to_string(resettable), "0", std::to_string(style),
          std::to_string(isNew), std::to_string(sortKey)};
}

// Progress is the next node to play, counted from 1: on a ten-node floor 1 shows as 0/10 and 11
// means finished. The reset value is the gold asked for a reset.
ShortFloorInfo Info(uint32_t id, uint32_t progress, bool box = false, uint32_t seconds = 3600, uint32_t reset = 20) {
  ShortFloorInfo i;
  i.floorId = id;
  i.progress = progress;
  i.boxReady = box ? 1 : 0;
  i.resetValue = reset;
  i.secondsLeft = seconds;
  return i;
}

FetchShortFloorResponse List(std::vector<ShortFloorInfo> floors, uint32_t collected = 0, uint32_t needed = 5) {
  FetchShortFloorResponse r;
  r.floors = std::move(floors);
  // The count is read from the response, because the parameter was moved from on the line above.
  r.floorCount = static_cast<uint16_t>(r.floors.size());
  r.collected = collected;
  r.needed = needed;
  return r;
}

// Zeroes the whole field and copies at most N - 1 bytes, so the text stays terminated and a longer
// one is cut.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A rank page of `count` friends from `start`; `own` places the player.
FetchFloorRankResponse Page(uint16_t start, uint16_t count, uint16_t total, int own = -1, uint8_t kind = 12) {
  FetchFloorRankResponse r;
  r.kind = kind;
  r.start = start;
  r.total = total;
  for (uint16_t i = 0; i < count; ++i) {
    WeekRankPlayerInfo e;
    // Places count from 1 over all pages: the first entry of a page starting at 25 is place 26,
    // with a score of 26000.
    const int place = start + i + 1;
    Put(e.openId, place == own ? "me" : "friend-" + std::to_string(place));
    Put(e.nickName, "Friend " + std::to_string(place));
    e.score = 1000u * place;
    // Even places count as friends already given energy, which gives the rows both button states.
    e.flag5 = place % 2 == 0 ? 1 : 0;
    e.value6 = 7;
    e.value7 = 2;
    e.value8 = 3;
    // Cycles through 0 to 3 for the versus badge: place 3 gets 3, and place 4 gets 0, which hides
    // the badge.
    e.value9 = static_cast<uint32_t>(place % 4);
    r.entries.push_back(e);
  }
  r.entryCount = count;
  return r;
}

// The fixture uses real neighbour stages, because the row actions hand over to them by writing
// their fields, such as shortFloorId and boxType, before the stage changes.
class ShortFloorTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kSelectMode, StageId::kMainPage, StageId::kLoading}) AddStage(id);
    // Has to match the openId that Page gives to its own entry; that is how a rank row is
    // recognised as the player's.
    std::strcpy(game->openId, "me");
    floor = AddRealStage<FloorStart>();
    box = AddRealStage<RewardBoxStage>();
    stage = AddRealStage<ShortFloorModeStage>();
    // Floors 1 and 4 are blue with ten nodes. Floors 2 and 3 are yellow with three and five nodes
    // and share sort key 3, which tests the tie. Only floor 2 cannot be reset, and floors 2 and 4
    // are marked new.
    SetTableRows("vireo.mission_client", {Row(1, 1001, 1010, 1, 5), Row(2, 1011, 1013, 2, 3, 0, 1),
                                          Row(3, 1014, 1018, 2, 3), Row(4, 1019, 1028, 1, 9, 1, 1)});
    // A static member, so a pull left over from an earlier test could suppress the first request
    // of this one.
    ShortFloorModeImpl::lastPull = -1;
    GetCountdownMs() = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(ShortFloorModeStage::kListTimeoutId, 0);
      GamePlay::ConnectionFlow::GetInstance()->CloseWaitBox();
      // Entering a floor stores its key as "True" in the public config. Clearing the keys brings
      // the new marks back for the next test.
      for (int id : {1, 2, 3, 4}) Config()->SetPublicConfig("ShortFloorNew" + std::to_string(id), "");
      game->ChangeStage(StageId::kMainPage);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // From the main page into stage 32, then the list answered.
  ShortFloorModeImpl* EnterWith(const FetchShortFloorResponse& list) {
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(ShortFloorModeStage::kStageId);
    // Entering the stage has sent request 373, and this is its answer. Until it arrives the list
    // has no rows to read.
    Deliver(SubMessage(374, list));
    Frames(2);
    // Drops the entry's own requests, so tests count only what they cause themselves.
    ClearRecords();
    return stage->GetWindow();
  }
  MYUI::Control* RowAt(size_t i) {
    ShortFloorModeImpl* w = stage->GetWindow();
    // A missing window, list or row gives null, which In, Shown and StateOf pass on, so a short
    // list fails a check instead of crashing.
    return w && w->lstFloor && i < w->lstFloor->Items.size() ? w->lstFloor->Items[i] : nullptr;
  }
  MYUI::Control* RankRow(size_t i) {
    ShortFloorModeImpl* w = stage->GetWindow();
    return w && w->lstTotalRank && i < w->lstTotalRank->Items.size() ? w->lstTotalRank->Items[i] : nullptr;
  }
  static MYUI::Control* In(MYUI::Control* row, const char* name) { return row ? row->FindControlByName(name) : nullptr; }
  static bool Shown(MYUI::Control* row, const char* name) {
    MYUI::Control* c = In(row, name);
    // A control that is not there counts as hidden. Expecting false therefore does not show that
    // the control exists.
    return c && c->Visible;
  }
  static uint32_t StateOf(MYUI::Control* row, const char* name) {
    auto* p = MYUI::ControlAs<MYUI::MultiPicture>(In(row, name));
    // 99 stands for a control that is missing or not a MultiPicture; the states checked here lie
    // between 0 and 9.
    return p ? p->State : 99;
  }
  std::vector<uint32_t> FloorIds() {
    std::vector<uint32_t> ids;
    // Reads the stage's own list, not the list box, so tests can check the data and the rows drawn
    // from it separately.
    for (const auto& e : stage->Floors()) ids.push_back(e.info.floorId);
    return ids;
  }
  void Click(MYUI::Control* c) {
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(c, nullptr);
    MYUI::UIEventArgs args = MYUI::SenderRecord(c);
    // Calls the handler directly instead of touching the screen, so it also reaches buttons in
    // rows that are scrolled out of view or lie under another control.
    stage->GetWindow()->OnClick(&args);
  }

  FloorStart* floor = nullptr;
  RewardBoxStage* box = nullptr;
  ShortFloorModeStage* stage = nullptr;
};

// [SECTION] the list

TEST_F(ShortFloorTest, TheListKeepsKnownFloorsInSortOrderAtMost32) {
  // 40 records: ids 1 to 4 have rows; the rest none. Floor 4 comes last but
  // is the 36th record, past the first 32.
  std::vector<ShortFloorInfo> many;
  for (uint32_t id : {3u, 1u, 2u}) many.push_back(Info(id, 1));
  for (uint32_t id = 100; id < 132; ++id) many.push_back(Info(id, 1));
  // Three known and 32 unknown records come before it. Only four floors are known in all, so floor
  // 4 would appear if the limit of 32 were counted after the unknown ones are dropped.
  many.push_back(Info(4, 1));
  many.insert(many.end(), 4, Info(200, 1));
  ASSERT_EQ(many.size(), 40u);
  EnterWith(List(many));
  // Sort keys 3, 3, 5: the equal keys by id.
  EXPECT_EQ(FloorIds(), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(stage->GetWindow()->lstFloor->Items.size(), 3u);
  // The row carries its floor id, which is how the drawn order is checked apart from the stage's
  // data.
  EXPECT_EQ(stage->GetWindow()->lstFloor->Items[0]->UserValue, 2);
}

TEST_F(ShortFloorTest, AResetAnswerPatchesItsFloorAndFailuresKeepTheList) {
  EnterWith(List({Info(1, 11), Info(3, 2)}));
  ShortFloorActionResponse reset;
  reset.floor = Info(1, 1, false, 500, 7);
  Deliver(SubMessage(376, reset));
  ASSERT_EQ(FloorIds(), (std::vector<uint32_t>{3, 1}));
  // Floor 1 stays second, since its sort key 5 comes after floor 3's key 3; only its state is
  // replaced.
  EXPECT_EQ(stage->Floors()[1].info.progress, 1u);
  EXPECT_EQ(TextOf(In(RowAt(1), "lblfloor")), "0/10 floors") << "the word stands apart from the count";

  // A reset of a floor not listed changes nothing; nor do failures.
  reset.floor = Info(9, 1);
  // The patch looks for a listed floor and must not add one that is absent.
  Deliver(SubMessage(376, reset));
  EXPECT_EQ(FloorIds(), (std::vector<uint32_t>{3, 1}));
  reset.result = 1008;
  Deliver(SubMessage(376, reset));
  EXPECT_NE(LastAlert().find(Text(156)), std::string::npos) << LastAlert();
  FetchShortFloorResponse failed = List({});
  // The failed answer also carries an empty list, so this proves that the result is looked at
  // before the floors are replaced.
  failed.result = 1175;
  Deliver(SubMessage(374, failed));
  EXPECT_EQ(FloorIds(), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(stage->GetWindow()->lstFloor->Items.size(), 2u);
  EXPECT_NE(LastAlert().find(Config()->GetErrorText(1175)), std::string::npos) << LastAlert();
}

TEST_F(ShortFloorTest, NoAnswerIn6000MsPromptsAReconnectThatAsksAgain) {
  game->ChangeStage(ShortFloorModeStage::kStageId);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{373}));
  services.boxShown = false;
  // Five steps of 1000 ms stop at 5000 ms, short of the limit, so no prompt may be up yet.
  for (int i = 0; i < 5; ++i) GamePlay::ReconProcess::GetInstance()->Update(1000);
  EXPECT_FALSE(services.boxShown);
  GamePlay::ReconProcess::GetInstance()->Update(1000);
  // The extra 100 ms lets the check hold whether the time-out falls exactly at 6000 ms or just
  // past it.
  GamePlay::ReconProcess::GetInstance()->Update(100);
  EXPECT_TRUE(services.boxShown) << "the reconnect prompt";
  ClearRecords();
  stage->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{373}));
}

// [SECTION] rows

TEST_F(ShortFloorTest, EachRowShowsItsFloorsState) {
  struct Case {
    uint32_t id, progress;
    bool box;
    uint32_t seconds;
    const char* floors;
    std::vector<const char*> shown, hidden;
    // The largest whole unit is shown: 90000 s is 1 day, 180000 s is 2 days, 7200 s is 2 hours and
    // 3599 s is 59 minutes. Anything under a minute still reads 1, so 59 s and 119 s look the
    // same. A null number means no time is left and the time labels are hidden.
    const char* number;
    int32_t unit;
  } cases[] = {
      // Blue, first node: a gift; yellow: a song reward.
      {1, 1, false, 90000, "0/10", {"btnEnter", "picGift", "btnBGBlue"}, {"picFinish", "btnReset", "picSongReward"},
       "1", TextId::kDay},
      {1, 1, false, 180000, "0/10", {"btnEnter"}, {"picFinish"}, "2", TextId::kDays},
      {3, 1, false, 7200, "0/5", {"btnEnter", "picSongReward", "btnBGYellow"}, {"picGift", "btnBGBlue"}, "2", 509},
      // Finished: the blue one offers its reset, the yellow one does not.
      {1, 11, false, 3599, "10/10", {"picFinish", "picGiftOpened", "btnReset"}, {"btnEnter", "picGift"}, "59", 510},
      {3, 6, false, 59, "5/5", {"picFinish", "picGiftOpened"}, {"btnEnter", "btnReset"}, "1", TextId::kMinute},
      {3, 6, false, 119, "5/5", {"picFinish"}, {"btnEnter"}, "1", TextId::kMinute},
      // A ready box: its holder and glow instead of a reward mark.
      {1, 4, true, 0, "3/10", {"btnHolder", "picEffOpenBoxAddSfx"}, {"picGift", "lblDay", "lblDayTxt", "lblLeftTxt"},
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.progress));
    EnterWith(List({Info(c.id, c.progress, c.box, c.seconds)}));
    MYUI::Control* row = RowAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(In(row, "lblfloor")), std::string(c.floors) + Text(TextId::kShortFloorProgressWord));
    for (const char* name : c.shown) EXPECT_TRUE(Shown(row, name)) << name;
    for (const char* name : c.hidden) EXPECT_FALSE(Shown(row, name)) << name;
    if (c.number != nullptr) {
      EXPECT_EQ(TextOf(In(row, "lblDay")), c.number);
      EXPECT_EQ(TextOf(In(row, "lblDayTxt")), Text(c.unit));
      // The texts are laid out one after another, so the number must lie right of its prefix and
      // the unit right of the number.
      EXPECT_GT(In(row, "lblDay")->Position.x, In(row, "lblLeftTxt")->Position.x);
      EXPECT_GT(In(row, "lblDayTxt")->Position.x, In(row, "lblDay")->Position.x);
    }
  }
}

TEST_F(ShortFloorTest, ASeenFloorLosesItsNewMarkAndColoursReadSafely) {
  // Floors 2 and 4 are new; 4 was entered once.
  Config()->SetPublicConfig("ShortFloorNew4", "True");
  // Floor 2 has sort key 3 and floor 4 has 9, so they are rows 0 and 1.
  EnterWith(List({Info(2, 1), Info(4, 1)}));
  EXPECT_TRUE(Shown(RowAt(0), "picNew"));
  // The stored key overrides the table's new flag, which is still set for this floor.
  EXPECT_FALSE(Shown(RowAt(1), "picNew"));
  auto* easy = MYUI::ControlAs<MYUI::Label>(In(RowAt(0), "lblEasy"));
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(easy->BackTextDetail.textColor, 0xFF3FC1FFu);

  // Each digit shifts the value left by four bits. A character that is no hex digit counts as 0,
  // so "FG" is F0, and of a longer text only the last eight digits remain. No alpha is added to a
  // six-digit colour, and an empty text gives 0.
  const struct {
    const char* text;
    uint32_t value;
  } colours[] = {{"FF8800", 0xFF8800u}, {"FG", 0xF0u}, {"", 0u}, {"ffe4405f", 0xFFE4405Fu},
                 {"12345678FFFFFFFF", 0xFFFFFFFFu}};
  for (const auto& c : colours) EXPECT_EQ(ShortFloorModeImpl::ParseHexColour(c.text), c.value) << c.text;
}

TEST_F(ShortFloorTest, BadTableRowsGiveNoNegativeCountsAndNoCrash) {
  // Last node before the first; a colour longer than any colour.
  SetTableRows("vireo.mission_client", {Row(1, 1010, 1001, 1, 1, 1, 0, std::string(150, 'F'))});
  EnterWith(List({Info(1, 1)}));
  ASSERT_EQ(stage->Floors().size(), 1u);
  // 1001 - 1010 + 1 would be -8; the count is held at 0 so that it never shows as a negative
  // number.
  EXPECT_EQ(stage->Floors()[0].row->NodeCount(), 0);
  // With no nodes, progress 1 is already past the end, so the floor counts as finished.
  EXPECT_TRUE(stage->Floors()[0].IsFinished());
  EXPECT_EQ(TextOf(In(RowAt(0), "lblfloor")), "0/0" + Text(TextId::kShortFloorProgressWord));
}

// [SECTION] the points box

TEST_F(ShortFloorTest, ThePointsBarAndItsBox) {
  // The bar's width is 145 times collected over needed: 3 of 5 gives 87, and 7 of 5 gives 203, as
  // it is not held at full width. A need of 0 gives no bar and no open box, which also avoids
  // dividing by zero.
  const struct {
    uint32_t collected, needed;
    bool inner;
    int32_t width;
    bool open;
  } cases[] = {{0, 5, false, 0, false}, {5, 5, true, 145, true}, {7, 5, true, 203, true}, {3, 0, false, 0, false},
               {3, 5, true, 87, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.collected) + "/" + std::to_string(c.needed));
    ShortFloorModeImpl* w = EnterWith(List({Info(1, 1)}, c.collected, c.needed));
    EXPECT_EQ(TextOf(w->lblSNum), std::to_string(c.collected) + " / " + std::to_string(c.needed));
    EXPECT_EQ(w->picProgressInner->Visible, c.inner);
    if (c.inner) {
      EXPECT_EQ(w->picProgressInner->CurrentSize.width, c.width);
    }
    EXPECT_EQ(w->btnOpen->Enable, c.open);
    EXPECT_EQ(w->picEffOpenBoxAddSfx->Visible, c.open);
    EXPECT_EQ(w->picGift->Visible, !c.open);
  }
  // The open button: a box not yet full is offered for its price.
  EnterWith(List({Info(1, 1)}, 5, 5));
  ASSERT_TRUE(Press("btnOpen"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
  EXPECT_EQ(box->boxType, RewardBoxStage::kPointsBoxFull);
  EnterWith(List({Info(1, 1)}, 3, 5));
  // Called directly, because the button is disabled while the box is not full and a press could
  // not reach it.
  stage->OpenPointsBox();
  EXPECT_EQ(box->boxType, RewardBoxStage::kPointsBoxForPrice);
}

// [SECTION] row actions

TEST_F(ShortFloorTest, EnterPlaysAnUnfinishedFloorThroughTheFloorStart) {
  // Cleared first, so that the "True" checked below can only come from this press.
  Config()->SetPublicConfig("ShortFloorNew1", "");
  EnterWith(List({Info(1, 2), Info(4, 11)}));
  ASSERT_TRUE(Press("btnEnter"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorStart);
  EXPECT_EQ(floor->shortFloorId, 1);
  EXPECT_EQ(Config()->GetPublicConfig("ShortFloorNew1"), "True");
  EXPECT_EQ(Sounds().front(), 2);

  // A finished floor does nothing.
  EnterWith(List({Info(1, 2), Info(4, 11)}));
  // A finished row hides its enter button, so the stage's own check is tested by calling it
  // directly.
  stage->StartFloor(4);
  EXPECT_EQ(game->GetCurrentStageId(), ShortFloorModeStage::kStageId);
}

TEST_F(ShortFloorTest, AFinishedFloorAsksBeforeItsReset) {
  // Floor 2 (yellow) cannot be reset; floor 3 (yellow) and 1 (blue) can.
  EnterWith(List({Info(2, 4), Info(3, 6, false, 60, 30), Info(1, 11, false, 60, 40)}));
  // The rows are sorted as floors 2, 3 and 1, so row 0 is the one that cannot be reset. It gets a
  // notice, and the pending id stays 0 because no question was asked.
  Click(In(RowAt(0), "btnBGYellow"));
  EXPECT_EQ(LastAlert().find(Text(539)) != std::string::npos, true) << LastAlert();
  EXPECT_EQ(stage->GetWindow()->pendingResetFloorId, 0);

  // The cost comes from the table and is filled, never used as a format.
  Click(In(RowAt(1), "btnBGYellow"));
  // The 30 comes from the floor's reset value in the list answer, while the sentence around it
  // comes from the text table.
  EXPECT_NE(LastAlert().find(Text(537) + "It costs 30 gold."), std::string::npos) << LastAlert();
  EXPECT_EQ(stage->GetWindow()->pendingResetFloorId, 3);
  ClearRecords();
  // Button 1 confirms, and only then does the reset request 375 go out. The pending id remembers
  // which floor the alert was about.
  EXPECT_EQ(AnswerAlert(1), ShortFloorModeStage::kResetAlert);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{375}));
  EXPECT_EQ(game->currentAlertId, 0);

  Frames(1);
  ASSERT_TRUE(Press("btnReset"));
  EXPECT_EQ(stage->GetWindow()->pendingResetFloorId, 1);
  EXPECT_NE(LastAlert().find("It costs 40 gold."), std::string::npos) << LastAlert();

  // Row buttons whose index lies outside the list do nothing.
  MYUI::Control* reset = In(RowAt(2), "btnReset");
  // Row buttons carry their row index. The list has three rows, so 7 points past its end and has
  // to be refused before any floor is looked up.
  reset->UserValue = 7;
  const size_t alertsBefore = alerts.shown.size();
  Click(reset);
  EXPECT_EQ(alerts.shown.size(), alertsBefore);
}

TEST_F(ShortFloorTest, TheHolderOpensTheFloorsBox) {
  // A finished floor has no next node to go on to, so its box must lead back to this list. An
  // unfinished one goes on to the floor start, and the flag stays off.
  for (const bool finished : {false, true}) {
    EnterWith(List({Info(1, finished ? 11 : 4, true)}));
    // The box stage lives through both rounds, so the flag is cleared to show that the press sets
    // it.
    box->returnToShortFloor = false;
    Frames(1);
    ASSERT_TRUE(Press("btnHolder"));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
    EXPECT_EQ(box->boxType, RewardBoxStage::kShortFloorNodeBox);
    EXPECT_EQ(floor->shortFloorId, 1);
    EXPECT_EQ(box->returnToShortFloor, finished);
  }
}

// [SECTION] the rank panel

TEST_F(ShortFloorTest, RankPagesFillTheListAndStopAtTheTotalUntilAReload) {
  ShortFloorModeImpl* w = EnterWith(List({Info(1, 1)}));
  ASSERT_TRUE(Press("picUnSelect2"));
  EXPECT_TRUE(w->lstTotalRank->Visible);
  EXPECT_FALSE(w->lstFloor->Visible);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{324}));
  // Pages are appended only when they start where the list ends: 0 to 24, then 25 to 49. Row 25 is
  // then place 26.
  Deliver(SubMessage(325, Page(0, 25, 50)));
  Deliver(SubMessage(325, Page(25, 25, 50)));
  ASSERT_EQ(stage->GetWindow()->GetRankRowCount(), 50);
  EXPECT_EQ(TextOf(In(RankRow(25), "lblScore")), "26000");
  EXPECT_EQ(TextOf(In(RankRow(49), "userName")), "Friend 50");
  // A page that does not continue the list is not appended.
  Deliver(SubMessage(325, Page(10, 5, 50)));
  EXPECT_EQ(stage->GetWindow()->GetRankRowCount(), 50);
  // Start 0 replaces; other kinds add nothing.
  Deliver(SubMessage(325, Page(0, 3, 3)));
  // This page starts at 0 too, but its kind is 13, so it must not replace the three rows just
  // shown.
  Deliver(SubMessage(325, Page(0, 9, 9, -1, 13)));
  EXPECT_EQ(stage->GetWindow()->GetRankRowCount(), 3);

  // A total of 0 stops the pages, but only until the next reload.
  Deliver(SubMessage(325, Page(0, 0, 0)));
  ClearRecords();
  // The total of 0 says there is nothing more to fetch, so even a direct request sends nothing.
  stage->RequestRankPage();
  EXPECT_TRUE(RequestIds().empty());
  // An answer to entering a floor can change the ranks, so it lifts the stop and asks for the
  // first page again.
  Deliver(SubMessage(327, EnterFloorResponse{}));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{324}));
}

TEST_F(ShortFloorTest, LoginAndFloorAnswersClearTheRanksAndAskOnlyHere) {
  EnterWith(List({Info(1, 1)}));
  Deliver(SubMessage(325, Page(0, 5, 5)));
  game->ChangeStage(StageId::kMainPage);
  ClearRecords();
  for (int sub : {311, 327}) {
    Deliver(SubMessage(325, Page(0, 5, 5)));  // not taken on another stage
    // The two answers have different bodies, so each sub id has to be sent with its own type.
    if (sub == 311) Deliver(SubMessage(sub, FloorResultResponse{}));
    else Deliver(SubMessage(sub, EnterFloorResponse{}));
    EXPECT_EQ(stage->GetWindow()->GetRankRowCount(), 0) << sub;
  }
  MessageRecord login = Message(102, LoginResponse{});
  Deliver(login);
  EXPECT_EQ(stage->GetWindow()->GetRankRowCount(), 0);
  // The ranks are cleared wherever the player is, but fetching them again waits for this stage, so
  // no 324 may be among the requests.
  const std::vector<int32_t> sent = RequestIds();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 324), 0) << "asked only on the short floor stage";
}

TEST_F(ShortFloorTest, RankRowsShowPlacesRolesAndEnergyButtons) {
  // Set before the rows are built, since the player's own row picks its switch picture from it.
  links.receiveOn = false;
  EnterWith(List({Info(1, 1)}));
  FetchFloorRankResponse page = Page(0, 4, 4, 2);
  Deliver(SubMessage(325, page));
  MYUI::Control* first = RankRow(0);
  EXPECT_TRUE(Shown(first, "MPTop3"));
  // The first three places share one picture, with state 0 for place 1, and hide the three digits.
  EXPECT_EQ(StateOf(first, "MPTop3"), 0u);
  EXPECT_FALSE(Shown(first, "MPRank1"));
  MYUI::Control* fourth = RankRow(3);
  EXPECT_FALSE(Shown(fourth, "MPTop3"));
  // The place is drawn as three digits padded with zeros, so place 4 is 0, 0, 4.
  EXPECT_EQ((std::vector<uint32_t>{StateOf(fourth, "MPRank1"), StateOf(fourth, "MPRank2"), StateOf(fourth, "MPRank3")}),
            (std::vector<uint32_t>{0, 0, 4}));
  // The own row (place 2): highlighted, with the receive switch off.
  MYUI::Control* own = RankRow(1);
  EXPECT_TRUE(Shown(own, "picSelfBG"));
  EXPECT_FALSE(Shown(own, "picBG"));
  EXPECT_TRUE(Shown(own, "btnReceiveSwitchOff"));
  EXPECT_FALSE(Shown(own, "btnPresentEnergy"));
  // Others: presented (place 4) or not (place 3); role head and versus
  // badge (level 3 shows state 2); level 0 hides the badge.
  EXPECT_TRUE(Shown(fourth, "btnRefusePresent"));
  EXPECT_FALSE(Shown(RankRow(2), "btnRefusePresent"));
  EXPECT_TRUE(Shown(RankRow(2), "PictureRole"));
  EXPECT_EQ(TextOf(In(RankRow(2), "ButtonRoleLevel")), "Lv 3");
  EXPECT_EQ(StateOf(RankRow(2), "MultiPicturePvpLevel"), 2u);
  EXPECT_FALSE(Shown(fourth, "MultiPicturePvpLevel"));
  EXPECT_EQ(TextOf(In(first, "lblScoreTxt")), Text(504));

  // Places past 999 show 999.
  Deliver(SubMessage(325, Page(1233, 1, 1300)));
  ASSERT_EQ(stage->GetWindow()->GetRankRowCount(), 4) << "a page that skips rows is not appended";
  // The page above was refused because it starts at 1233 while the list has four rows, so the far
  // place is added by a direct call.
  stage->GetWindow()->AddRankRow(1234, "far", "Far", 1, true, 1, 0, 0, 0);
  MYUI::Control* far = RankRow(4);
  EXPECT_EQ((std::vector<uint32_t>{StateOf(far, "MPRank1"), StateOf(far, "MPRank2"), StateOf(far, "MPRank3")}),
            (std::vector<uint32_t>{9, 9, 9}));
  EXPECT_FALSE(Shown(far, "PictureRole")) << "role 0 has no picture";
  EXPECT_FALSE(Shown(far, "ButtonRoleLevel"));
}

TEST_F(ShortFloorTest, RankRowButtonsPresentAskSwitchAndOpenProfiles) {
  links.receiveOn = false;
  EnterWith(List({Info(1, 1)}));
  Deliver(SubMessage(325, Page(0, 3, 3, 1)));
  std::vector<uint8_t> switches;
  // RequestIds shows only the numbers of the requests, so an observer reads the switch value from
  // the body.
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&](const MessageRecord& r) {
    if (const auto* b = r.Body<SetReceiveSwitchRequest>()) switches.push_back(b->value);
  });
  Click(In(RankRow(0), "btnReceiveSwitchOff"));
  Click(In(RankRow(0), "btnReceiveSwitchOn"));
  // The button named Off sends 0 and the one named On sends 1, in the order they were clicked.
  EXPECT_EQ(switches, (std::vector<uint8_t>{0, 1}));
  Click(In(RankRow(2), "btnPresentEnergy"));
  Click(In(RankRow(2), "btnAskForEnergy"));
  Click(In(RankRow(2), "pnlNormal"));
  // A click on the player's own row opens no profile, so the last recorded call is still the one
  // for friend 3 and the count stays at 1.
  Click(In(RankRow(0), "pnlNormal"));
  EXPECT_EQ(links.calls.back(), "ShowPlayerInformation friend-3 Friend 3");
  EXPECT_EQ(links.profileShown, 1);
  const std::vector<std::string> wanted = {"PresentEnergyTo friend-3", "AskEnergyFrom friend-3"};
  for (const std::string& call : wanted)
    EXPECT_NE(std::find(links.calls.begin(), links.calls.end(), call), links.calls.end()) << call;
  // A button of the same name outside the list reaches no friend.
  MYUI::Button stray;
  // Only the name matches a row button. With no rank row around it there is no friend to take the
  // action, and the handler has to stop there.
  stray.name = "btnPresentEnergy";
  const size_t before = links.calls.size();
  Click(&stray);
  EXPECT_EQ(links.calls.size(), before);
}

TEST_F(ShortFloorTest, APullPastTheEndAsksOnceUntilTheListSettles) {
  ShortFloorModeImpl* w = EnterWith(List({Info(1, 1)}));
  w->SelectTab(1);
  // 25 of 60 are loaded, so there is more to ask for; with a complete list a pull would send
  // nothing.
  Deliver(SubMessage(325, Page(0, 25, 60)));
  Frames(1);
  MYUI::ListBoxAdv* list = w->lstTotalRank;
  // Places the list a given distance past its end, negative for inside, and calls the scroll
  // handler as a drag would.
  auto pull = [&](int32_t overBy) {
    list->ScrollY = list->MaxScrollY + overBy;
    MYUI::UIEventArgs args = MYUI::SenderRecord(list);
    args.Value = 5;
    w->OnScrollY(&args);
  };
  ClearRecords();
  pull(40);
  pull(40);
  pull(60);
  // Three pulls past the end, one of them further out, make a single request. Without that limit
  // each scroll event of one drag would ask for the same page again.
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{324}));
  pull(-10);  // settled inside: asks again on the next pull
  pull(40);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{324, 324}));
}

// [SECTION] guests, the refresh and the countdown

TEST_F(ShortFloorTest, AGuestNeverAsksForRanks) {
  // Set before the entry, because the rank tab is made unpressable while the screen is being set
  // up.
  services.loginPlatform = GamePlay::kPlatformGuest;
  ShortFloorModeImpl* w = EnterWith(List({Info(1, 1)}));
  EXPECT_TRUE(w->picUnSelect2->Visible);
  EXPECT_FALSE(w->picUnSelect2->CanPress);
  stage->RequestRankPage();
  stage->Update(16);
  // A full refresh interval passes too, so this covers the timed request as well as the one due at
  // entry.
  stage->Update(ShortFloorModeImpl::kRankRefreshMs);
  EXPECT_TRUE(RequestIds().empty());
}

TEST_F(ShortFloorTest, TheRefreshAsksKind13AtEntryAndEvery300Seconds) {
  std::vector<uint8_t> kinds;
  EnterWith(List({Info(1, 1)}));
  // Set after the entry, so the kinds gathered start with the Reset below, which makes the next
  // update act as a first one.
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&](const MessageRecord& r) {
    if (const auto* b = r.Body<FetchFloorRankRequest>()) kinds.push_back(b->kind);
  });
  stage->GetWindow()->Reset();
  stage->Update(16);
  stage->Update(16);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{13}));
  // The interval runs from the first request: 16 ms have passed since then, this brings it to 16
  // ms short of the interval, and the next update completes it.
  stage->Update(ShortFloorModeImpl::kRankRefreshMs - 32);
  EXPECT_EQ(kinds.size(), 1u);
  stage->Update(16);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{13, 13}));
}

TEST_F(ShortFloorTest, TheRenewalCountdownOrTheRefreshText) {
  ShortFloorModeImpl* w = EnterWith(List({Info(1, 1)}));
  w->SelectTab(1);
  const int32_t hours = Config()->info.RankRenewHour;
  // With a full RankRenewHour hours still to go, the ranks count as just renewed, so the refresh
  // text replaces the countdown and its prefix.
  w->ShowRenewCountdown(hours * 3600000);
  EXPECT_FALSE(w->lblRankRenewPrefix->Visible);
  EXPECT_EQ(TextOf(w->lblRankRenewTime), Config()->info.WeekFloorRefreashTextNew);
  w->ShowRenewCountdown(2 * 86400 * 1000 + 5000);
  EXPECT_TRUE(w->lblRankRenewPrefix->Visible);
  EXPECT_EQ(TextOf(w->lblRankRenewPrefix), Text(507));
  // The countdown is kept in milliseconds but formatted from seconds, so 172805000 ms is passed on
  // as 172805.
  EXPECT_EQ(TextOf(w->lblRankRenewTime), WStringToUtf8(GamePlay::FormatLargestTimeUnit(2 * 86400 + 5)));
  // Centred: as much room left of the prefix as right of the time.
  const int32_t left = w->lblRankRenewPrefix->Position.x;
  // The right edge is measured from the text, because the label's own box may be wider than what
  // it draws.
  const int32_t right = w->lblRankRenewTime->Position.x +
                        TextUtil::GetInstance()->MeasureText(w->lblRankRenewTime, TextOf(w->lblRankRenewTime).c_str());
  // The tolerance of 2 pixels allows for the halves lost when both texts are centred with
  // integers.
  EXPECT_NEAR(left, w->pnlRankRenewTimeTips->CurrentSize.width - right, 2);
  EXPECT_EQ(GetCountdownMs(), 2 * 86400 * 1000 + 5000);
}

// [SECTION] the picture

TEST_F(ShortFloorTest, TheScreenAsAPlayerSeesIt) {
  // One picture covers three states: an unfinished floor with days left, one with hours left, and
  // a finished one with its box ready.
  ShortFloorModeImpl* w = EnterWith(List({Info(1, 3, false, 90000), Info(3, 2, false, 7200), Info(4, 11, true, 59)}, 3, 5));
  Frames(2);
  EXPECT_TRUE(DrawnApart(w, {"btnHome", "picSelect1", "picUnSelect2", "btnHelp", "lstFloor", "btnOpen", "lblTip"}));
  MYUI::Control* row = RowAt(1);  // floor 1, after floor 3's lower sort key
  EXPECT_TRUE(DrawnApart(row, {"titlePic", "floorname", "lblEasy", "lblfloor", "lblLeftTxt", "picGift", "btnEnter"}));
  SaveScreen("short_floor_rows");
  ASSERT_TRUE(Press("picUnSelect2"));
  Deliver(SubMessage(325, Page(0, 6, 6, 2)));
  // Set before the update, so that the frames drawn after it show a countdown of three days in the
  // tips panel.
  GetCountdownMs() = 3 * 86400 * 1000;
  stage->Update(16);
  Frames(2);
  EXPECT_TRUE(DrawnApart(w, {"btnHome", "picUnSelect1", "picSelect2", "pnlRankRenewTimeTips", "lstTotalRank"}));
  EXPECT_TRUE(DrawnApart(RankRow(3), {"MPRank1", "picPlayerProfile", "userName", "lblScore", "btnPresentEnergy"}));
  SaveScreen("short_floor_ranks_panel");
  ASSERT_TRUE(Press("btnHelp"));
  Frames(1);
  EXPECT_TRUE(DrawnApart(w->pnlInstruction, {"Label12", "Label21", "Label19", "Label13", "Label20", "Button1"}));
  SaveScreen("short_floor_rules");
  // Button1 only closes the rules, which must happen before the home button beneath them can be
  // pressed.
  ASSERT_TRUE(Press("Button1"));
  EXPECT_FALSE(w->pnlInstruction->Visible);
  ASSERT_TRUE(Press("btnHome"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectMode);
}

}  // namespace

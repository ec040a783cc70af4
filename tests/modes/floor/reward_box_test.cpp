// The reward box stage and screen through the shipped layout: the closed
// box of each type, the opening and its request, the answers and their
// failures, every reward kind, the way out by type, the price of a points
// box, the rewards handed over by events, the time-out and the downloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/event_manager.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/reward_box_stage.h"
#include "modes/floor/reward_box_ui.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_526_562.h"
#include "net/recon_process.h"
#include "platform/utf8.h"
#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using GamePlay::FloorStart;
using GamePlay::RewardBoxStage;
namespace StageId = GamePlay::StageId;

// Drives a real RewardBoxStage next to a real FloorStart and checks the window's controls, the
// requests, the sounds and the alerts. The usual path sets the type, enters from the main page,
// runs the opening frame by frame until its end sends request 312, then delivers answer 313 by
// hand. Tests of the reward kinds, the layout and the downloads skip that path and call the
// window's methods directly. The stages and several singletons keep state between steps, so
// records are cleared before the part under test, and TearDown removes what an unanswered request
// leaves behind.
GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
// Expectations take their wording from the loaded text table, so rewording a text there does not
// break a test that only cares which text is shown.
std::string Text(int32_t id) { return Config()->GetTableText(id); }
std::string LabelText(const MYUI::Label* label) { return label ? WStringToUtf8(label->Text) : "<none>"; }

// Each test starts with a box pending on floor 6 and three known reward rows. Open, FinishOpening
// and OpenWith take the box through its steps, and tests that need a state in between call the
// first two separately.
class RewardBoxTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches stages and tables.
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    // The catalogue is a singleton, so songs from an earlier test are dropped before the load. The
    // song tests rely on song 1 being in the shipped table.
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kLoading, StageId::kMainPage, StageId::kRankChange, StageId::kShortFloorMode,
                   StageId::kPvpScore, StageId::kMap})
      AddStage(id);
    RewardBoxUIImpl::ResetSetupForTesting();
    box = AddRealStage<RewardBoxStage>();
    floor = AddRealStage<FloorStart>();
    // This flag and boxPending start as the opposite of what a successful opening leaves: the
    // answer has to turn fetchOnEnter on and boxPending off.
    floor->fetchOnEnter = false;
    floor->floorNumber = 6;
    floor->boxPending = true;
    // The columns are row id, reward kind and amount: row 7 is 20 of kind 1, row 9 is 3 of kind 5.
    // Kind 5 needs an item id as well, which comes with the answer.
    SetTableRows("vireo.floorreward_client", {{"1", "1", "200"}, {"7", "1", "20"}, {"9", "5", "3"}});
    Config()->info.ShareIconFloorReward = 100;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // A test may end with its request still unanswered. The time-out and the wait box belong to
      // singletons that outlive the fixture, so they would otherwise carry over into the next
      // test.
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0);
      GamePlay::ConnectionFlow::GetInstance()->CloseWaitBox();
      game->ChangeStage(StageId::kMainPage);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // From the main page into the box of `type`.
  RewardBoxUIImpl* Open(int32_t type) {
    // Leaving first makes the change below a fresh entry even when the box stage is already
    // current, as in the loops over box types.
    game->ChangeStage(StageId::kMainPage);
    // The type has to be set before the entry, because the screen is laid out for it on entering:
    // types 5 and 15 even start their opening there.
    box->SetBoxType(type);
    game->ChangeStage(RewardBoxStage::kStageId);
    Frames(1);
    // Drops what the entry itself recorded, so that the sounds and requests a test reads come from
    // its own steps.
    ClearRecords();
    return box->GetWindow();
  }
  // Frames through the stage until the opening ends (at most ~5 s).
  void FinishOpening() {
    RewardBoxUIImpl* w = box->GetWindow();
    // The opening counts as over when its effect is hidden. The cap of 300 rounds of 16 ms, 4800
    // ms in all, turns an animation that never ends into a failed expectation instead of a hang.
    for (int i = 0; i < 300 && w->picEffOpenBoxSfx->Visible; ++i) {
      box->Update(16);
      GameFrame();
    }
  }
  // Opened by its button, the request sent, the answer in.
  RewardBoxUIImpl* OpenWith(int32_t type, const OpenFloorBoxResponse& answer) {
    RewardBoxUIImpl* w = Open(type);
    // The versus box, type 5, has no visible button because it opens on entry. The press then
    // fails and the animation is started by a direct call.
    if (!Press("btnOpen")) w->PlayOpenAnimation();
    FinishOpening();
    // The answer comes only after the animation, since its end is what sends the request and arms
    // the time-out.
    Deliver(SubMessage(313, answer));
    Frames(1);  // the reward's texts laid out before any touch
    return w;
  }
  // With row id 0 the kind and value are shown as they are. With a row id both come from the
  // reward table, and of the message's values only `drawn` still counts, as the item's id. A
  // result other than 0 is a failure.
  static OpenFloorBoxResponse Answer(uint16_t result, int32_t rowId = 0, uint8_t kind = 1, int32_t value = 0,
                                     int32_t drawn = 0) {
    OpenFloorBoxResponse a;
    a.result = result;
    a.rewardId = static_cast<uint32_t>(rowId);
    a.kind = kind;
    a.value1 = static_cast<uint32_t>(value);
    a.value2 = static_cast<uint32_t>(drawn);
    return a;
  }
  std::vector<std::string> ShownIcons() {
    RewardBoxUIImpl* w = box->GetWindow();
    std::vector<std::string> shown;
    // Names come out in this fixed order, so comparing the whole list catches a wrong icon left
    // visible as well as a missing one.
    for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{w->PicGoldIcon, w->PicEnergyIcon, w->PicExpIcon,
                                                                  w->PictureDiamond, w->PictureScore, w->PicItemIcon})
      if (c->Visible) shown.push_back(c->name);
    return shown;
  }

  // Both pointers stay null when the base fixture skips, because SetUp returns before it fills
  // them.
  RewardBoxStage* box = nullptr;
  FloorStart* floor = nullptr;
};

// [SECTION] the closed box and the opening

TEST_F(RewardBoxTest, EachTypeOffersItsWayToOpen) {
  const struct {
    int32_t type;
    bool chest, open, price, opensAtOnce;
  } cases[] = {
      {0, true, true, false, false},  {1, true, true, false, false},  {2, true, true, false, false},
      {3, true, false, true, false},  {5, false, false, false, true}, {15, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    RewardBoxUIImpl* w = Open(c.type);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_EQ(w->PictureOpenChest->Visible, c.chest);
    EXPECT_EQ(w->btnOpen->Visible, c.open);
    EXPECT_EQ(w->Panel1->Visible, c.price);
    EXPECT_EQ(w->picEffOpenBoxSfx->Visible, c.opensAtOnce);
    // A box that opens on entry must already refuse another opening, hence the negation.
    EXPECT_EQ(w->canOpen, !c.opensAtOnce);
    if (c.open) {
      EXPECT_EQ(LabelText(w->btnOpen), Text(1016));
    }
    EXPECT_FALSE(w->pnlButton2->Visible || w->PictureRewardTip->Visible);
  }
  // The points box not yet full goes back without asking anything.
  Open(3);
  // Button2 is the way back on the price panel, and type 3 leads to the short floor screen
  // whatever floor is pending.
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShortFloorMode);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(RewardBoxTest, TheOpeningAsksTheServerWhenItEnds) {
  RewardBoxUIImpl* w = Open(0);
  ASSERT_TRUE(Press("btnOpen"));
  // Sound 20 belongs to the press and 17 comes by the end of the animation, so the list grows in
  // that order.
  EXPECT_EQ(Sounds(), std::vector<int>{20});
  // canOpen drops at the press, not at the answer, so a second press during the animation cannot
  // start another opening.
  EXPECT_FALSE(w->canOpen);
  EXPECT_FALSE(w->btnOpen->Visible);
  EXPECT_TRUE(Requests().empty()) << "nothing before the animation ends";
  FinishOpening();
  EXPECT_EQ(Sounds(), (std::vector<int>{20, 17}));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{312});
  // The time-out is armed together with the request; without it a lost answer would leave the
  // player behind the spinner.
  EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0));
  EXPECT_GT(alerts.spinnerShown, 0);
  // The button stays disabled while the answer is awaited. A successful answer enables it again as
  // the way on.
  EXPECT_FALSE(w->btnOpen->Enable);
  EXPECT_TRUE(w->picEffBoxOpenedAnim->Visible);

  // The friends' floor box was received with the play: the record kept by
  // the map progress shows, and nothing is asked.
  GamePlay::MapStageInfo stored{};
  stored.c = 1;
  stored.d = 40;
  GamePlay::MapProgress::GetInstance()->SetStageInfo(stored);
  w = Open(7);
  ASSERT_TRUE(Press("btnOpen"));
  FinishOpening();
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(LabelText(w->LabelReward), Text(657) + "+40");
  // A stored record that failed shows why, with a way on.
  stored.a = 1162;
  GamePlay::MapProgress::GetInstance()->SetStageInfo(stored);
  w = Open(7);
  ASSERT_TRUE(Press("btnOpen"));
  FinishOpening();
  EXPECT_EQ(LabelText(w->LabelReward), Config()->GetErrorText(1162));
  Frames(1);
  // After a stored failure the way on is btnOpenEx instead of btnOpen, and type 7 leads to the
  // map.
  ASSERT_TRUE(Press("btnOpenEx"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);
  // MapProgress is a singleton, so an empty record is put back for the tests that follow.
  GamePlay::MapProgress::GetInstance()->SetStageInfo(GamePlay::MapStageInfo{});
}

// [SECTION] answers

TEST_F(RewardBoxTest, AnOpenedBoxShowsTheRowOrTheRawReward) {
  // A raw reward: the value is id and amount.
  RewardBoxUIImpl* w = OpenWith(0, Answer(0, 0, 1, 50));
  EXPECT_EQ(LabelText(w->LabelReward), Text(657) + "+50");
  EXPECT_EQ(ShownIcons(), std::vector<std::string>{"PicGoldIcon"});
  EXPECT_TRUE(w->PictureRewardTip->Visible && w->btnOpen->Visible && w->btnOpen->Enable);
  EXPECT_EQ(LabelText(w->btnOpen), Text(1017));
  EXPECT_FALSE(floor->boxPending);
  EXPECT_TRUE(floor->fetchOnEnter);
  EXPECT_GT(alerts.spinnerHidden, 0);
  // The answer has to take the time-out away, or the reconnect prompt would still come up over a
  // reward already shown.
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0));

  // A row: its kind and amount, the message's drawn id.
  w = OpenWith(0, Answer(0, 7, 6, 999, 3));
  // The message says kind 6 and value 999, but row 7 says kind 1 and amount 20, and the row wins.
  EXPECT_EQ(LabelText(w->LabelReward), Text(657) + "+20");
  w = OpenWith(0, Answer(0, 9, 1, 999, 1001));
  EXPECT_EQ(LabelText(w->LabelReward), "Shield x3") << "the drawn id names the item";

  // A row the table lacks: said, and the player can still leave.
  floor->boxPending = true;
  w = OpenWith(0, Answer(0, 99, 1, 50));
  EXPECT_EQ(LabelText(w->LabelReward), "unknown reward 99");
  EXPECT_TRUE(w->btnOpen->Visible && w->btnOpen->Enable);
  ASSERT_TRUE(Press("btnOpen"));
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
}

TEST_F(RewardBoxTest, AFailedOpeningClosesTheBoxOrLeavesTheVersusBox) {
  // The versus box goes back with the error, never with the gold alert.
  OpenWith(5, Answer(1008));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpScore);
  // The recorded alert reads as brackets, empty here, then the text, then one pair of angle
  // brackets for each button.
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1008) + " <" + Text(87) + ">");

  // Other boxes close again; a box already opened leads on by its type.
  alerts.shown.clear();
  RewardBoxUIImpl* w = OpenWith(0, Answer(1162));
  // The failed box is back in its closed state, chest and button included, so the player could try
  // again.
  EXPECT_TRUE(w->canOpen && w->btnOpen->Visible && w->PictureOpenChest->Visible);
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1162) + " <" + Text(87) + ">");
  // AnswerAlert returns the id of the alert it answered. Alert 41 makes the stage lead on by its
  // type, which for type 0 is the floor start.
  EXPECT_EQ(AnswerAlert(0), 41);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);

  alerts.shown.clear();
  w = OpenWith(2, Answer(1008));
  EXPECT_TRUE(w->canOpen);
  EXPECT_EQ(LastAlert(), "[] " + Text(156) + " <" + Text(77) + "> <" + Text(76) + ">");
  EXPECT_EQ(AnswerAlert(1), 35);
  EXPECT_EQ(game->GetCurrentStageId(), RewardBoxStage::kStageId) << "the stage does not answer alert 35";

  // Answers while another stage is current are not this stage's.
  game->ChangeStage(StageId::kMainPage);
  alerts.shown.clear();
  // The stage object still exists and could receive the message, so what keeps it quiet is the
  // check of the current stage.
  Deliver(SubMessage(313, Answer(1162)));
  EXPECT_TRUE(alerts.shown.empty());
}

// [SECTION] reward kinds

TEST_F(RewardBoxTest, EveryKindShowsItsIconAndText) {
  // The id matters only for kind 5, so the others pass 0. An empty icon name means no icon at all
  // may be visible, which is the rule for kinds the screen does not know.
  const struct {
    int32_t kind, id, amount;
    const char* icon;
    std::string text;
  } cases[] = {
      {1, 0, 50, "PicGoldIcon", Text(657) + "+50"},   {2, 0, 5, "PicEnergyIcon", Text(658) + "+5"},
      {6, 0, 120, "PicExpIcon", Text(594) + "+120"},  {7, 0, 10, "PictureDiamond", Text(862) + "+10"},
      {11, 0, 500, "PictureScore", Text(776) + "+500"}, {5, 1001, 3, "PicItemIcon", "Shield x3"},
      {5, 4242, 3, "PicItemIcon", "unknow item"},     {4, 0, 1, "", "error type: 4"},
      {200, 0, 1, "", "error type: 200"},
  };
  RewardBoxUIImpl* w = Open(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Without the reset, the icon of the case before could still be visible and spoil the exact
    // comparison of icons.
    w->Reset();
    w->ShowReward(c.kind, c.id, c.amount);
    EXPECT_TRUE(w->PanelRewardOther->Visible);
    EXPECT_FALSE(w->PanelSong->Visible || w->PanelRole->Visible);
    // The first character tells an empty name from a real one: no icon expects an empty list, not
    // a list holding an empty name.
    EXPECT_EQ(ShownIcons(), *c.icon ? std::vector<std::string>{c.icon} : std::vector<std::string>{});
    EXPECT_EQ(LabelText(w->LabelReward), c.text);
    EXPECT_TRUE(w->PictureRewardTip->Visible && !w->PictureOpenChest->Visible);
    if (c.kind == 5 && c.id == 1001) {
      Frames(2);
      EXPECT_TRUE(DrawnApart(w, {"PictureRewardTip", "PicItemIcon", "LabelReward", "btnOpen"}));
      SaveScreen("reward_box_item");
    }
  }
  // The item's icon is fetched into the icon cache.
  w->Reset();
  downloads.log.clear();
  w->ShowReward(5, 1001, 1);
  // The pending id is that of the icon, not of the item: item 1001 uses icon 7, which also names
  // the file.
  EXPECT_EQ(w->pendingIconId, 7);
  // ShowReward only queues the download; the manager's update is what starts it and fills the log.
  GamePlay::DownloadManager::GetInstance()->Update();
  ASSERT_FALSE(downloads.log.empty());
  EXPECT_NE(downloads.log.back().find("icon/item/7.png"), std::string::npos) << downloads.log.back();
}

TEST_F(RewardBoxTest, SongsAndRolesShowTheirPanels) {
  RewardBoxUIImpl* w = Open(0);
  downloads.log.clear();
  // Kind 8 is a song for a limited time: the id is the song and the amount, 7 here, is the limit
  // in the text.
  w->ShowReward(8, 1, 7);
  EXPECT_TRUE(w->PanelSong->Visible);
  EXPECT_FALSE(w->PanelRewardOther->Visible || w->btnOpen->Visible);
  EXPECT_EQ(LabelText(w->LabelSongName), Text(659) + ": First Light");
  EXPECT_TRUE(w->LabelLimitTime->Visible);
  EXPECT_EQ(LabelText(w->LabelLimitTime), Text(685) + " 7" + Text(508)) << "one space between the words";
  GamePlay::DownloadManager::GetInstance()->Update();
  ASSERT_FALSE(downloads.log.empty()) << "the cover is fetched";
  EXPECT_NE(downloads.log.back().find("first_light.jpg"), std::string::npos) << downloads.log.back();
  // The song's text effect ends in the share buttons.
  for (int i = 0; i < 300 && !w->pnlButton2->Visible; ++i) {
    box->Update(16);
    GameFrame();
  }
  EXPECT_TRUE(w->pnlButton2->Visible && w->btnShare->Visible && w->btnOpenEx->Visible);
  Frames(2);
  EXPECT_TRUE(DrawnApart(w, {"LabelSongName", "LabelLimitTime", "btnShare", "btnOpenEx"}));
  SaveScreen("reward_box_song");

  // A song the catalogue lacks: no name, no cover, no crash.
  w->Reset();
  w->ShowReward(3, 9999, 0);
  EXPECT_EQ(LabelText(w->LabelSongName), "");
  EXPECT_TRUE(w->PictureEffHideSong->Visible);

  // Roles: the owned role's name at level 1; a time-limited role from its
  // row; without a row the labels are empty but the limit still shows.
  links.ownedRoles[3] = "Aster";
  links.timeLimitRoles[101] = {"Wren", 3};
  const struct {
    int32_t kind, id;
    const char *name, *level;
    bool limit;
  } roles[] = {{9, 3, "Aster", "Lv1", false}, {10, 101, "Wren", "Lv3", true}, {10, 555, "", "", true},
               {9, 555, "", "", false}};
  for (const auto& r : roles) {
    SCOPED_TRACE(r.id);
    w->Reset();
    w->ShowReward(r.kind, r.id, 3);
    // Unlike a song, a role shows its buttons at once, with no effect to wait for, so no frames
    // run in between.
    EXPECT_TRUE(w->PanelRole->Visible && w->pnlButton2->Visible && w->btnOpenEx->Visible);
    EXPECT_FALSE(w->btnOpen->Visible);
    EXPECT_EQ(LabelText(w->LabelRoleName), r.name);
    EXPECT_EQ(LabelText(w->LabelRoleLevel), r.level);
    EXPECT_EQ(w->LabelRoleTimeLimit->Visible, r.limit);
    if (r.id == 101) {
      Frames(2);
      EXPECT_TRUE(DrawnApart(w, {"LabelRoleName", "LabelRoleLevel", "LabelRoleTimeLimit", "btnShare", "btnOpenEx"}));
      SaveScreen("reward_box_role");
    }
  }
}

TEST_F(RewardBoxTest, TheSongNameIsCentredOrCut) {
  RewardBoxUIImpl* w = Open(0);
  TextUtil* util = TextUtil::GetInstance();
  const std::string shortName = "Go", longName(120, 'W');
  const int32_t shortWidth = util->MeasureText(w->LabelSongName, shortName.c_str());
  // These two checks guard the test's own premises: the short name must fall below the minimum
  // plate width of 145, and the long one must exceed the maximum of 345.
  ASSERT_LT(shortWidth, 145);
  ASSERT_GE(util->MeasureText(w->LabelSongName, longName.c_str()), 346);
  w->LayOutSongName(shortName);
  EXPECT_EQ(w->LabelSongName->CurrentSize.width, shortWidth);
  EXPECT_EQ(w->LabelSongName->Position.x, 320 - shortWidth / 2);
  EXPECT_EQ(w->PictureTextBGMiddle->CurrentSize.width, 145);
  // The plate is centred on x = 320 with integer halves: 145 / 2 is 72, so the middle piece runs
  // from 248 to 393. The right piece is expected at 392 and so overlaps it by one pixel.
  EXPECT_EQ(w->PictureTextBGMiddle->Position.x, 320 - 72);
  EXPECT_EQ(w->PictureTextBGLeft->Position.x, 320 - 72 - w->PictureTextBGLeft->CurrentSize.width);
  EXPECT_EQ(w->PictureTextBGRight->Position.x, 320 + 72);
  w->LayOutSongName(longName);
  EXPECT_EQ(w->LabelSongName->CurrentSize.width, 345);
  // The cut name takes the full 345, and 320 - 345 / 2 = 320 - 172 = 148.
  EXPECT_EQ(w->LabelSongName->Position.x, 148);
  EXPECT_EQ(w->PictureTextBGMiddle->CurrentSize.width, 345);
  EXPECT_NE(LabelText(w->LabelSongName).find("..."), std::string::npos);
}

// [SECTION] leaving

TEST_F(RewardBoxTest, ContinueLeadsOnByTheBoxType) {
  GamePlay::MapProgress* map = GamePlay::MapProgress::GetInstance();
  // Types 0, 4 and 6 are tried against floorClosed and type 1 against returnToShortFloor; the
  // remaining types run with both flags off.
  const struct {
    int32_t type;
    bool closed, back;
    int next;
  } cases[] = {
      {0, false, false, StageId::kFloorStart},     {0, true, false, StageId::kMainPage},
      {4, false, false, StageId::kFloorStart},     {6, true, false, StageId::kMainPage},
      {1, false, true, StageId::kShortFloorMode},  {1, false, false, StageId::kFloorStart},
      {2, false, false, StageId::kShortFloorMode}, {5, false, false, StageId::kPvpScore},
      {7, false, false, StageId::kMap},            {15, false, false, StageId::kMainPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    floor->floorClosed = c.closed;
    box->returnToShortFloor = c.back;
    RewardBoxUIImpl* w = Open(c.type);
    // btnOpen has two meanings: it opens the box while canOpen is true and leads on once it is
    // false. Clearing the flag skips the whole opening.
    w->canOpen = false;
    w->ShowReward(1, 0, 10);
    Frames(1);  // the new texts laid out before the touch
    ASSERT_TRUE(Press("btnOpen"));
    EXPECT_EQ(game->GetCurrentStageId(), c.next);
    // The flag has to be cleared on the way out, otherwise the next type 1 box would go back to
    // the short floor screen as well.
    EXPECT_FALSE(box->returnToShortFloor);
  }
  floor->floorClosed = false;
  // The friends' floor box of the level's last step brings its notice.
  map->highestStep = 3;
  // SelectStep counts from 0 and highestStep from 1, so 2 is the third step of three, the last
  // one.
  map->SelectStep(2);  // the third step
  map->levelClearedNoticePending = false;
  RewardBoxUIImpl* w = Open(7);
  w->canOpen = false;
  w->ShowReward(1, 0, 10);
  Frames(1);
  ASSERT_TRUE(Press("btnOpen"));
  EXPECT_TRUE(map->levelClearedNoticePending);
  map->levelClearedNoticePending = false;
}

// [SECTION] the price

TEST_F(RewardBoxTest, ThePointsBoxAsksItsPriceFirst) {
  RewardBoxUIImpl* w = Open(3);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{380});
  FetchBoxInfoResponse price;
  price.boxValue = 30;
  Deliver(SubMessage(381, price));
  MessageBoxUIImpl* prompt = GamePlay::MessageBoxStage::GetInstance()->GetWindow();
  ASSERT_TRUE(prompt != nullptr && prompt->Visible);
  EXPECT_EQ(LabelText(prompt->lblContent), lb::FormatText(Text(556), {30}));
  // Drops the price query 380, so that the later check sees only the opening request.
  ClearRecords();
  Frames(1);
  ASSERT_TRUE(Press("btnOK"));
  // Accepting the price starts the opening directly; this box never shows btnOpen.
  EXPECT_FALSE(w->canOpen);
  EXPECT_FALSE(w->Button1->Enable) << "the price is asked once per box";
  FinishOpening();
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{312});

  // No gold: the two-button alert. A price of nothing asks nothing.
  w = Open(3);
  price.result = 1008;
  Deliver(SubMessage(381, price));
  EXPECT_EQ(LastAlert(), "[] " + Text(156) + " <" + Text(77) + "> <" + Text(76) + ">");
  // Hidden by hand, so that the check after the zero price can only fail if that answer itself
  // brings up the prompt.
  prompt->SetVisible(false);
  price.result = 0;
  price.boxValue = 0;
  Deliver(SubMessage(381, price));
  EXPECT_FALSE(prompt->Visible);
  // Disconnected: the query is not sent.
  SetConnected(false);
  ClearRecords();
  ASSERT_TRUE(Press("Button1"));
  EXPECT_TRUE(Requests().empty());
}

// [SECTION] events and the time-out

TEST_F(RewardBoxTest, RewardsHandedOverShowAtOnce) {
  game->ChangeStage(StageId::kMainPage);
  ReceiveListedRewardResponse listed;
  listed.value2 = 25;
  listed.value3 = 1;
  listed.value4 = 0;
  // The event passes a pointer to a local record. The reward is expected right after the call, so
  // the handler does its work before this returns.
  EventManager::GetInstance()->SendEventRecord(GameEvent::kStarManager, &listed);
  EXPECT_EQ(game->GetCurrentStageId(), RewardBoxStage::kStageId);
  EXPECT_EQ(box->boxType, 15);
  RewardBoxUIImpl* w = box->GetWindow();
  // value2 is shown as the amount and value3 is taken as the kind, which makes 25 of kind 1.
  EXPECT_EQ(LabelText(w->LabelReward), Text(657) + "+25");
  // Another 1600 ms run after the reward is shown, because type 15 opens on entry and the end of
  // an animation is what normally sends request 312.
  for (int i = 0; i < 100; ++i) {
    box->Update(16);
    GameFrame();
  }
  EXPECT_TRUE(Requests().empty()) << "a received reward is not asked for";

  game->ChangeStage(StageId::kPvpScore);
  GamePlay::ScoreExchangeRow row{};
  row.kind = 10;
  row.rewardId = 101;
  row.amount = 3;
  links.timeLimitRoles[101] = {"Wren", 3};
  EventManager::GetInstance()->SendEventRecord(GameEvent::kMatchScore, &row);
  EXPECT_EQ(box->boxType, 5);
  EXPECT_TRUE(w->PanelRole->Visible);
  EXPECT_EQ(LabelText(w->LabelRoleName), "Wren");
}

TEST_F(RewardBoxTest, ALateAnswerOffersAReconnectThatAsksAgain) {
  Open(0);
  ASSERT_TRUE(Press("btnOpen"));
  FinishOpening();
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  // The armed time-out is removed and its callback called by hand, so the test does not depend on
  // the clock.
  recon->RemoveResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0);
  services.boxShown = false;
  box->OnResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0);
  EXPECT_TRUE(services.boxShown) << "the reconnect prompt";
  ClearRecords();
  // A successful login repeats the whole request: 312 goes out, the time-out is armed anew and the
  // wait box covers the screen until the answer.
  box->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{312});
  EXPECT_TRUE(recon->HasResponseTimeout(RewardBoxStage::kOpenTimeoutId, 0));
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  // A refused login sends nothing more, so the wait box has to be taken down here or no answer
  // would ever close it.
  box->OnReconnectResult(GamePlay::kReconnectLoginRefused);
  EXPECT_FALSE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
}

// [SECTION] downloads

TEST_F(RewardBoxTest, FinishedDownloadsShowTheIconOrTheCoverAndUnsafeNamesFetchNothing) {
  RewardBoxUIImpl* w = Open(0);
  w->pendingIconId = 7;
  // The callback gets only a file name, so the icon's id has to be recognised from "7.png" and
  // matched with the pending one.
  w->OnFinish("7.png");
  EXPECT_EQ(w->pendingIconId, 0) << "the icon no longer awaited";
  w->OnFinish("nothing.png");  // no song of that name: nothing happens
  w->OnError("x.png");
  w->OnFileError("x.png");

  // Key names from the song table become cache paths: one component only.
  GamePlay::SongRecord hostile;
  hostile.resName = "../../etc";
  GamePlay::DownloadManager* manager = GamePlay::DownloadManager::GetInstance();
  // The length is compared before and after instead of with zero, so entries already waiting in
  // the queue do not matter.
  const size_t queued = manager->QueuedCount(1);
  w->SetSongCover(&hostile, true);
  w->SetItemIcon(-3, true);
  EXPECT_EQ(manager->QueuedCount(1), queued);
  // A cover that does not decode leaves the placeholder.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", "not a picture");
  const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(1);
  ASSERT_NE(song, nullptr);
  // The undecodable file is in place before the cover is set, so keeping the same frame shows that
  // the failed decode did not replace the picture.
  const MYUI::ImageRef before = w->PictureSongCover->BackImageA;
  w->SetSongCover(song, true);
  EXPECT_EQ(w->PictureSongCover->BackImageA.frame, before.frame);
}

}  // namespace

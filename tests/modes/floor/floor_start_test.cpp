// The floor start stage and screen through the shipped layout: the floor
// information and its answers, the node's song, key mode, difficulty and
// style, the floor's box layouts, the start with its energy flight and its
// cover, the pass with its offer and answer, the speed and the rules mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/play_start.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_start_ui.h"
#include "modes/floor/reward_box_stage.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/level_up/level_up_ui.h"
#include "screens/level_up_stage.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "ui/button.h"

namespace {

using GamePlay::FloorStart;
using GamePlay::FloorStartImpl;
namespace StageId = GamePlay::StageId;

// The path is relative to the test's data folder. It is where the cover of song 1 ends up on disk;
// the download test shows that a .jpg on the server is stored under this .png name.
constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

class FloorStartTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp only leaves that function, so this one has to stop by itself.
    // TearDown makes the same check, since stage and game may not be set up then.
    if (IsSkipped()) return;
    // The lambda reads now_ on each call, so adding to now_ is enough to let locks and timers run
    // out.
    clock_ = std::make_unique<lbtest::ScopedTimeSource>([this] { return now_; });
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    // These stages are only places to arrive at, so plain ones will do. The three below are real
    // because the tests read their fields and press their buttons.
    for (int id : {StageId::kLoading, StageId::kMainPage, StageId::kRankChange, StageId::kShortFloorMode})
      AddStage(id);
    box = AddRealStage<GamePlay::RewardBoxStage>();
    levelUp = AddRealStage<GamePlay::LevelUpStage>();
    stage = AddRealStage<FloorStart>();
    // Nodes 1 to 6: goals "finish", "no misses", ..., styles 0 to 4 and 7.
    SetTableRows("vireo.floornode_client", {{"1", "15", "0", "0"},
                                            {"2", "14", "0", "1"},
                                            {"3", "18", "0", "2"},
                                            {"4", "1", "90", "3"},
                                            {"5", "5", "30", "4"},
                                            {"6", "16", "100000", "7"}});
    // With energyCharged set, a start costs one energy and runs the flight. The tests that compare
    // against 5 rely on this starting amount.
    links.energyCharged = true;
    links.energy = 5;
    game->playSpeed = 1;
    // Keeps the rules mark dark by default. A test that wants it blinking sets this before
    // entering.
    Config()->FloorHelpPending = false;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kMainPage);  // the screen lets go of its board
      // The chosen song, the chart's key mode and difficulty, the play options and the play mode
      // live in shared objects that outlast a test, so what a node wrote there is put back for the
      // next one.
      GamePlay::ShareChosenSong(-1);
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      GamePlay::PlayStyle::GetInstance()->ResetOptions();
      game->playMode = GamePlay::kPlayNormal;
      clock_.reset();
    }
    lbtest::SongScreensTest::TearDown();
  }

  // Builds the 309 answer for a floor with one node. floorToken carries the floor number the
  // screen shows, flag says a box is waiting, value2 is the song id and flag3 the key from 1 to 15
  // that holds key mode and difficulty together. nodeCount travels apart from the list, which lets
  // a test make the two disagree.
  static FetchFloorInfoResponse Info(int32_t floor, int32_t nodeId, uint16_t songId, uint8_t key, bool box = false) {
    FetchFloorInfoResponse info;
    info.floorToken = static_cast<uint32_t>(floor);
    info.flag = box ? 1 : 0;
    FloorStateInfo node;
    node.nodeId = static_cast<uint32_t>(nodeId);
    node.value2 = songId;
    node.flag3 = key;
    info.nodes.push_back(node);
    info.nodeCount = 1;
    return info;
  }
  // Only the result code is set; the node list stays empty, as a refusal brings no floor.
  static FetchFloorInfoResponse Refusal(uint16_t result) {
    FetchFloorInfoResponse info;
    info.result = result;
    return info;
  }
  // From the main page, as the floor button goes: a fresh fetch and its
  // answer.
  void Enter(const FetchFloorInfoResponse& info) {
    // Going by way of the main page makes the next change a true entry, even when the floor stage
    // was already current. It also runs the leaving code, which returns energy spent on a start
    // that never played.
    game->ChangeStage(StageId::kMainPage);
    // Entry clears this flag, so it has to be set again each time or the second Enter of a test
    // would show the known node without asking.
    stage->fetchOnEnter = true;
    game->ChangeStage(FloorStart::kStageId);
    // The answer must come after the stage change, since the stage ignores a 309 that arrives
    // while another stage is current.
    Deliver(SubMessage(309, info));
    Frames(1);
    ClearRecords();
    downloads.log.clear();
    links.calls.clear();
  }
  void EnterWithCover(int32_t floor = 12, int32_t nodeId = 1, uint8_t key = 1, bool box = false) {
    // The picture is written before entering so that the stage finds it on disk and a start need
    // not wait for a download. The song is fixed to 1 because kCover is that song's file.
    data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
    Enter(Info(floor, nodeId, 1, key, box));
  }
  FloorStartImpl* Screen() { return stage->GetWindow(); }
  // Frames of `ms` each through the stage, the clock moving with them.
  void Step(int ms, int frames = 1) {
    // The clock moves before the update, so code that counts elapsed milliseconds and code that
    // compares clock times agree. Step(50, 25) lets 1250 ms go by, more than the 1000 ms of a
    // start.
    for (int i = 0; i < frames; ++i) {
      now_ += static_cast<uint32_t>(ms);
      stage->Update(ms);
      GameFrame();
    }
  }
  GamePlay::GameBoard* Board() { return Screen()->energyBoard; }
  std::string Text(int32_t id) { return Config()->GetTableText(id); }
  // Builds the 327 answer to a pass. value2 is the floor the player now stands on, not the one
  // passed; flag matters for short floors, where it sends the reward box back to the short floor.
  static EnterFloorResponse Passed(int32_t floor, uint16_t result = 0, uint8_t flag = 0) {
    EnterFloorResponse a;
    a.result = result;
    a.value2 = static_cast<uint32_t>(floor);
    a.flag = flag;
    return a;
  }

  FloorStart* stage = nullptr;
  GamePlay::RewardBoxStage* box = nullptr;
  GamePlay::LevelUpStage* levelUp = nullptr;
  uint32_t now_ = 100000;
  // Held by pointer so that the clock can be replaced after the base SetUp and given back before
  // the base TearDown.
  std::unique_ptr<lbtest::ScopedTimeSource> clock_;
};

// [SECTION] entry and answers

TEST_F(FloorStartTest, EnterAsksOnlyWhenToldAndTheAppComingBackAlwaysAsks) {
  game->ChangeStage(FloorStart::kStageId);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{308})) << "a fresh stage asks";
  EXPECT_FALSE(stage->fetchOnEnter);
  Deliver(SubMessage(309, Info(12, 1, 1, 1)));
  EXPECT_EQ(Screen()->Label5->Text, L"12");
  EXPECT_EQ(Screen()->ConditionTxt->Text, Utf8ToWString(Text(15)));

  // Back from another stage: the node it knows, at once.
  game->ChangeStage(StageId::kMainPage);
  ClearRecords();
  // The goal is blanked so that the check below proves the entry wrote it again, rather than
  // finding the text left from the first visit.
  Screen()->ConditionTxt->SetText(L"");
  game->ChangeStage(FloorStart::kStageId);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Screen()->ConditionTxt->Text, Utf8ToWString(Text(15)));

  EventManager::GetInstance()->PostEvent(GameEvent::kAppActive);
  // PostEvent only queues the event; the handlers run in Update, so the request cannot show up
  // before this call.
  EventManager::GetInstance()->Update();
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{308}));

  // An answer on another stage is not this stage's.
  game->ChangeStage(StageId::kMainPage);
  Deliver(SubMessage(309, Info(30, 2, 2, 6)));
  // The ignored answer carried floor 30, so a 12 here shows that nothing of it was taken over.
  EXPECT_EQ(stage->floorNumber, 12);
  ClearRecords();
  EventManager::GetInstance()->PostEvent(GameEvent::kAppActive);
  EventManager::GetInstance()->Update();
  EXPECT_TRUE(Requests().empty()) << "only while the stage is current";
}

TEST_F(FloorStartTest, RankChangesGoAtOnceOrWaitForTheNextEntry) {
  EnterWithCover();
  FloorPlayerInfoNotify change;
  // A flag other than 0 means there is a rank change to show. The end of the test sends 0 and
  // expects the stage to stay.
  change.flag = 1;
  Deliver(SubMessage(328, change));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRankChange);
  EXPECT_EQ(links.calls, (std::vector<std::string>{"ShowFloorRankChange 16"}));
  EXPECT_FALSE(stage->rankChangePending);

  // On the reward box it waits; the next entry shows it and asks again.
  game->ChangeStage(StageId::kRewardBox);
  Deliver(SubMessage(328, change));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
  EXPECT_TRUE(stage->rankChangePending);
  // The earlier call had the same text, so the list is emptied to make sure the entry below is
  // what adds it.
  links.calls.clear();
  game->ChangeStage(FloorStart::kStageId);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRankChange);
  EXPECT_EQ(links.calls.back(), "ShowFloorRankChange 16");
  EXPECT_TRUE(stage->fetchOnEnter);

  // This entry also shows that the waiting change was used up: were it still pending, the floor
  // stage would move on to the rank change again.
  change.flag = 0;
  EnterWithCover();
  Deliver(SubMessage(328, change));
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId) << "no change to show";
}

TEST_F(FloorStartTest, ALevelUpGoesToItsPopupAndBack) {
  EnterWithCover();
  LevelUpNotify up;
  up.value1 = 9;
  Deliver(SubMessage(384, up));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLevelUp);
  EXPECT_EQ(levelUp->nextStage(), FloorStart::kStageId);
  EXPECT_EQ(levelUp->values().level, 9);
  // The popup waits for the player's continue.
  for (int i = 0; i < 300 && !levelUp->GetWindow()->Label21->Visible; ++i) {
    GameFrame();
    levelUp->Update(16);
  }
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLevelUp);
  MYUI::UIEventArgs press;
  // The window tells its buttons apart by Sender, so the press is made by naming the button in the
  // event.
  press.Sender = levelUp->GetWindow()->btnShare;
  levelUp->GetWindow()->OnTouchUp(&press);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
}

TEST_F(FloorStartTest, FloorInformationRefusals) {
  // LastAlert writes an alert as "[title] message <button>", with empty brackets when there is no
  // title. Text 1062 is the label of the single button.
  const std::string ok = " <" + Text(1062) + ">";
  struct Case {
    uint16_t result;
    std::string alert;  // empty: none
    int stage;
  } cases[] = {
      {1175, "[] " + Config()->GetErrorText(1175) + ok, StageId::kShortFloorMode},
      {1176, "[] " + Config()->GetErrorText(1176) + ok, StageId::kShortFloorMode},
      {1166, "[] " + Config()->GetErrorText(1166) + ok, FloorStart::kStageId},
      {1203, "[] " + Config()->GetErrorText(1203) + ok, FloorStart::kStageId},
      {1002, "", FloorStart::kStageId},
  };
  // Refusals fall into three kinds: 1175 and 1176 leave for the short floor stage at once, 1166
  // and 1203 show their error and stay, and 1002 stays without a word. For 1166 the stage changes
  // only after the alert is answered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    alerts.shown.clear();
    Enter(Refusal(c.result));
    EXPECT_EQ(LastAlert(), c.alert);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage);
    if (c.result == 1166) {
      // AnswerAlert presses the button with the given index and returns the id of the alert it
      // answered, which shows that the right alert was open.
      EXPECT_EQ(AnswerAlert(0), 17);
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage) << "the closed floors send the player home";
    }
    NativeAlert::ResetForTesting();
  }
}

// [SECTION] the node

TEST_F(FloorStartTest, NodeKeysGiveKeyModeAndDifficulty) {
  // Each key mode takes five keys in a row, one per difficulty: key mode is (key - 1) / 5 and
  // difficulty the remainder. Key 13 gives 12 / 5 = 2 with remainder 2, so 6KEY at difficulty 2.
  // At difficulty 4 the level label repeats the key text.
  const struct {
    uint8_t key;
    int32_t keyMode, difficulty;
    std::wstring keys, level;
  } cases[] = {
      {1, 0, 0, L"4KEY", Utf8ToWString(Config()->GetTableText(68))},
      {6, 1, 0, L"5KEY", Utf8ToWString(Config()->GetTableText(68))},
      {13, 2, 2, L"6KEY", Utf8ToWString(Config()->GetTableText(70))},
      {15, 2, 4, L"6KEY", L"6KEY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EnterWithCover(12, 1, c.key);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, c.keyMode);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, c.difficulty);
    EXPECT_EQ(Screen()->Label10->Text, c.keys);
    EXPECT_EQ(Screen()->Label11->Text, c.level);
    EXPECT_EQ(Screen()->SongName->Text, L"First Light");
  }
}

TEST_F(FloorStartTest, StylesSetTheFloorOptionsAndTheirMarks) {
  auto* options = GamePlay::PlayStyle::GetInstance();
  // Styles 1 to 3 become the note effect of the same number and style 4 turns the mirror on. Style
  // 0 and the unknown style 7 on node 6 set both options to 0 and show no mark.
  const struct {
    int32_t nodeId;
    int32_t effect, mirror;
    int shown;  // index of the one mark shown; -1 none
  } cases[] = {{1, 0, 0, -1}, {2, 1, 0, 0}, {3, 2, 0, 1}, {4, 3, 0, 2}, {5, 0, 1, 3}, {6, 0, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodeId);
    // The value 9 is none the stage would write, so a node without a style must really clear both
    // options to pass.
    options->SetModeNoteEffect(9);
    options->SetModeMirror(9);
    EnterWithCover(12, c.nodeId);
    EXPECT_EQ(options->GetModeNoteEffect(), c.effect);
    EXPECT_EQ(options->GetModeMirror(), c.mirror);
    MYUI::Picture* marks[4] = {Screen()->PicEclipseUp, Screen()->PicEclipseDown, Screen()->PicBlink,
                               Screen()->PicMirror};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(marks[i]->Visible, i == c.shown) << i;
  }
}

TEST_F(FloorStartTest, NodesThatCannotBePlayedAreShownAndNeverStart) {
  FetchFloorInfoResponse none = Info(3, 0, 1, 1);
  none.nodes.clear();
  none.nodeCount = 0;
  FetchFloorInfoResponse lying = Info(3, 1, 1, 1);
  // The answer claims three nodes but holds one. Trusting the count would read past the end of the
  // list.
  lying.nodeCount = 3;  // one node on the wire
  const struct {
    const char* what;
    FetchFloorInfoResponse info;
    std::wstring goal;  // empty: not checked
    bool box;           // a message box says why
  } cases[] = {
      {"no row", Info(3, 99, 1, 1), L"can find node id 99 in floornode table", false},
      {"key 0", Info(3, 2, 1, 0), L"can find node id 2 in floornode table", false},
      {"key 16", Info(3, 2, 1, 16), L"can find node id 2 in floornode table", false},
      {"no node", none, L"can find node id 0 in floornode table", false},
      {"song not in the catalogue", Info(3, 1, 777, 1), L"", true},
  };
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.shown.clear();
    // Keys 0 and 16 lie just outside the range 1 to 15 and are reported like a missing table row.
    // Only the song that the catalogue lacks brings up a message box.
    Enter(c.info);
    if (!c.goal.empty()) {
      EXPECT_EQ(Screen()->ConditionTxt->Text, c.goal);
    }
    EXPECT_EQ(LastAlert(), c.box ? "[" + Text(1055) + "] " + Text(1057) + " <" + Text(1062) + ">" : "");
    ASSERT_TRUE(Press("StartBtn"));
    // 1250 ms is longer than a whole start, so a start that had begun in spite of the bad node
    // would have left the stage by now.
    Step(50, 25);
    EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
    EXPECT_EQ(links.energy, 5) << "nothing spent";
  }
  Enter(lying);
  EXPECT_EQ(stage->nodeCount, 1) << "only the nodes the answer holds";

  // A resource name that is not one path component: no picture asked, no start.
  GamePlay::SongCatalog::GetInstance()->FindSong(2)->resName = "../night_lanes";
  // The earlier entries may have left downloads queued. Emptying the queue makes a count of 0
  // speak for this node alone, and the platform is set again after the reset.
  GamePlay::DownloadManager::GetInstance()->ResetForTesting();
  GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloads);
  Enter(Info(3, 1, 2, 1));
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 0u);
  ASSERT_TRUE(Press("StartBtn"));
  Step(50, 25);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
  EXPECT_EQ(links.energy, 5);
}

// [SECTION] floor and box

TEST_F(FloorStartTest, FloorLayoutsCountToTheNextBox) {
  // Boxes stand on every fifth floor. Floor 10 is one of them and gets the layout without a
  // number; floor 12 has 15 - 12 = 3 to go and floor 14 has 1, which also changes the word to the
  // singular.
  EnterWithCover(10);
  FloorStartImpl* s = Screen();
  EXPECT_TRUE(s->Label6->Visible);
  EXPECT_EQ(s->Label6->Text, Utf8ToWString(Text(66)));
  EXPECT_FALSE(s->Label9->Visible || s->Label7->Visible || s->Label8->Visible) << "no countdown";
  EXPECT_TRUE(s->BaoXiangTxt->Visible && s->Picture13->Visible);
  EXPECT_FALSE(s->btnGotoChestOpen->Visible);

  EnterWithCover(12);
  EXPECT_EQ(s->Label6->Text, Utf8ToWString(Text(51)));
  EXPECT_EQ(s->Label7->Text, Utf8ToWString(Text(52)));
  EXPECT_EQ(s->Label8->Text, L"floors");
  EXPECT_EQ(s->Label9->Text, L"3");
  EnterWithCover(14);
  EXPECT_EQ(s->Label9->Text, L"1");
  EXPECT_EQ(s->Label8->Text, L"floor") << "one floor to go";
  EXPECT_TRUE(s->Label9->Visible && s->Picture13->Visible);
  EXPECT_FALSE(s->BaoXiangTxt->Visible);

  // A waiting box takes the place of the whole countdown, whatever the floor number says: floor 11
  // would otherwise show 4 to go.
  EnterWithCover(11, 1, 1, true);
  EXPECT_TRUE(s->btnGotoChestOpen->Visible && s->ChestSfx->Visible);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{s->Label6, s->Label7, s->Label8, s->Label9,
                                                                 s->Picture13, s->BaoXiangTxt})
    EXPECT_FALSE(c->Visible) << c->name;
}

TEST_F(FloorStartTest, AWaitingBoxComesBeforeStartAndPass) {
  const std::string alert = "[] " + Text(73) + " <" + Text(74) + ">";
  for (int32_t shortFloor : {0, 7}) {
    SCOPED_TRACE(shortFloor);
    stage->shortFloorId = shortFloor;
    EnterWithCover(11, 1, 1, true);
    for (const char* button : {"StartBtn", "PassLevelBtn"}) {
      alerts.shown.clear();
      now_ += 2000;  // past the pass lock
      ASSERT_TRUE(Press(button));
      EXPECT_EQ(LastAlert(), alert) << button;
      EXPECT_TRUE(Requests().empty());
    }
    // The value -1 is neither box kind, so the check below can only pass if the answer to the
    // alert set it: 0 for the floor's box, 1 for a short floor's.
    box->boxType = -1;
    EXPECT_EQ(AnswerAlert(0), 3);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
    EXPECT_EQ(box->boxType, shortFloor == 0 ? 0 : 1);
    EXPECT_EQ(links.energy, 5);
    NativeAlert::ResetForTesting();
  }
  // The box button itself opens the floor box.
  stage->shortFloorId = 0;
  EnterWithCover(11, 1, 1, true);
  ASSERT_TRUE(Press("btnGotoChestOpen"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
  EXPECT_EQ(box->boxType, 0);
}

// [SECTION] start

TEST_F(FloorStartTest, TheEnergyFliesFromItsUnitToTheStart) {
  // The flight starts at the unit being spent. Units 1 to 3 stand 21 pixels apart, 449 + 2 * 21 =
  // 491. With 6 energy the start is 575, which is not the 554 the same step would give.
  for (auto [energy, x] : {std::pair{1, 449}, {3, 491}, {6, 575}}) {
    EnterWithCover();  // leaving gives the last start's energy back
    links.energy = energy;
    ASSERT_TRUE(Press("StartBtn"));
    EXPECT_EQ(Screen()->flightFromX, x) << energy;
    EXPECT_EQ(Screen()->flightFromY, 52);
    // The energy goes at the press, before the flight is over. energySpent remembers that it is
    // paid for but not yet played, so that it can be given back.
    EXPECT_EQ(links.energy, energy - 1);
    EXPECT_TRUE(links.energySpent);
  }
  // flightTime counts down, so the steps below are named by what is left: 950 after the first
  // frame, then 700, 550, 400, 300 and 250.
  EXPECT_EQ(Screen()->flightTime, 1000);
  Step(50);
  EXPECT_TRUE(Board()->IsVisible());
  EXPECT_FLOAT_EQ(Board()->scaleX, 1.5f);
  EXPECT_EQ(Sounds(), (std::vector<int>{8}));
  Step(50, 5);  // 700 left: about to fly
  EXPECT_FLOAT_EQ(Board()->scaleX, 2.0f);
  // The board is placed by its centre, so half its width times the scale is taken off: 14 * 2.0 =
  // 28.
  EXPECT_EQ(Board()->localX, 575 - 28);
  Step(50, 3);  // 550 left: half way
  // The flight covers the time from 700 to 400 left. At 550 both place and scale are half way: the
  // centre is (575 + 803) / 2 = 689, the scale 1.5, and localX is 689 - 21 = 668.
  EXPECT_EQ(Board()->localX, static_cast<int32_t>((575 + 803) / 2 - 14 * 1.5f));
  EXPECT_EQ(Board()->localY, static_cast<int32_t>((52 + 578) / 2 - 17 * 1.5f));
  Step(50, 3);  // 400 left: landed
  EXPECT_EQ(Board()->localX, 803 - 14);
  EXPECT_EQ(Board()->localY, 578 - 17);
  ClearRecords();
  Step(50, 2);  // 300 left: still shown
  EXPECT_TRUE(Board()->IsVisible());
  // At 250 left the board goes and the start effect, its sound and the loading mark take over in
  // the same frame.
  Step(50);
  EXPECT_FALSE(Board()->IsVisible());
  EXPECT_TRUE(Screen()->StartSfx->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{5}));
  EXPECT_TRUE(IsLoadingShown());
  // Touches wait out the start's lock.
  ASSERT_TRUE(Press("SpeedBtn"));
  // The press reaches the screen but changes nothing, so the speed is still the 1 from SetUp.
  EXPECT_EQ(Screen()->speed, 1);
  Step(50, 4);
  // Four frames of 50 ms bring 250 down to 50, the last frame before the start is ready.
  EXPECT_FALSE(Screen()->startReady);
  Step(50);
  EXPECT_TRUE(Screen()->startReady) << "at 0 ms left";
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "the next frame, the cover being there";
  EXPECT_EQ(game->playMode, GamePlay::kPlayFloor);
  EXPECT_TRUE(links.energySpent) << "the loading stage takes the spent energy over";
}

TEST_F(FloorStartTest, WithoutEnergyCostsNoFlightAndWithoutEnergyAnAlert) {
  links.energyCharged = false;
  EnterWithCover();
  ASSERT_TRUE(Press("StartBtn"));
  // With no energy to pay there is no flight to wait for, so the start is ready within the press
  // itself.
  EXPECT_TRUE(Screen()->startReady);
  EXPECT_EQ(links.energy, 5);
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 1) << "the node's song";

  links.energyCharged = true;
  links.energy = 0;
  EnterWithCover();
  ASSERT_TRUE(Press("StartBtn"));
  EXPECT_EQ(LastAlert(), "[] " + Text(157) + " <Cancel> <OK>");
  // Index 1 is the OK button. It opens the energy purchase and does not start play, even though
  // the cover is there.
  EXPECT_EQ(AnswerAlert(1), 8);
  EXPECT_EQ(links.buyEnergyShown, 1);
  EXPECT_FALSE(Screen()->startReady);
}

TEST_F(FloorStartTest, PlayStartsOnlyOnceTheCoverIsOnDisk) {
  Enter(Info(12, 1, 1, 1));
  auto* manager = GamePlay::DownloadManager::GetInstance();
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "the cover is asked for at once";
  EXPECT_TRUE(stage->coverDownloading);
  ASSERT_TRUE(Press("StartBtn"));
  // 21 frames are 1050 ms, so the flight is over and the start is ready. Only the missing cover
  // still holds the stage back.
  Step(50, 21);
  EXPECT_TRUE(Screen()->startReady);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "asked once";
  manager->Update();
  const std::string base = Config()->GetSongResUrl();
  EXPECT_EQ(downloads.log.back(),
            "start res/song/first_light/first_light.png " + base + "song/first_light/first_light.jpg");
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The file is written first because OnFinish reads it to show the picture. Like OnError, it is
  // given the bare file name without its folder.
  stage->OnFinish("first_light.png");
  EXPECT_TRUE(Screen()->SongPic->Visible);
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
}

TEST_F(FloorStartTest, AFailedCoverIsAskedAgainAndItsEnergyGivenBack) {
  Enter(Info(12, 1, 1, 1));
  ASSERT_TRUE(Press("StartBtn"));
  Step(50, 21);
  EXPECT_EQ(links.energy, 4);
  stage->OnError("first_light.png");
  EXPECT_EQ(LastAlert(), "[" + Text(1055) + "] " + Text(1057) + " <" + Text(1062) + ">");
  EXPECT_FALSE(stage->coverDownloading);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  // The queue is emptied so that the count of 1 below can only be the request made by the second
  // start.
  manager->ResetForTesting();
  manager->SetPlatformForTesting(&downloads);

  // The next start asks again and spends nothing more.
  Step(16);
  now_ += 4000;
  Step(16);  // the start's lock runs out
  ASSERT_TRUE(Press("StartBtn"));
  EXPECT_EQ(manager->QueuedCount(1), 1u);
  // The first start's energy is still marked as spent, so the second start uses it instead of
  // taking another: 5 becomes 4 once, not 3.
  EXPECT_EQ(links.energy, 4);

  // A cover that does not decode is the same failure, and its file goes.
  data_.Write(kCover, "not a picture");
  alerts.shown.clear();
  stage->OnFinish("first_light.png");
  EXPECT_EQ(LastAlert(), "[" + Text(1055) + "] " + Text(1057) + " <" + Text(1062) + ">");
  // Were the broken file left in place, it would pass for a finished download at the next entry.
  EXPECT_FALSE(lb::IsRegularFile(data_.path() + "/" + kCover));
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);

  game->ChangeStage(StageId::kMainPage);
  EXPECT_EQ(links.energy, 5) << "leaving without playing gives it back";
  EXPECT_FALSE(links.energySpent);
}

// [SECTION] pass

TEST_F(FloorStartTest, PassAsksTheOfferOncePerSecond) {
  EnterWithCover();
  ASSERT_TRUE(Press("PassLevelBtn"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{377}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_TRUE(IsLoadingShown());
  now_ += 500;
  ASSERT_TRUE(Press("PassLevelBtn"));
  EXPECT_EQ(RequestIds().size(), 1u) << "locked for 1000 ms";
  // This is 1100 ms after the first press but only 600 after the second. The third press gets
  // through, so a press that was ignored does not start the lock anew.
  Step(600);
  ASSERT_TRUE(Press("PassLevelBtn"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{377, 377}));
}

TEST_F(FloorStartTest, PassOffersAskByItemPriceAndCurrency) {
  EnterWithCover();
  const std::string buttons = " <Cancel> <OK>";
  // The two-button system alert takes its buttons from the game's texts.
  services.texts[76] = "Yes";
  services.texts[77] = "No";
  const std::string system = " <No> <Yes>";
  // With count 1 the text depends on what pays: an owned ticket (item 403), diamonds (kind 1) or
  // gold (kind 0). From count 2 on, the text names the count and the price. An unknown kind leaves
  // the message empty.
  struct Case {
    uint16_t count;
    int32_t amount;
    uint8_t kind;
    int32_t ownedTickets;
    std::string alert;
  } cases[] = {
      {1, 10, 1, 2, "[] " + Text(1415) + buttons},
      {1, 10, 1, 0, "[] " + Text(849) + system},
      {1, 100, 0, 0, "[] " + Text(75) + system},
      {2, 20, 1, 0, "[] Passes used today: 2. Pass this floor for 20 diamonds?" + buttons},
      {3, 300, 0, 0, "[] Passes used today: 3. Pass this floor for 300 gold?" + buttons},
      {3, 300, 5, 0, "[] " + buttons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert);
    links.ownedItems[403] = c.ownedTickets;
    FloorStartResponse offer;
    offer.value1 = c.count;
    offer.value2 = static_cast<uint32_t>(c.amount);
    offer.flag = c.kind;
    Deliver(SubMessage(378, offer));
    EXPECT_EQ(LastAlert(), c.alert);
  }
  ClearRecords();
  EXPECT_EQ(AnswerAlert(1), 4);
  // 377 only asks for the offer; 326 is the pass itself and is sent after the player agrees.
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{326}));
  EXPECT_NE(RequestSerials()[0], 0u) << "paid for: the server answers its serial once";
  EXPECT_TRUE(IsLoadingShown());
  // The loading mark from the pass is taken down first, so that the refused offer below meets a
  // free screen.
  HideLoading();
  FloorStartResponse refused;
  refused.result = 1203;
  Deliver(SubMessage(378, refused));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1203) + " <OK>");
}

TEST_F(FloorStartTest, PassOfferTextsAreFilledNeverRunAndCutWhole) {
  // A downloaded text with placeholders it has no values for and many
  // two-byte letters.
  std::string long848;
  // 80 letters of two bytes make 160 bytes, which is more than the 127 the message may hold, so
  // the cut must fall inside this run.
  for (int i = 0; i < 80; ++i) long848 += "\xC3\xA9";
  SetTableRows("vireo_txt_client", {{"848", "%n%x %d of %d " + long848}, {"76", "OK"}, {"77", "Cancel"}});
  EnterWithCover();
  FloorStartResponse offer;
  offer.value1 = 4;
  offer.value2 = 50;
  offer.flag = 1;
  Deliver(SubMessage(378, offer));
  const std::string shown = LastAlert();
  const std::string tail = " <Cancel> <OK>";
  ASSERT_GT(shown.size(), 3 + tail.size());
  // Takes off the 3 characters of "[] " in front and the button labels behind, leaving the message
  // alone.
  const std::string message = shown.substr(3, shown.size() - 3 - tail.size());
  const std::string head = "%n%x 4 of 50 ";
  EXPECT_EQ(message.substr(0, head.size()), head);
  EXPECT_LE(message.size(), 127u);
  // The head is 13 bytes, so 127 - 13 = 114 bytes remain for 57 whole letters, 70 characters in
  // all. Half a letter at the end would break the UTF-8 text.
  EXPECT_EQ(Utf8ToWString(message).size(), head.size() + (127u - head.size()) / 2u) << "cut between letters";
}

TEST_F(FloorStartTest, PassAnswersLeadToTheBoxOrTheEffect) {
  const struct {
    int32_t floor;
    int32_t shortFloor;
    uint8_t flag;
    // A box is due when the floor just passed was a fifth one, so on arriving at 6, 11 or 16.
    // Arriving at 5 is too early, and floor 1 has none passed before it.
    bool box;
  } cases[] = {{6, 0, 0, true}, {11, 7, 1, true}, {16, 7, 0, true}, {5, 0, 0, false},
               {7, 0, 0, false}, {1, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    stage->shortFloorId = c.shortFloor;
    box->returnToShortFloor = false;
    box->boxType = -1;
    EnterWithCover();
    // The pass moves the player off this node, so a cover still on its way for it must no longer
    // count as awaited.
    stage->coverDownloading = true;
    Deliver(SubMessage(327, Passed(c.floor, 0, c.flag)));
    EXPECT_FALSE(stage->coverDownloading);
    if (c.box) {
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kRewardBox);
      EXPECT_EQ(box->boxType, c.shortFloor == 0 ? 0 : 1);
      // The box goes back to the short floor only when both hold: the stage is on a short floor
      // and the answer's flag is set. The case {16, 7, 0} has the first without the second.
      EXPECT_EQ(box->returnToShortFloor, c.shortFloor != 0 && c.flag != 0);
      continue;
    }
    EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
    EXPECT_TRUE(Screen()->PassLevelSfx->Visible);
    EXPECT_EQ(Screen()->flightMode, FloorStartImpl::kFlightPass);
  }
  // The pass flight: from the energy unit, 100 pixels on, sound 19.
  ClearRecords();
  // The last case, floor 1, has left its pass flight running. This frame is its first and the 19
  // after it fill up the 1000 ms.
  Step(50);
  EXPECT_EQ(Sounds(), (std::vector<int>{19}));
  Step(50, 19);
  EXPECT_EQ(Board()->localX, Screen()->flightFromX + 100);
  EXPECT_FALSE(Board()->IsVisible());
  EXPECT_EQ(Screen()->flightMode, FloorStartImpl::kFlightIdle);
  EXPECT_FALSE(Screen()->startReady) << "a pass never starts play";

  // Floors of 0 or less, and answers without their body, are refused.
  stage->shortFloorId = 0;
  for (int32_t floor : {0, -4}) {
    EnterWithCover();
    Deliver(SubMessage(327, Passed(floor)));
    EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
    EXPECT_FALSE(Screen()->PassLevelSfx->Visible);
  }
  // A record with the right ids but no body. Decoding fails, and the stage must stay as it was
  // instead of acting on a floor number that never came.
  MessageRecord cut;
  cut.head.msgId = kSubMessageId;
  cut.subId = 327;
  Deliver(cut);
  EXPECT_EQ(game->GetCurrentStageId(), FloorStart::kStageId);
}

TEST_F(FloorStartTest, PassAnswerCodes) {
  const std::string buttons = " <Cancel> <OK>";
  // 1205 and 5003 show an alert and still count as a pass, so the effect plays. The other three
  // leave the floor unpassed; 1008 and 1140 offer a way to get what is short, and 1203 only
  // reports.
  struct Case {
    uint16_t result;
    std::string alert;
    int32_t alertId;  // 0: a message box without an answer
    bool passed;
  } cases[] = {
      {1205, "[] " + Config()->GetErrorText(1205) + buttons, 43, true},
      {5003, "[] " + Config()->GetErrorText(5003) + buttons, 43, true},
      {1008, "[] " + Text(156) + buttons, 6, false},
      {1140, "[] " + Text(157) + buttons, 8, false},
      {1203, "[] " + Config()->GetErrorText(1203) + " <OK>", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EnterWithCover();
    Deliver(SubMessage(327, Passed(8, c.result)));
    EXPECT_EQ(LastAlert(), c.alert);
    EXPECT_EQ(Screen()->PassLevelSfx->Visible, c.passed);
    if (c.alertId != 0) {
      EXPECT_EQ(AnswerAlert(1), c.alertId);
    }
    NativeAlert::ResetForTesting();
  }
  // The lists are kept over the whole loop, so one entry each shows that no other code opened
  // these pages.
  EXPECT_EQ(links.openedTabs, (std::vector<int32_t>{2})) << "1008 opens the gold exchange";
  EXPECT_EQ(links.buyEnergyShown, 1) << "1140 opens the energy purchase";

  // Taken already: a first copy passed, its answer lost. No error: the
  // floor the account stands on is asked for.
  EnterWithCover();
  ClearRecords();
  // Entering does not empty the list of shown alerts, so the test compares its length before and
  // after.
  const size_t shown = alerts.shown.size();
  Deliver(SubMessage(327, Passed(8, 1163)));
  EXPECT_EQ(alerts.shown.size(), shown);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{308}));
}

// [SECTION] speed, rules, short floors

TEST_F(FloorStartTest, SpeedStepsRoundAndIsStored) {
  EnterWithCover();
  std::vector<int32_t> speeds;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Press("SpeedBtn"));
    speeds.push_back(game->playSpeed);
    MYUI::Picture* pictures[4] = {Screen()->Speed1, Screen()->Speed2, Screen()->Speed3, Screen()->Speed4};
    // Exactly one of the four pictures may show, the one whose number is the speed. After 4 the
    // speed goes back to 1.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pictures[p]->Visible, p + 1 == game->playSpeed);
  }
  EXPECT_EQ(speeds, (std::vector<int32_t>{2, 3, 4, 1}));
  EXPECT_EQ(Sounds(), std::vector<int>(4, 2));
  EXPECT_NE(std::find(log.begin(), log.end(), "StorePlaySpeed 1"), log.end()) << "kept in the settings";
}

TEST_F(FloorStartTest, TheRulesMarkBlinksWhileTheHelpIsDue) {
  Config()->FloorHelpPending = true;
  EnterWithCover();
  MYUI::Picture* mark = Screen()->PictureSfxHide;
  EXPECT_TRUE(mark->Visible);
  std::vector<bool> seen;
  for (int i = 0; i < 6; ++i) {
    // With frames of 200 ms a phase of 350 ms lasts three frames, so six frames show the mark go
    // off and come back on once.
    Step(200);
    seen.push_back(mark->Visible);
  }
  // 350 ms phases: the count passes 0 on the third frame and the sixth.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, false, true}));
  ASSERT_TRUE(Press("Button2"));
  EXPECT_FALSE(mark->Visible);
  // The rules popup opens on the floor kind and marks the help seen.
  ASSERT_NE(Screen()->rulesPopup, nullptr);
  EXPECT_TRUE(Screen()->rulesPopup->Visible);
  EXPECT_FALSE(Config()->FloorHelpPending);
  // 600 ms is more than one phase, so a blink that was still running would have turned the mark on
  // again.
  Step(200, 3);
  EXPECT_FALSE(mark->Visible) << "no more blinking";
  Screen()->rulesPopup->Close();

  Config()->FloorHelpPending = false;
  EnterWithCover();
  EXPECT_FALSE(mark->Visible);
  Step(400, 3);
  EXPECT_FALSE(mark->Visible);
}

TEST_F(FloorStartTest, AShortFloorNamesItself) {
  SetTableRows("vireo.mission_client", {{"7", "Night Sprint", "0", "", "", "1", "6", "0", "0", "1", "0", "0"}});
  // The name and the blue floor picture are filled in on entry, so the id has to be set before it
  // and each change needs a new entry.
  stage->shortFloorId = 7;
  EnterWithCover();
  EXPECT_EQ(Screen()->MissionName->Text, L"Night Sprint");
  EXPECT_TRUE(Screen()->picFloorBlue->Visible);
  stage->shortFloorId = 0;
  EnterWithCover();
  EXPECT_EQ(Screen()->MissionName->Text, L"");
  EXPECT_FALSE(Screen()->picFloorBlue->Visible);
  EXPECT_EQ(stage->GetChallengeId(), 0);
}

TEST_F(FloorStartTest, ThePlayReadsTheFloorThroughItsView) {
  EnterWithCover(12, 4);
  int32_t nodeId = 0;
  ASSERT_TRUE(GamePlay::GetCurrentFloorNodeId(nodeId));
  EXPECT_EQ(nodeId, 4);
  const GamePlay::FloorPlayView& view = GamePlay::CurrentFloorView();
  // Through the view the floor number reads 0 for a first play. It is handed over only while
  // replay is set, and ClearStartFlag takes that back.
  EXPECT_EQ(view.GetFloorValue(), 0);
  stage->replay = true;
  EXPECT_EQ(view.GetFloorValue(), 12) << "a retry carries the floor";
  view.ClearStartFlag();
  EXPECT_FALSE(stage->replay);
  // Node 4's row holds goal text 1 and the value 90, which fills the text's placeholder.
  EXPECT_EQ(stage->GetNodeGoalText(), Utf8ToWString(lb::FormatText(Text(1), {90})));
}

TEST_F(FloorStartTest, Picture) {
  links.ownedItems[403] = 3;
  Config()->FloorHelpPending = true;
  EnterWithCover(12, 4, 7);
  for (int i = 0; i < 2; ++i) DrawWithBoards();
  SaveScreen("floor_start_screen");
  EnterWithCover(16, 5, 13, true);
  for (int i = 0; i < 2; ++i) DrawWithBoards();
  SaveScreen("floor_start_box");
  // Mid-flight: the energy on its way from the top bar to the start.
  EnterWithCover(12, 4, 7);
  ASSERT_TRUE(Press("StartBtn"));
  // Nine frames leave 1000 - 450 = 550 ms, the half-way point of the flight, where the board is
  // clear of both ends.
  Step(50, 9);
  for (int i = 0; i < 2; ++i) DrawWithBoards();
  SaveScreen("floor_start_flight");
}

}  // namespace

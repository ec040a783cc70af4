// The end of a floor-mode song: the floor game over (the lost play
// reported by mode, the fade-in over the accuracy bar, retry and return by
// mode and energy), drawn with the real layouts and art.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/response_timeout_handler.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/floor/floor_game_over.h"
#include "modes/floor/floor_game_over_ui.h"
#include "modes/floor/floor_rank.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_sum.h"
#include "modes/floor/floor_sum_share_stage.h"
#include "modes/floor/floor_sum_ui.h"
#include "modes/floor/reward_box_stage.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "platform/utf8.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "support/started_play.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::FloorGameOver;

// Takes a floor play to its end on the real game-over and result stages. LoseFloorPlay and
// FinishFloorPlay enter them, Deliver with Answer gives the server's reply, and StageFrame moves
// the time on. The song, the result and the chart live in singletons, so SetUp fills them and
// TearDown sets them back.
class FloorEndTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    // These are the stages the buttons and popups lead to; with them registered, a test can read
    // from the current stage id where a press went.
    for (int id : {StageId::kGame, StageId::kLoading, StageId::kMap, StageId::kFriendsFloorStart,
                   StageId::kGuildSongStart, StageId::kMyGuild, StageId::kPvpState, StageId::kLevelUp,
                   StageId::kRankChange, StageId::kMainPage, StageId::kRewardBox})
      AddStage(id);
    floorStart = AddRealStage<GamePlay::FloorStart>();
    over = AddRealStage<FloorGameOver>();
    sum = AddRealStage<GamePlay::FloorSum>();
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    // Held in an optional so that it is made only after the base set-up has run, and can be
    // dropped in TearDown ahead of the base.
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .keyMode = 1, .difficulty = 2});
    GamePlay::PlayResult::GetInstance()->Reset();
    // The tests look for this 37 in the sent result, which shows that the hp comes from the play's
    // own record.
    GamePlay::PlayResult::GetInstance()->hp = 37;
    // Key mode 1 and difficulty 2 are what the screens write as 5KEY and HARD.
    GamePlay::SongChart::GetInstance()->keyMode = 1;
    GamePlay::SongChart::GetInstance()->difficulty = 2;
    // Enough energy for a retry; the button test sets 0 to see the refusal.
    links.energy = 5;
    links.energyCharged = true;
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // The body is copied, so the tests can read it after the observer's record is gone.
      if (r.subId == 310) sentResults.push_back(*r.Body<FloorResultRequest>());
      // Play reports are told by the message id, not by a sub id as the results are.
      if (static_cast<int>(r.head.msgId) == MsgId::kReportRequest) ++reportsSent;
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The stage leaves while the play and the singletons it may read are still there; the
      // cleared pointer then keeps it from being taken for the current stage.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      // Ended here on purpose: left to the fixture's destructor, it would go only after the base
      // TearDown.
      played.reset();
      game->playMode = GamePlay::kPlayNormal;
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      // The chosen map step outlives the test otherwise: a later loading
      // screen of a friends' floor would show its goal.
      GamePlay::MapProgress::GetInstance()->SelectStep(-1);
    }
    lbtest::SongScreensTest::TearDown();
  }
  // A frame as the game draws it: the stage, the UI, the boards over it.
  void StageFrame(int ms) {
    // The stage and the flash layers get the same ms, so fades and layer animations keep step.
    // Drawing comes last and shows the state after both updates.
    GameFrame();
    if (game->currentStage) game->currentStage->Update(ms);
    FlashLayerManager* layers = FlashLayerManager::GetInstance();
    layers->Update(ms);
    RenderWithBoards();
  }
  // The mode is set first because the report sent on entering depends on it. The records are
  // cleared after the game stage is entered, so what remains is only what the game over itself
  // sends and plays.
  void LoseFloorPlay(int mode) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    game->ChangeStage(StageId::kGame);
    ClearRecords();
    sentResults.clear();
    game->ChangeStage(StageId::kFloorGameOver);
  }
  // Hands the game-over window a touch-up event with the control as its sender, without going
  // through a position on the screen. A null control gives false, which the caller's ASSERT turns
  // into a failure.
  bool Pressed(MYUI::Control* c) {
    if (c == nullptr) return false;
    MYUI::UIEventArgs args;
    args.Sender = c;
    over->GetWindow()->OnTouchUp(&args);
    return true;
  }

  // The same path as LoseFloorPlay but into the result stage, whose report carries gameOver 0.
  void FinishFloorPlay(int mode) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    game->ChangeStage(StageId::kGame);
    ClearRecords();
    sentResults.clear();
    game->ChangeStage(StageId::kFloorSum);
  }
  // A 311 answer of a passed play: flag1 is the grade, flag2 the pass, value3 the score, value8
  // the floor score and value12 the best so far. Tests change other fields through Body before
  // they deliver it.
  static MessageRecord Answer(int code, uint32_t score, uint32_t best, int grade, uint32_t floorScore = 1234) {
    FloorResultResponse a;
    a.result = static_cast<uint16_t>(code);
    a.flag1 = static_cast<uint8_t>(grade);
    a.value3 = score;
    a.value8 = floorScore;
    a.value12 = best;
    a.flag2 = 1;
    return SubMessage(311, a);
  }
  int CountSounds(int id) const { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), id)); }

  GamePlay::FloorStart* floorStart = nullptr;
  FloorGameOver* over = nullptr;
  GamePlay::FloorSum* sum = nullptr;
  std::vector<FloorResultRequest> sentResults;
  // Neither LoseFloorPlay nor FinishFloorPlay clears this, so it counts over the whole test.
  int reportsSent = 0;
  std::optional<lbtest::ScopedStartedPlay> played;
};

TEST_F(FloorEndTest, GameOverReportsTheLostPlayByMode) {
  GamePlay::MapProgress::GetInstance()->SelectStep(2);
  // Read back after the selection, so the expected value is what the map progress holds and not
  // the literal passed in.
  const int32_t step = GamePlay::MapProgress::GetInstance()->GetSelectedStep();
  struct Case {
    int mode;
    bool replay;
    uint32_t floorValue;
    uint8_t modeByte;
  };
  floorStart->floorNumber = 12;
  // A plain floor sends token 0, and a replayed one its number, 12. A friends' floor sends the map
  // step with mode byte 8, a guild song sends 0 with byte 9, and for these two the replay flag set
  // here changes nothing.
  for (const Case& c : {Case{GamePlay::kPlayFloor, false, 0, 0}, Case{GamePlay::kPlayFloor, true, 12, 0},
                        Case{GamePlay::kPlayFriendsFloor, true, static_cast<uint32_t>(step), 8},
                        Case{GamePlay::kPlayGuildSong, true, 0, 9}}) {
    floorStart->replay = c.replay;
    LoseFloorPlay(c.mode);
    ASSERT_EQ(sentResults.size(), 1u) << c.mode;
    EXPECT_EQ(sentResults[0].gameOver, 1) << c.mode;
    EXPECT_EQ(sentResults[0].hp, 37u);
    EXPECT_EQ(sentResults[0].floorToken, c.floorValue) << c.mode << " replay " << c.replay;
    EXPECT_EQ(sentResults[0].playMode, c.modeByte) << c.mode;
    EXPECT_EQ(Sounds().front(), 1) << "the game-over sound";
  }
}

TEST_F(FloorEndTest, GameOverFadesInOverTheBarAndAJumpShowsItWhole) {
  LoseFloorPlay(GamePlay::kPlayFloor);
  FloorGameOverImpl* w = over->GetWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(over->fade.bar, nullptr);
  // One millisecond short of the start of the fade, so neither the buttons nor the bar may show.
  StageFrame(1540);
  EXPECT_FALSE(w->RetryBtn->Visible) << "silent before 1541 ms";
  EXPECT_FALSE(over->fade.bar->visible);
  StageFrame(500);  // 2040 ms: half way
  EXPECT_TRUE(w->RetryBtn->Visible);
  // Half the alpha after about 500 ms means the whole fade takes about a second.
  EXPECT_NEAR(w->RetryBtn->Alpha, 0.5f, 1e-3);
  EXPECT_TRUE(over->fade.bar->visible);
  // The top byte of the tint is its alpha: half of 255 is 127.5, cut to 127.
  EXPECT_EQ(static_cast<int>(over->fade.bar->tint >> 24), 127);
  EXPECT_EQ(w->Label5->Text, L"5KEY    HARD");
  EXPECT_EQ(w->Label4->Text.substr(w->Label4->Text.size() - 2), L"0%");

  // A frame that jumps from the start past the fade.
  LoseFloorPlay(GamePlay::kPlayFloor);
  // One long frame passes both the start and the end of the fade. The screen must come out whole,
  // though no frame fell in between.
  StageFrame(3000);
  EXPECT_NEAR(w->RetryBtn->Alpha, 1.0f, 1e-4);
  ASSERT_NE(over->fade.bar, nullptr);
  EXPECT_TRUE(over->fade.bar->visible);
  EXPECT_EQ(static_cast<int>(over->fade.bar->tint >> 24), 255);
  SaveScreen("floor_game_over_screen");

  // A reconnect box takes the bar for the rest of the visit.
  over->OnReconnectPopup(0);
  // The pointer must be gone at once and stay gone after another frame, so the stage's update does
  // not make the bar anew.
  EXPECT_EQ(over->fade.bar, nullptr);
  StageFrame(16);
  EXPECT_EQ(over->fade.bar, nullptr);
}

// The bar is drawn to the play's accuracy, as the key-mode game over's:
// 62 in 100 of the chart's judge points hit.
TEST_F(FloorEndTest, GameOverBarIsDrawnToTheAccuracy) {
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  GamePlay::PlayResult* play = GamePlay::PlayResult::GetInstance();
  // The chart and the judgements stay the singletons' after the test.
  lbtest::OnExit forget([&] {
    // Runs on leaving the scope, so also when an ASSERT below ends the test early.
    play->Reset();
    chart->Reset();
  });
  ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/song/xinshoujiaoxue_4k_ez.imd"));
  const int points = GamePlay::CountJudgePoints(*chart);
  ASSERT_GT(points, 20);
  // Whole-number division rounds down: 88 points would give 54 hits, which is 61.4 percent. That
  // is why the label may read 61 or 62.
  const int hits = points * 62 / 100;
  for (int i = 0; i < hits; ++i) play->AddJudgement({0, 0, 0, i});
  LoseFloorPlay(GamePlay::kPlayFloor);
  StageFrame(3000);
  EXPECT_NEAR(play->accuracy, 0.62f, 0.02f);
  EXPECT_TRUE(over->GetWindow()->Label4->Text.ends_with(L" 62%") || over->GetWindow()->Label4->Text.ends_with(L" 61%"))
      << WStringToUtf8(over->GetWindow()->Label4->Text);
  // A full bar is 779 long, so 0.62 gives about 483. The length is held against the accuracy
  // really reached, so the rounding of the hits does not count here.
  EXPECT_NEAR(BarLength(397, 91, 890, 0x3fc1ff), play->accuracy * 779.0f, 3) << play->accuracy;
  SaveScreen("floor_game_over_bar");
}

TEST_F(FloorEndTest, GameOverCommentByAccuracy) {
  struct Case {
    float accuracy;
    int32_t text;
  };
  // The lower end of a band belongs to it, as 0.6 already gives 1206 where 0.55 gives 1205. Full
  // accuracy has no comment, shown by 0.
  for (const Case& c : {Case{0.0f, 1204}, Case{0.49f, 1204}, Case{0.55f, 1205}, Case{0.6f, 1206},
                        Case{0.85f, 1207}, Case{0.99f, 1208}, Case{1.0f, 0}})
    EXPECT_EQ(GamePlay::AccuracyCommentText(c.accuracy), c.text) << c.accuracy;
  EXPECT_EQ(GamePlay::KeyAndDifficultyText(0, 7), L"4KEY  ") << "an unknown difficulty adds nothing";
}

TEST_F(FloorEndTest, GameOverButtonsByModeAndEnergy) {
  struct Case {
    int mode;
    int energy;
    bool retry;
    int stage;
    bool alert;
  };
  // With energy a floor's retry goes to loading; without it an alert appears and the player lands
  // on the mode's own start stage. Returning needs no energy and leads to the floor start, the map
  // or the guild.
  for (const Case& c : {Case{GamePlay::kPlayFloor, 5, true, StageId::kLoading, false},
                        Case{GamePlay::kPlayFloor, 0, true, StageId::kFloorStart, true},
                        Case{GamePlay::kPlayFriendsFloor, 0, true, StageId::kFriendsFloorStart, true},
                        Case{GamePlay::kPlayGuildSong, 0, true, StageId::kGuildSongStart, true},
                        Case{GamePlay::kPlayFloor, 5, false, StageId::kFloorStart, false},
                        Case{GamePlay::kPlayFriendsFloor, 5, false, StageId::kMap, false},
                        Case{GamePlay::kPlayGuildSong, 5, false, StageId::kMyGuild, false}}) {
    // Set before each case, so that a flag found false afterwards was cleared by the retry itself.
    floorStart->replay = true;
    links.energy = c.energy;
    LoseFloorPlay(c.mode);
    // Takes the fade past its end, so the buttons are shown before one is pressed.
    StageFrame(3000);
    // Alerts pile up over the cases, so each case compares with the count it started from.
    const size_t alertsBefore = alerts.shown.size();
    FloorGameOverImpl* w = over->GetWindow();
    // A lost guild song is titled as a song's game over, not a floor's.
    const MYUI::Control* title = w->FindControlByName("picTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->BackImageA.frame,
              MYUI::ImageRef(c.mode == GamePlay::kPlayGuildSong ? "GameOver" : "FloorGameOver", 1).frame)
        << c.mode;
    EXPECT_FALSE(title->BackImageA.IsEmpty());
    if (c.mode == GamePlay::kPlayGuildSong && c.retry) SaveScreen("floor_game_over_guild_song");
    // The cast gives both arms of the choice the common type Control.
    ASSERT_TRUE(Pressed(c.retry ? static_cast<MYUI::Control*>(w->RetryBtn) : w->Button4));
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.mode << " retry " << c.retry << " energy " << c.energy;
    EXPECT_EQ(alerts.shown.size() > alertsBefore, c.alert) << c.mode;
    // A floor's retry plays the floor, not the node again; the other modes
    // leave the floor alone.
    if (c.mode != GamePlay::kPlayFloor) {
      EXPECT_TRUE(floorStart->replay) << c.mode;
    }
    // Only a retry that really starts the song clears the flag, so the case without energy is left
    // out.
    if (c.mode == GamePlay::kPlayFloor && c.retry && c.energy > 0) {
      EXPECT_FALSE(floorStart->replay);
    }
  }
}

// [SECTION] The floor result

TEST_F(FloorEndTest, ResultReportsTheFinishedPlayByMode) {
  GamePlay::MapProgress::GetInstance()->SelectStep(2);
  const int32_t step = GamePlay::MapProgress::GetInstance()->GetSelectedStep();
  struct Case {
    int mode;
    bool replay;
    uint32_t floorValue;
    uint8_t modeByte;
  };
  floorStart->floorNumber = 12;
  // The same values as for a lost play. The friends' floor runs without the replay flag this time
  // and still sends its step.
  for (const Case& c : {Case{GamePlay::kPlayFloor, false, 0, 0}, Case{GamePlay::kPlayFloor, true, 12, 0},
                        Case{GamePlay::kPlayFriendsFloor, false, static_cast<uint32_t>(step), 8},
                        Case{GamePlay::kPlayGuildSong, true, 0, 9}}) {
    floorStart->replay = c.replay;
    FinishFloorPlay(c.mode);
    ASSERT_EQ(sentResults.size(), 1u) << c.mode;
    EXPECT_EQ(sentResults[0].gameOver, 0) << c.mode;
    EXPECT_EQ(sentResults[0].hp, 37u);
    EXPECT_EQ(sentResults[0].floorToken, c.floorValue) << c.mode << " replay " << c.replay;
    EXPECT_EQ(sentResults[0].playMode, c.modeByte) << c.mode;
    // The counter is never cleared, so this holds for all cases run so far.
    EXPECT_EQ(reportsSent, 0) << "the reports went with the play";
    EXPECT_TRUE(sum->GetWindow()->ContiBtn->Visible) << "waiting, with a way on";
    EXPECT_FALSE(sum->rolling_) << "nothing rolls before the answer";
  }
  floorStart->replay = false;
}

TEST_F(FloorEndTest, ResultAnswersByCode) {
  struct Case {
    int code;
    int answers;        // delivered in a row
    int resultsSent;    // 310s in all
    bool shownError;    // a message or an alert
    bool recordKept;    // the song records took the result
  };
  // Code 1185 is tried again: the result sent on entering and one more after each of the first
  // three answers make four, and the fourth answer ends in the error. The other codes send nothing
  // more.
  for (const Case& c : {Case{0, 1, 1, false, true}, Case{1185, 4, 4, true, false}, Case{5060, 1, 1, true, false},
                        Case{9, 1, 1, true, false}}) {
    // With the player's songs emptied, a record found for song 1 can only come from this answer.
    GivePlayerSongs({});
    FinishFloorPlay(GamePlay::kPlayFloor);
    const size_t alertsBefore = alerts.shown.size();
    for (int i = 0; i < c.answers; ++i) Deliver(Answer(c.code, 900, 100, 5));
    EXPECT_EQ(static_cast<int>(sentResults.size()), c.resultsSent) << c.code;
    EXPECT_EQ(alerts.shown.size() > alertsBefore, c.shownError) << c.code;
    EXPECT_EQ(GamePlay::MessageManager::GetInstance()->FindSongRecord(1) != nullptr, c.recordKept) << c.code;
    // A score of 900 over a best of 100 is a new record, so the sound must come once, and not at
    // all when the answer was an error.
    EXPECT_EQ(CountSounds(10), c.recordKept ? 1 : 0) << c.code << ": the new-record sound";
    EXPECT_TRUE(sum->rolling_) << c.code << ": the player goes on";
  }
}

// Floors, friends' floors and guild songs are key-mode plays: a result
// the chart just played cannot give is refused with the box, keeps nothing
// and rolls nothing, and the waiting screen's way on stays.
TEST_F(FloorEndTest, AResultThatCannotBeTrueOfTheChartIsRefused) {
  GamePlay::ScoreCalculator* chart = GamePlay::ScoreCalculator::GetInstance();
  const int32_t oldMax = chart->maxScore, oldPoints = chart->judgePoints;
  // Limits set by hand, so that the cases below can sit exactly on them and one past them.
  chart->maxScore = 31668;
  chart->judgePoints = 88;
  // The limits themselves are allowed: a score of 31668 and a combo of 88 pass, while a best of
  // 31669, 89 misses or a combo of 89 are each refused alone.
  const struct {
    const char* what;
    uint32_t score, best;
    uint16_t misses, combo;
    bool refused;
  } cases[] = {
      {"the chart's maximum", 31668, 31668, 0, 88, false},
      {"a score above it", 5898576, 100, 0, 88, true},
      {"a best above it", 900, 31669, 0, 88, true},
      {"more judgements than points", 900, 100, 89, 0, true},
      {"a longer combo than the chart", 900, 100, 0, 89, true},
  };
  const std::string refusal = GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kAnswerMakesNoSense);
  for (int mode : {GamePlay::kPlayFloor, GamePlay::kPlayFriendsFloor, GamePlay::kPlayGuildSong}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(mode));
      GivePlayerSongs({});
      FinishFloorPlay(mode);
      // Cleared after the result stage is entered, so only alerts raised by the answer are
      // counted.
      alerts.shown.clear();
      MessageRecord answer = Answer(0, c.score, c.best, 5);
      // The misses travel in value7 and the longest combo in value4; Answer leaves both as they
      // are.
      answer.Body<FloorResultResponse>()->value7 = c.misses;
      answer.Body<FloorResultResponse>()->value4 = c.combo;
      Deliver(answer);
      EXPECT_EQ(sum->rolling_, !c.refused);
      EXPECT_EQ(GamePlay::MessageManager::GetInstance()->FindSongRecord(1) != nullptr, !c.refused);
      if (c.refused) {
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find(refusal), std::string::npos) << alerts.shown[0];
        EXPECT_TRUE(sum->GetWindow()->ContiBtn->Visible) << "the way on stays";
      } else {
        EXPECT_TRUE(alerts.shown.empty());
      }
    }
  }
  // Put back because the calculator is a singleton and outlives the test.
  chart->maxScore = oldMax;
  chart->judgePoints = oldPoints;
}

TEST_F(FloorEndTest, ResultNewRecordOnlyAboveTheBest) {
  // One below the score and equal to it: 900 beats 899, but a score equal to the best is no new
  // record.
  for (uint32_t best : {899u, 900u}) {
    GivePlayerSongs({});
    FinishFloorPlay(GamePlay::kPlayFloor);
    Deliver(Answer(0, 900, best, 5));
    EXPECT_EQ(sum->newRecord, best < 900) << best;
  }
}

TEST_F(FloorEndTest, ResultRollsTheFloorScoreOrTheScoreInEveryColumn) {
  struct Case {
    int mode;
    uint32_t score, floorScore;
    std::vector<int32_t> digits;
  };
  // A floor rolls its floor score, 1234, though the score is 5; the other modes roll the score.
  // The last value has all bits set, which is -1 as a signed number, and shows as a single 0 and
  // not as ten digits.
  for (const Case& c : {Case{GamePlay::kPlayFloor, 5, 1234, {1, 2, 3, 4}},
                        Case{GamePlay::kPlayFriendsFloor, 123456789, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        Case{GamePlay::kPlayGuildSong, 0xFFFFFFFFu, 0, {0}}}) {
    FinishFloorPlay(c.mode);
    Deliver(Answer(0, c.score, 0, 5, c.floorScore));
    EXPECT_EQ(sum->rolling.digits, c.digits) << c.mode;
    EXPECT_EQ(sum->rolling.columns.size(), c.digits.size()) << "one column per digit";
    // Long enough to end the roll in one frame; the grade effect test shows that it still runs at
    // 1000 ms.
    StageFrame(1800);
    EXPECT_EQ(CountSounds(9), 1) << "the grade sound at the end of the roll";
  }
}

TEST_F(FloorEndTest, PopupsComeOneAfterAnotherBackToTheResult) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  Deliver(SubMessage(384, LevelUpNotify{}));
  FloorPlayerInfoNotify floorRank;
  floorRank.flag = 1;
  Deliver(SubMessage(328, floorRank));
  SongRankChangeNotify songRank;
  songRank.flag5 = 1;
  // The song's rank change comes as message 216 itself, where the other two notices are sub
  // messages.
  MessageRecord notice = Message(216, songRank);
  Deliver(notice);
  std::vector<int> visited;
  // Each pass finishes whatever rolls and may leave for one popup. The test then goes back to the
  // result as the popup would, so three notices take three passes and the fourth stays.
  for (int i = 0; i < 4; ++i) {
    StageFrame(1800);
    visited.push_back(game->GetCurrentStageId());
    if (game->GetCurrentStageId() != StageId::kFloorSum) game->ChangeStage(StageId::kFloorSum);
  }
  EXPECT_EQ(visited, (std::vector<int>{StageId::kLevelUp, StageId::kRankChange, StageId::kRankChange,
                                       StageId::kFloorSum}));
  // Back on the result: nothing sent again, the grade as a board centred
  // where the effect was.
  EXPECT_EQ(sentResults.size(), 1u);
  ASSERT_NE(sum->gradeBoard, nullptr);
  float x = 0, y = 0;
  // Fills x and y through references with the centre of the board, which must lie where the grade
  // effect was.
  sum->gradeBoard->GetHalfExtentCenter(x, y);
  EXPECT_NEAR(x, 296, 1);
  EXPECT_NEAR(y, 300, 1);
}

TEST_F(FloorEndTest, ResultBadGradeAndOtherStages) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 9));
  StageFrame(1800);
  // The round trip matters: the grade becomes a board on coming back to the result, so only then
  // could grade 9 ask for a picture.
  game->ChangeStage(StageId::kLevelUp);
  game->ChangeStage(StageId::kFloorSum);
  StageFrame(16);
  EXPECT_EQ(sum->gradeBoard, nullptr) << "no picture for a grade outside 1-7";

  // Answers that arrive while another stage is current change nothing.
  game->ChangeStage(StageId::kLevelUp);
  // Remembered because the answer below carries 4321, a value that would show if it were taken.
  const uint32_t before = sum->lastResult.value3;
  Deliver(Answer(0, 4321, 0, 5));
  FloorPlayerInfoNotify floorRank;
  floorRank.flag = 1;
  Deliver(SubMessage(328, floorRank));
  EXPECT_EQ(sum->lastResult.value3, before);
  EXPECT_TRUE(sum->floorRankChangeDone);
}

TEST_F(FloorEndTest, ResultScreenButtonsPassedOrFailed) {
  // The failed play goes first, so the second pass also shows that its buttons and its red text
  // are gone, and the picture saved is of a passed floor.
  for (bool passed : {false, true}) {
    FinishFloorPlay(GamePlay::kPlayFloor);
    MessageRecord answer = Answer(0, 90500, 100, 5);
    answer.Body<FloorResultResponse>()->flag2 = passed ? 1 : 0;
    Deliver(answer);
    FloorSumImpl* w = sum->GetWindow();
    ASSERT_NE(w, nullptr);
    // The two sets exclude each other: a pass shows ContiBtn and RetryBtn2, a failure RetryBtn,
    // ReturnBtn and the Fail picture.
    EXPECT_EQ(w->ContiBtn->Visible, passed);
    EXPECT_EQ(w->RetryBtn2->Visible, passed);
    EXPECT_EQ(w->RetryBtn->Visible, !passed) << "a passed floor never offers RetryBtn";
    EXPECT_EQ(w->ReturnBtn->Visible, !passed);
    EXPECT_EQ(w->Fail->Visible, !passed);
    EXPECT_EQ(w->Label14->Text, L"5KEY    HARD");
    // The colours are written with alpha first: opaque green for passed, opaque red for failed.
    EXPECT_EQ(w->FloorCondiTxt->BackTextDetail.textColor, passed ? 0xff00ff00u : 0xffff0000u);
    // The effects run on the interface's own clock: enough frames for the
    // grade and pass animations to end.
    for (int i = 0; i < 60; ++i) StageFrame(60);
    EXPECT_EQ(w->NameLightSfx->Visible, !w->lblUserName->Text.empty()) << "the name's glow only on a name";
    if (passed) SaveScreen("floor_result_screen");
  }
}

// A guild song uses the floor's result window, so what speaks of floors has to give way: the title
// picture to a label, the caption to the guild's own, and the floor number to nothing.
TEST_F(FloorEndTest, AGuildSongResultIsTitledAndLeadsBackAsOne) {
  FinishFloorPlay(GamePlay::kPlayGuildSong);
  MessageRecord answer = Answer(0, 90500, 100, 5);
  answer.Body<FloorResultResponse>()->flag2 = 1;
  Deliver(answer);
  FloorSumImpl* w = sum->GetWindow();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 60; ++i) StageFrame(60);
  EXPECT_FALSE(w->FindControlByName("picTitle")->Visible) << "the floor's title picture";
  auto* title = MYUI::ControlAs<MYUI::Label>(w->FindControlByName("lblGuildTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->Visible);
  EXPECT_EQ(WStringToUtf8(title->Text), GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kGuildSongResultTitle));
  EXPECT_EQ(WStringToUtf8(w->ContiText->Text),
            GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kGuildSongNextCaption));
  EXPECT_FALSE(w->PassFloorTxt0->Visible || w->PassFloorTxt1->Visible) << "no floor number";
  SaveScreen("guild_song_result_screen");
}

TEST_F(FloorEndTest, ResultWaysOnByModeBoxAndFloor) {
  struct Case {
    int mode;
    bool box;
    int32_t shortFloor;
    bool closed;
    int stage;
  };
  // A floor leads back to its start, to the main page once floors are closed, or to the reward box
  // if the answer holds one. The other modes go to the map and to the guild song's start.
  for (const Case& c : {Case{GamePlay::kPlayFloor, false, 0, false, StageId::kFloorStart},
                        Case{GamePlay::kPlayFloor, false, 0, true, StageId::kMainPage},
                        Case{GamePlay::kPlayFloor, true, 0, false, StageId::kRewardBox},
                        Case{GamePlay::kPlayFriendsFloor, false, 0, false, StageId::kMap},
                        Case{GamePlay::kPlayGuildSong, false, 0, false, StageId::kGuildSongStart}}) {
    floorStart->shortFloorId = c.shortFloor;
    floorStart->floorClosed = c.closed;
    FinishFloorPlay(c.mode);
    MessageRecord answer = Answer(0, 900, 100, 5);
    // flag3 says whether a reward box came with the result.
    answer.Body<FloorResultResponse>()->flag3 = c.box ? 1 : 0;
    Deliver(answer);
    MYUI::UIEventArgs args;
    args.Sender = sum->GetWindow()->ContiBtn;
    sum->GetWindow()->OnTouchUp(&args);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.mode << " box " << c.box << " closed " << c.closed;
  }
  floorStart->floorClosed = false;
}

TEST_F(FloorEndTest, ReplayAsksFirstThenPlaysTheNodeAgain) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  // Set to false first, so the true found at the end is the work of this button.
  floorStart->replay = false;
  MYUI::UIEventArgs args;
  args.Sender = sum->GetWindow()->RetryBtn2;
  sum->GetWindow()->OnTouchUp(&args);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSum) << "nothing before the answer";
  // Only the answer to the question starts the loading; the press alone left the result on the
  // screen.
  EXPECT_EQ(AnswerAlert(1), 18);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_TRUE(floorStart->replay);
}

TEST_F(FloorEndTest, ExperienceButtonGrowsPastTwoDigits) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  FloorSumImpl* w = sum->GetWindow();
  ASSERT_NE(w, nullptr);
  w->ShowExpGain(0);
  EXPECT_FALSE(w->btnExp->Visible);
  w->ShowExpGain(99);
  EXPECT_TRUE(w->btnExp->Visible);
  // The width with two digits is the base the wider number is measured against.
  const int32_t first = w->btnExp->CurrentSize.width;
  w->ShowExpGain(100);
  // Measured with the button's own font and text detail, so the expected growth is exactly one
  // digit as drawn there.
  const int32_t one =
      MYUI::FontImpl::GetInstance()->GetTextWidth(L"1", w->btnExp->TextFont, w->btnExp->BackTextDetail);
  EXPECT_EQ(w->btnExp->CurrentSize.width, first + one);
  // Going back to 99 must give the first width again; a button that only added to its current
  // width would keep growing.
  w->ShowExpGain(99);
  EXPECT_EQ(w->btnExp->CurrentSize.width, first) << "back to the first width";
}

TEST_F(FloorEndTest, GradeEffectAtTheEndOfTheRollItsLightLater) {
  struct Case {
    int grade;
    const char* effect;  // null: none
    const char* light;
  };
  // The lights are fewer than the grades: 6 has its own effect but shares the light of 5, and 1
  // shares that of 4. Grades 0 and 8 lie outside the range and show neither.
  for (const Case& c : {Case{7, "SSSFx", "LightEvaSSSFx"}, Case{6, "SSFx", "LightEvaSFx"},
                        Case{5, "SFx", "LightEvaSFx"}, Case{4, "AFx", "LightEvaAFx"}, Case{1, "DFx", "LightEvaAFx"},
                        Case{0, nullptr, nullptr}, Case{8, nullptr, nullptr}}) {
    FinishFloorPlay(GamePlay::kPlayFloor);
    Deliver(Answer(0, 900, 100, c.grade));
    FloorSumImpl* w = sum->GetWindow();
    // Joins the names of all visible pictures, so one expected name also proves that the others
    // are hidden.
    const auto visibleEffects = [&](std::initializer_list<MYUI::Picture*> pictures) {
      std::string names;
      for (MYUI::Picture* p : pictures)
        if (p->Visible) names += p->name;
      return names;
    };
    // A std::string may not be built from a null pointer, so a case without an effect becomes the
    // empty string.
    const std::string noneOrEffect = c.effect ? c.effect : "";
    const std::string noneOrLight = c.light ? c.light : "";
    // The clock reaches 1000, 1800, 2100 and 2117 ms. The roll has ended by 1800 and shows the
    // effect; the light needs more than 300 ms after that, so it is still missing at 2100 and
    // there at 2117.
    StageFrame(1000);
    EXPECT_EQ(visibleEffects({w->SSSFx, w->SSFx, w->SFx, w->AFx, w->BFx, w->CFx, w->DFx}), "") << "still rolling";
    StageFrame(800);
    EXPECT_EQ(visibleEffects({w->SSSFx, w->SSFx, w->SFx, w->AFx, w->BFx, w->CFx, w->DFx}), noneOrEffect) << c.grade;
    StageFrame(300);
    EXPECT_EQ(visibleEffects({w->LightEvaSSSFx, w->LightEvaSFx, w->LightEvaAFx}), "") << "300 ms are not past yet";
    StageFrame(17);
    EXPECT_EQ(visibleEffects({w->LightEvaSSSFx, w->LightEvaSFx, w->LightEvaAFx}), noneOrLight) << c.grade;
  }
}

TEST_F(FloorEndTest, PassEffectPlaysOnceThenLoops) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  FloorSumImpl* w = sum->GetWindow();
  EXPECT_TRUE(w->PassSfx->Visible);
  EXPECT_FALSE(w->PassLoopSfx->Visible);
  // Enough frames for the first animation to end, which hides it and brings on the looping pair.
  for (int i = 0; i < 40; ++i) StageFrame(30);
  EXPECT_FALSE(w->PassSfx->Visible) << "its animation ended";
  EXPECT_TRUE(w->PassLoopSfx->Visible);
  EXPECT_TRUE(w->PassLoopAddSfx->Visible);

  MessageRecord failed = Answer(0, 900, 100, 5);
  // A floor not passed shows neither animation, though the same window ran the loop just before.
  failed.Body<FloorResultResponse>()->flag2 = 0;
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(failed);
  EXPECT_FALSE(w->PassSfx->Visible);
  EXPECT_FALSE(w->PassLoopSfx->Visible);
}

TEST_F(FloorEndTest, ShareOnlyForAPassedFloorOnTheIntervalWhileSharable) {
  struct Case {
    int32_t floor;
    bool passed;
    bool sharable;
    int32_t interval;  // the game information's value; 0 means 20
    bool shown;
  };
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  // An interval of 0 counts as 20, so floors 20 and 40 offer the share and 19 does not; with 5,
  // floor 15 does and 16 does not. Floor 20 also loses it when the play failed or sharing is not
  // allowed.
  for (const Case& c : {Case{20, true, true, 0, true}, Case{40, true, true, 0, true}, Case{19, true, true, 0, false},
                        Case{20, false, true, 0, false}, Case{20, true, false, 0, false}, Case{15, true, true, 5, true},
                        Case{16, true, true, 5, false}}) {
    // Set before the play is finished, because the button is decided while the answer is taken.
    config->info.ShareIconFloorSum = c.interval;
    links.shareIds.clear();
    if (c.sharable) links.shareIds.insert(FloorSumImpl::kShareId);
    floorStart->floorNumber = c.floor;
    FinishFloorPlay(GamePlay::kPlayFloor);
    MessageRecord answer = Answer(0, 900, 100, 5);
    answer.Body<FloorResultResponse>()->flag2 = c.passed ? 1 : 0;
    Deliver(answer);
    EXPECT_EQ(sum->GetWindow()->ShareBtn->Visible, c.shown) << c.floor << " every " << c.interval;
    EXPECT_EQ(sum->GetWindow()->Label9->Visible, c.shown) << c.floor;
  }
  // The configuration is a singleton, so the interval goes back to 0 for later tests.
  config->info.ShareIconFloorSum = 0;
}

TEST_F(FloorEndTest, ShareOpensTheFloorShareAndComesBack) {
  AddRealStage<GamePlay::FloorSumShareStage>();
  links.shareIds.insert(FloorSumImpl::kShareId);
  floorStart->floorNumber = 20;
  FinishFloorPlay(GamePlay::kPlayFloor);
  MessageRecord answer = Answer(0, 900, 100, 5, 20900);
  // The two parts are added up for the share: 7 and 3 arrive there as 10 points.
  answer.Body<FloorResultResponse>()->value9 = 7;
  answer.Body<FloorResultResponse>()->value10 = 3;
  Deliver(answer);
  StageFrame(1800);
  sum->OpenShare();
  auto* share = dynamic_cast<GamePlay::FloorSumShareStage*>(game->FindStage(StageId::kFloorSumShare));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSumShare);
  EXPECT_EQ(share->shareId, 102);
  EXPECT_EQ(share->floorNumber, 20);
  EXPECT_EQ(share->points, 10);
  EXPECT_EQ(share->number, 20900);
  EXPECT_EQ(share->score, 900);
  EXPECT_EQ(share->grade, 5);
  // Fixes the order of the calls and of the numbers: share id, floor, points, floor score, score
  // and grade. The board is shown before it gets its result.
  EXPECT_EQ(links.floorSumShare.calls, (std::vector<std::string>{"Show", "SetResult 102 20 10 20900 900 5"}));
  // The board could not open here: back to the result, its final digits at once.
  StageFrame(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSum);
  StageFrame(16);
  EXPECT_NE(sum->gradeBoard, nullptr);

  // A guest has nothing to share with: said so, and the result stays.
  services.loginPlatform = 5;
  MYUI::UIEventArgs args;
  args.Sender = sum->GetWindow()->ShareBtn;
  sum->GetWindow()->OnTouchUp(&args);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSum);
  ASSERT_FALSE(alerts.shown.empty());
  EXPECT_NE(alerts.shown.back().find(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kGuestCannotShare)),
            std::string::npos)
      << alerts.shown.back();
}

TEST_F(FloorEndTest, RanksShowByModeAndTheRanksButtonNamesTheList) {
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  FloorPlayerInfoNotify floorRank;
  // In floor mode the rank comes with this notice and not with the answer; the flag beside it
  // reports the rise.
  floorRank.value2 = 42;
  floorRank.flag = 1;
  Deliver(SubMessage(328, floorRank));
  FloorSumImpl* w = sum->GetWindow();
  EXPECT_EQ(w->Label10->Text, L"42");
  EXPECT_TRUE(w->RankRise->Visible);
  EXPECT_TRUE(w->RankUpSfx->Visible);
  EXPECT_EQ(w->MultiPicture1->State, 0u);

  FinishFloorPlay(GamePlay::kPlayFriendsFloor);
  MessageRecord answer = Answer(0, 900, 100, 5);
  // A friends' floor takes its rank from the answer itself, so no notice is delivered here.
  answer.Body<FloorResultResponse>()->value17 = 7;
  Deliver(answer);
  EXPECT_EQ(w->Label10->Text, L"7");
  // The same window showed a rise just before, so this also checks that the next result takes it
  // away.
  EXPECT_FALSE(w->RankRise->Visible) << "no rise reported";
  EXPECT_EQ(w->MultiPicture1->State, 1u);

  auto* ranks = AddRealStage<GamePlay::FloorRank>();
  struct Case {
    int mode;
    int32_t shortFloor;
    int32_t tab, kind;
  };
  // The list follows the play: a floor opens tab 0 of kind 0, a short floor tab 2 of kind 1, and a
  // friends' floor tab 3 of kind 3.
  for (const Case& c : {Case{GamePlay::kPlayFloor, 0, 0, 0}, Case{GamePlay::kPlayFloor, 3, 2, 1},
                        Case{GamePlay::kPlayFriendsFloor, 0, 3, 3}}) {
    floorStart->shortFloorId = c.shortFloor;
    FinishFloorPlay(c.mode);
    Deliver(Answer(0, 900, 100, 5));
    MYUI::UIEventArgs args;
    args.Sender = w->Button1;
    w->OnTouchUp(&args);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorRank) << c.mode;
    EXPECT_EQ(ranks->tab, c.tab) << c.mode << " short " << c.shortFloor;
    EXPECT_EQ(ranks->kind, c.kind) << c.mode << " short " << c.shortFloor;
  }
  floorStart->shortFloorId = 0;
  // A guest has no ranks to see.
  services.loginPlatform = 5;
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  const size_t alertsBefore = alerts.shown.size();
  MYUI::UIEventArgs args;
  args.Sender = w->Button1;
  w->OnTouchUp(&args);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorSum);
  EXPECT_GT(alerts.shown.size(), alertsBefore);
}

TEST_F(FloorEndTest, FriendsFloorBoxOpenedWithThePlayLeadsToTheBox) {
  for (int mode : {GamePlay::kPlayFloor, GamePlay::kPlayFriendsFloor}) {
    // Emptied for each mode, so a box value found later comes from this pass.
    GamePlay::MapProgress::GetInstance()->SetStageInfo(GamePlay::MapStageInfo{});
    FinishFloorPlay(mode);
    Deliver(Answer(0, 900, 100, 5));
    OpenFloorBoxResponse box;
    box.kind = 1;
    box.value1 = 40;
    // The box arrives as a message of its own after the result. Only a friends' floor takes it up;
    // in floor mode the same message leaves the map's stage info at 0.
    Deliver(SubMessage(313, box));
    const bool friends = mode == GamePlay::kPlayFriendsFloor;
    // A member of the packed record read by value: a reference to it would
    // be misaligned.
    const int32_t boxValue = GamePlay::MapProgress::GetInstance()->GetStageInfo().d;
    EXPECT_EQ(boxValue, friends ? 40 : 0) << mode;
    EXPECT_EQ(sum->GetWindow()->friendsFloorBox, friends) << mode;
    // The box is owed across a popup's visit.
    if (friends) {
      Deliver(SubMessage(384, LevelUpNotify{}));
      StageFrame(1800);
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kLevelUp);
      EXPECT_TRUE(sum->GetWindow()->friendsFloorBox);
      game->ChangeStage(StageId::kFloorSum);
    }
    MYUI::UIEventArgs args;
    args.Sender = sum->GetWindow()->ContiBtn;
    sum->GetWindow()->OnTouchUp(&args);
    EXPECT_EQ(game->GetCurrentStageId(), friends ? StageId::kRewardBox : StageId::kFloorStart) << mode;
    if (friends) {
      auto* boxStage = dynamic_cast<GamePlay::RewardBoxStage*>(game->FindStage(StageId::kRewardBox));
      // The cast gives null when the stage registered under this id is of another type, so the box
      // type is checked only on a real box stage.
      if (boxStage) {
        EXPECT_EQ(boxStage->boxType, 7);
      }
    }
  }
  GamePlay::MapProgress::GetInstance()->SetStageInfo(GamePlay::MapStageInfo{});
}

TEST_F(FloorEndTest, ALateAnswerOffersAReconnectThatReportsAgain) {
  // 600 judgements are more than one report holds: one starts at 0 and the next at 500, which
  // makes the two counted below.
  for (int i = 0; i < 600; ++i) GamePlay::PlayResult::GetInstance()->AddJudgement({});
  FinishFloorPlay(GamePlay::kPlayFloor);
  EXPECT_EQ(reportsSent, 0) << "the reports went with the play";
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  EXPECT_TRUE(recon->HasResponseTimeout(0, 0));
  // The test takes the waiting entry away and calls the timeout itself, so it need not let the
  // time pass.
  recon->RemoveResponseTimeout(0, 0);
  services.boxShown = false;
  sum->OnResponseTimeout(0, 0);
  EXPECT_TRUE(services.boxShown) << "the reconnect prompt";
  sentResults.clear();
  // After a new login everything goes out again, first counted from zero here: both reports, the
  // result and the entry that waits for its answer.
  sum->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(reportsSent, 2) << "judgements 0 and 500 on";
  EXPECT_EQ(sentResults.size(), 1u);
  EXPECT_TRUE(recon->HasResponseTimeout(0, 0));
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  // A refused login ends the wait, so the box must go or the player would stay behind it.
  sum->OnReconnectResult(GamePlay::kReconnectLoginRefused);
  EXPECT_FALSE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  // The second report left its waiting entry in a singleton, where a later test would find it.
  recon->RemoveResponseTimeout(0, 0);
}

TEST_F(FloorEndTest, SkillListShowsOneLabelPerKind) {
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  // Both counters are set before the play is finished, since the result screen builds its list
  // from them.
  skills->upgradedByWidening = 2;  // kind 9, a plus
  skills->savedByWidening = 1;     // kind 8, a saved count
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  FloorSumImpl* w = sum->GetWindow();
  EXPECT_TRUE(w->PanelRoleTip->Visible);
  ASSERT_EQ(w->ListBoxAdvProperty->Items.size(), 2u);
  // Gives the names of the visible labels and then the value, so one string shows both that a
  // single label is on and which number stands beside it.
  const auto shown = [](MYUI::Control* item) {
    std::string names;
    for (const char* n : {"LabelPerfect", "LabelMiss", "LabelOther"})
      if (item->FindControlByName(n)->Visible) names += n;
    return names + " " +
           WStringToUtf8(dynamic_cast<MYUI::Label*>(item->FindControlByName("LabelAddValue"))->Text);
  };
  // The two counters give one row each, the upgraded notes first with a plus and the saved ones
  // after with a minus.
  EXPECT_EQ(shown(w->ListBoxAdvProperty->Items[0]), "LabelPerfect +2");
  EXPECT_EQ(shown(w->ListBoxAdvProperty->Items[1]), "LabelMiss -1");
  // With both counters at zero the panel itself must go, and the singleton is left as if no skill
  // had acted.
  skills->upgradedByWidening = skills->savedByWidening = 0;
  FinishFloorPlay(GamePlay::kPlayFloor);
  Deliver(Answer(0, 900, 100, 5));
  EXPECT_FALSE(w->PanelRoleTip->Visible) << "no skill acted";
}

}  // namespace

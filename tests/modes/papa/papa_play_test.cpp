// The PaPa play stage over its real layer, on small charts written for each
// test: the road to the first note (events, the play-start request and its
// answer, the three frames and the music), the answer's errors, the life
// running out and the revive, pause and resume, the judging of scripted
// touches, the song's end, the request time-outs, and what the stage
// refuses (nothing to play, answers in another stage, odd touch ids).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/event_manager.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_request_sources.h"
#include "fakes/play_views.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/revive_ui.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_autoplay.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/recon_process.h"
#include "net/request_sources.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/touch_phase.h"
#include "support/scoped_state.h"
#include "support/screen_test.h"
#include "tools/chartpack/papa_text.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::NoteBase;
using GamePlay::NoteHoldBase;
using GamePlay::PaPaGameStage;
using GamePlay::PaPaPlayState;

// Notes near the scene's centre under a still camera; each test adds its own.
constexpr const char* kChartHead = "length 10\nbpm 120\ncanvas 3840,2560\ncamera 0 1920,1280 320\n";

class BlockingRoom : public lbtest::FakeMatchState {
 public:
  bool blocked = false;
  bool IsRoomSkillBlocked() const override { return blocked; }
};

class PaPaPlay : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    stage_ = new PaPaGameStage(game.get());
    game->AddStage(stage_);
    for (int id : {StageId::kPaPaSelectSong, StageId::kPaPaGameOver, StageId::kPaPaSummarize, StageId::kPvpMain,
                   StageId::kPvpState, StageId::kLearn, StageId::kPaPaLoading, StageId::kMainPage})
      AddStage(id);
    game->playMode = GamePlay::kPlayPaPa;
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    skills->gameKind = GamePlay::kGamePaPa;
    skills->playMode = GamePlay::kPlayPaPa;
    GamePlay::SetPlayRoleView(&role_);
    GamePlay::SetPlayItemView(&items_);
    GamePlay::SetVersusMatchView(&match_);
    GamePlay::SetRequestSources(&sources_);
    TweenManager::GetInstance()->SetEventPoster([](int32_t id) { EventManager::GetInstance()->PostEvent(id); });
    // The play is the one started; the list's choice names another song.
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    selection->SelectPaPaSong(2, 3, GamePlay::kGamePaPa);
    GamePlay::SetSongSelectionView(selection);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 1, -1));
    SetConnected(true);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) { sent_.push_back(r); });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::SetPlayRoleView(nullptr);
      GamePlay::SetPlayItemView(nullptr);
      GamePlay::SetVersusMatchView(nullptr);
      GamePlay::SetRequestSources(nullptr);
      GamePlay::SetSongSelectionView(nullptr);
      *GamePlay::SkillEffectState::GetInstance() = savedSkills_;
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      GamePlay::ForgetStartedPlay();
      TweenManager::GetInstance()->Update(100000);
      TweenManager::GetInstance()->SetEventPoster(nullptr);
      EventManager::GetInstance()->Update();
      game->tutorialRunning = false;
    }
    lbtest::ScreenTest::TearDown();
  }

  // The chart of song 1, easy, as the download leaves it.
  void WriteChart(const std::string& notes, const std::string& head = kChartHead) {
    chartpack::PaPaChart chart;
    std::string error;
    ASSERT_TRUE(chartpack::ParsePaPaText(head + notes, chart, error)) << error;
    data_.Write("Library/Caches/res/song/first_light/first_light_Papa_Easy.mde",
                chartpack::EncodeBase64(chartpack::PaPaXml(chart)));
  }
  // A frame of the stage: events, one message, the stage's own step.
  void Step(int ms) {
    EventManager::GetInstance()->Update();
    GamePlay::MessageDispatcher::GetInstance()->DispatchOne();
    if (game->currentStage) game->currentStage->Update(ms);
    // The screen's effects run their loops.
    manager_->Update(static_cast<float>(ms) / 1000.0f);
  }
  GamePlay::PaPaGameUILayer* Layer() const { return stage_->GetLayer(); }
  static MessageRecord PlayAnswer(uint16_t result = 0) {
    PaPaPlayResponse a;
    a.result = result;
    a.randomNoteCount = 2;
    const uint32_t prices[5] = {10, 20, 30, 40, 50};
    std::copy(prices, prices + 5, a.rewardValues);
    a.timeLimit = 3;
    a.value3 = 1;
    a.itemCount = 2;
    a.itemIds[0] = 11;
    a.itemIds[1] = 12;
    return SubMessage(SubId::kPaPaPlayResponse, a);
  }
  // The start's answer as it comes to a start that went out (its wait
  // registered).
  void DeliverStart(uint16_t result = 0) {
    GamePlay::ReconProcess::GetInstance()->AddResponseTimeout(GamePlay::MessageManager::kPaPaPlayTimeoutId, stage_, 0,
                                                              8000);
    Deliver(PlayAnswer(result));
  }
  // Enter, the server's go, the three frames and the music: notes run.
  void Start(const std::string& notes, const std::string& head = kChartHead) {
    WriteChart(notes, head);
    game->ChangeStage(StageId::kPaPaGame);
    ASSERT_FALSE(stage_->songData.mNotes.empty());
    DeliverStart();
    for (int i = 0; i < 4; ++i) Step(0);
    ASSERT_EQ(stage_->startFrames, -1);
    sent_.clear();
    lbtest::HeardSounds().clear();
  }
  // Frames of at most 10 ms until the frame about to run judges at `t`.
  void RunTo(int32_t t) {
    while (stage_->PlayClock() < t) Step(std::min(10, t - stage_->PlayClock()));
  }
  NoteBase* Note(size_t i) const { return stage_->songData.mNotes.at(i).get(); }
  // Where the scene shows a note (a hold: its head).
  std::array<short, 2> At(const NoteBase* n, int dx = 0, int dy = 0) const {
    const GamePlay::Vector2 p = n->GetPosition();
    float x = 0, y = 0;
    stage_->scene.ProjectToScreen(p.x, p.y, x, y);
    return {static_cast<short>(x + dx), static_cast<short>(y + dy)};
  }
  void Down(int slot, std::array<short, 2> p) { stage_->OnTouchBegan(slot, p.data()); }
  void Move(int slot, std::array<short, 2> p) { stage_->OnTouchMoved(slot, p.data()); }
  void Up(int slot, std::array<short, 2> p) { stage_->OnTouchEnded(slot, p.data()); }
  static std::vector<int> Grades() {
    std::vector<int> g;
    for (const GamePlay::PaPaJudgement& j : PaPaPlayState::GetInstance()->judgements) g.push_back(j.grade);
    return g;
  }
  std::vector<int32_t> SentSubs() const {
    std::vector<int32_t> ids;
    for (const MessageRecord& r : sent_) ids.push_back(r.subId);
    return ids;
  }

  PaPaGameStage* stage_ = nullptr;
  lbtest::FakeRoleSkills role_;
  lbtest::FakeItems items_;
  BlockingRoom match_;
  lbtest::FakeRequestSources sources_;
  std::vector<MessageRecord> sent_;
  GamePlay::SkillEffectState savedSkills_ = *GamePlay::SkillEffectState::GetInstance();
};

// ---------------------------------------------------------------------------
// The road to the first note

TEST_F(PaPaPlay, EventsTheRequestTheAnswerThreeFramesAndTheMusic) {
  WriteChart("tap 1000 1920,1280\n");
  game->ChangeStage(StageId::kPaPaGame);
  EXPECT_TRUE(stage_->IsWaiting());
  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
  EventManager::GetInstance()->PostEvent(GameEvent::kStartPanelIn);
  Step(16);
  EXPECT_TRUE(stage_->roleCountdownRunning);
  for (int t = 0; t < 3000; t += 100) Step(100);
  EXPECT_EQ(items_.playMessages, 0) << "the panel slides out first";
  EventManager::GetInstance()->PostEvent(GameEvent::kStartPanelOut);
  Step(16);
  EXPECT_EQ(items_.playMessages, 1);

  // 300 s on the item page and the panel: the seconds wrap at 256.
  stage_->elapsedReal = 300500;
  stage_->SendPlayRequest();
  ASSERT_EQ(SentSubs(), std::vector<int32_t>{SubId::kPaPaPlayRequest});
  const auto* req = sent_[0].Body<PaPaPlayRequest>();
  EXPECT_EQ(req->songId, 1);
  EXPECT_EQ(req->playedSeconds, 300 % 256);
  EXPECT_EQ(req->flag, 1);

  // A pause while waiting tells the server, shows nothing, stays unpaused.
  sent_.clear();
  stage_->Pause(true, true);
  EXPECT_EQ(SentSubs(), std::vector<int32_t>{SubId::kGamePauseRequest});
  EXPECT_FALSE(stage_->paused);
  EXPECT_FALSE(Layer()->IsPausePopupShown());

  lbtest::HeardSounds().clear();
  DeliverStart();
  EXPECT_FALSE(stage_->IsWaiting());
  for (int i = 0; i < 3; ++i) {
    Step(16);
    EXPECT_EQ(stage_->PlayClock(), PaPaGameStage::kStartClock) << "frame " << i;
  }
  EXPECT_EQ(Sounds(), std::vector<int>{}) << "three frames before the music";
  Step(16);
  EXPECT_EQ(Sounds(), std::vector<int>{16});
  EXPECT_EQ(stage_->PlayClock(), PaPaGameStage::kStartClock);
  Step(16);
  EXPECT_EQ(stage_->PlayClock(), PaPaGameStage::kStartClock + 16) << "notes run";
}

TEST_F(PaPaPlay, ThePlayAnswerStoresItsValuesOrShowsItsError) {
  WriteChart("tap 1000 1920,1280\ntap 2000 1920,1280\ntap 3000 1920,1280\n");
  game->playMode = GamePlay::kPlayPaPa;
  items_.selectedCount = 1;
  game->ChangeStage(StageId::kPaPaGame);
  DeliverStart();
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  const int32_t prices[] = {10, 20, 30, 40, 50, 50, 50};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(play->GetRewardValue(i), prices[i]) << i;
  EXPECT_EQ(play->invincibleDuration, 3000);
  EXPECT_EQ(stage_->remainingRevives, 1);
  int marked = 0;
  for (const auto& n : stage_->songData.mNotes) marked += n->randomMark;
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(items_.selected, (std::vector<uint16_t>{11, 12}));

  // A room that forbids skills marks no note.
  stage_->Leave();
  match_.blocked = true;
  game->ChangeStage(StageId::kPaPaGame);
  DeliverStart();
  marked = 0;
  for (const auto& n : stage_->songData.mNotes) marked += n->randomMark;
  EXPECT_EQ(marked, 0);
  match_.blocked = false;

  // A protection time past the longest a start may give is held to it, as
  // the key mode holds its own.
  for (const uint32_t seconds : {601u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seconds);
    stage_->Leave();
    game->ChangeStage(StageId::kPaPaGame);
    MessageRecord answer = PlayAnswer();
    answer.Body<PaPaPlayResponse>()->timeLimit = seconds;
    GamePlay::ReconProcess::GetInstance()->AddResponseTimeout(GamePlay::MessageManager::kPaPaPlayTimeoutId, stage_, 0,
                                                              8000);
    Deliver(answer);
    EXPECT_EQ(play->invincibleDuration, GamePlay::kLongestProtectSeconds * 1000);
  }

  // Errors: in a versus room back to its stage with the room cleared;
  // outside one the stage stays waiting, and a pause shows nothing.
  for (const int32_t room : {7, 0}) {
    SCOPED_TRACE(room);
    match_.roomId = room;
    match_.roomsCleared = 0;
    game->ChangeStage(StageId::kPaPaGame);
    alerts.shown.clear();
    DeliverStart(5);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(game->GetCurrentStageId(), room ? StageId::kPvpMain : StageId::kPaPaGame);
    EXPECT_EQ(match_.roomsCleared, room ? 1 : 0);
    if (room) continue;
    for (int i = 0; i < 10; ++i) Step(16);
    EXPECT_TRUE(stage_->IsWaiting());
    EXPECT_EQ(stage_->PlayClock(), PaPaGameStage::kStartClock);
    stage_->Pause(false, true);
    EXPECT_FALSE(Layer()->IsPausePopupShown());
  }
}

// ---------------------------------------------------------------------------
// Life, revive, pause

TEST_F(PaPaPlay, TheLifeRunsOutTheRevivePricesAndTheAnswers) {
  Start("tap 5000 1920,1280\n");
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  stage_->remainingRevives = 0;  // no free revive: the popup shows the price
  // Offers 1 to 6: the fifth price serves from then on.
  for (const int32_t price : {10, 20, 30, 40, 50, 50}) {
    play->hp = 0;
    Step(10);
    ASSERT_TRUE(Layer()->IsRevivePopupShown());
    EXPECT_EQ(Layer()->GetRevivePopup()->price, price);
    EXPECT_TRUE(stage_->paused);
    EXPECT_FALSE(Layer()->IsPausePopupShown());
    Layer()->HideRevivePopup();
    stage_->paused = false;
  }

  // The revive answer: resumed, sound 12, full HP, protection.
  play->hp = 0;
  Step(10);
  lbtest::HeardSounds().clear();
  ReviveResponse ok;
  ok.value = 4;
  Deliver(SubMessage(SubId::kReviveResponse, ok));
  EXPECT_FALSE(stage_->paused);
  EXPECT_EQ(stage_->resumeCountdown, PaPaGameStage::kResumeCountdownMs);
  EXPECT_EQ(play->hp, play->maxHp);
  EXPECT_EQ(play->invincibleTime, 3000 * 1000 / 1000);
  EXPECT_EQ(stage_->remainingRevives, 4);
  EXPECT_FALSE(Layer()->IsRevivePopupShown());
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 12), Sounds().end());

  // An error answer ends the play.
  ReviveResponse refused;
  refused.result = 9;
  Deliver(SubMessage(SubId::kReviveResponse, refused));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGameOver);
}

TEST_F(PaPaPlay, APriceOfNothingEndsThePlayAtOnce) {
  Start("tap 5000 1920,1280\n");
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  const int32_t none[5] = {0, 0, 0, 0, 0};
  play->SetRewardValues(none);
  play->hp = 0;
  Step(10);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGameOver);
}

TEST_F(PaPaPlay, PauseAndResumeCountDownAndTheMusicGoesOn) {
  Start("tap 9000 1920,1280\n");
  RunTo(500);
  GamePlay::PlayStatistics* stats = GamePlay::PlayStatistics::GetInstance();
  uint32_t now = 1000;
  lbtest::ScopedTimeSource clock([&now] { return now; });
  stage_->Pause(false, true);
  EXPECT_TRUE(Layer()->IsPausePopupShown());
  EXPECT_EQ(stats->pauseStart, 1000u);
  now = 2000;
  stage_->Pause(false, true);
  EXPECT_EQ(stats->pauseStart, 2000u) << "a pause of a paused stage still counts";
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kGamePauseRequest}));
  Step(100);
  EXPECT_EQ(stage_->PlayClock(), 500) << "paused";
  stage_->Resume();
  EXPECT_FALSE(Layer()->IsPausePopupShown());
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kGamePauseRequest, SubId::kGameResumeRequest}));
  std::vector<int> frames;
  for (int i = 0; i < 35; ++i) {
    Step(100);
    if (Layer()->IsCountdownShown()) frames.push_back(Layer()->CountdownBoard()->frameIndex);
  }
  EXPECT_EQ(frames.front(), 2);
  EXPECT_EQ(frames.back(), 0);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 1), 10);
  EXPECT_GT(stage_->PlayClock(), 500) << "the clock goes on from where it stopped";
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 16), Sounds().end()) << "the music again";
}

// ---------------------------------------------------------------------------
// Judging scripted touches

TEST_F(PaPaPlay, ATapHitsOnlyWithinFiftyMsOfItsTouchDown) {
  // Each row: when the finger goes down (relative to the tick) and where
  // (on the note or 300 px away), and when it is moved onto the note.
  const struct {
    int32_t downAt;
    bool onNote;
    int32_t movedAt;  // 0: not moved
    std::vector<int> grades;
  } cases[] = {
      {-5, true, 0, {0}},       // on time
      {-80, true, 0, {1}},      // early: a lesser hit
      {-60, false, -10, {3}},   // moved on after 50 ms: hits nothing, missed later
      {-40, false, -5, {0}},    // moved on at 35 ms: still a fresh tap
      {-300, true, 0, {3}},     // too early to judge, too old once it could
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downAt);
    Start("tap 1000 1920,1280\n");
    NoteBase* n = Note(0);
    RunTo(1000 + c.downAt);
    Down(0, At(n, c.onNote ? 0 : 300));
    if (c.movedAt) {
      RunTo(1000 + c.movedAt);
      Move(0, At(n));
    }
    RunTo(1400);
    EXPECT_EQ(Grades(), c.grades);
    Up(0, At(n));
    stage_->Leave();
    game->currentStage = nullptr;
  }
}

TEST_F(PaPaPlay, ASlideTakesAnyFreshTouchAndAQuickSwipeMisses) {
  const struct {
    int32_t swipeAfter;  // ms after the grab: a move, then the release
    std::array<int, 2> dir;
    std::vector<int> grades;
  } cases[] = {
      {20, {0, -120}, {3}},   // lifted before 40 ms
      {40, {0, -120}, {0}},   // up, as the note asks, judged at 40 ms
      {40, {120, 0}, {3}},    // the wrong way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swipeAfter);
    Start("slide 1000 1920,1280 Up\n");
    NoteBase* n = Note(0);
    RunTo(1000);
    Down(2, {5, 5});  // far from the note
    Step(10);
    EXPECT_EQ(n->touchState, GamePlay::kNoteHeld);
    RunTo(1000 + c.swipeAfter);
    Move(2, {static_cast<short>(5 + c.dir[0]), static_cast<short>(5 + c.dir[1])});
    if (c.swipeAfter < PaPaGameStage::kMinSwipeMs) Up(2, {5, 5});
    RunTo(1100);
    EXPECT_EQ(Grades(), c.grades);
    stage_->Leave();
    game->currentStage = nullptr;
  }
}

// A second finger that lands on a tap within reach of a hold another
// finger holds takes the tap; it joins the hold only when no note waits
// under it.
TEST_F(PaPaPlay, AFreshFingerTakesTheTapBesideAHeldHold) {
  Start("hold 1000 1920,1280 2000 6 path 1920,1280 2000,1280\ntap 1500 1980,1280\n");
  NoteBase* hold = Note(0);
  NoteBase* tap = Note(1);
  const std::array<short, 2> h = At(hold), t = At(tap);
  ASSERT_LT(std::hypot(h[0] - t[0], h[1] - t[1]), NoteBase::kHitRadius) << "the tap lies within the hold's reach";
  RunTo(1000);
  Down(0, h);
  RunTo(1500);
  Down(1, t);
  RunTo(2100);
  Up(1, t);
  Up(0, h);
  EXPECT_EQ(Grades(), std::vector<int>(7, 0)) << "the hold's six points and the tap, all best";
  EXPECT_EQ(tap->touchState, GamePlay::kNoteFinished);
}

// Two fingers heard in one long frame: one landing on a slide's moment
// near a tap 250 ms older than it, which had been given up as missed by
// then, and the tap's own, heard after it and still down when the frame
// judges them. Each takes its own note.
TEST_F(PaPaPlay, AFingerLateForATapLeavesItToItsOwnFinger) {
  uint32_t clock = 800000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  screen_.AddListener(stage_);
  Start("tap 1000 1920,1280\nslide 1250 1940,1280 Up\n");
  const std::array<short, 2> tap = At(Note(0)), slide = At(Note(1));
  while (stage_->PlayClock() < 990) {
    clock += 10;
    Step(10);
  }
  // A frame of 300 ms passes; the fingers are heard after it.
  clock += 300;
  Step(300);
  const auto stamp = [&](int32_t t) { return stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->PlayClock() - t); };
  screen_.HandleTouch(slide[0], slide[1], lb::kPhaseBegan, 2, stamp(1250));
  screen_.HandleTouch(tap[0], tap[1], lb::kPhaseBegan, 1, stamp(1000));
  clock += 10;
  Step(10);
  screen_.HandleTouch(tap[0], tap[1], lb::kPhaseEnded, 1, clock);
  clock += 40;
  screen_.HandleTouch(slide[0], slide[1] - 120, lb::kPhaseMoved, 2, clock);
  screen_.HandleTouch(slide[0], slide[1] - 120, lb::kPhaseEnded, 2, clock);
  for (int i = 0; i < 30; ++i) {
    clock += 10;
    Step(10);
  }
  std::vector<int> grades = Grades();
  std::sort(grades.begin(), grades.end());
  EXPECT_EQ(grades, (std::vector<int>{0, 0}));
  lb::SetTimeSourceForTesting(nullptr);
}

// Every kind of note graded by the stamps of its touches alone: the same
// touches, between frames of 16, 50, 120 and 250 ms, earn the grade of
// their moments at each window's edges, whether each is heard while the
// frame before its moment waits or only after a long frame has moved the
// clock past it (a finger that landed while the frame ran). A touch before
// the widest window takes the note as the window opens while it is still
// fresh (49 ms), not once it is 50 ms old.
class PaPaStampGrades : public PaPaPlay {
 protected:
  struct Kind {
    const char* kind;
    const char* chart;
  };
  void CheckKinds(std::initializer_list<Kind> kinds);
};

TEST_F(PaPaStampGrades, TapsAndSlides) {
  CheckKinds({{"tap", "tap 1000 1920,1280\n"}, {"slide", "slide 1000 1920,1280 Up\n"}});
}

TEST_F(PaPaStampGrades, HoldsAndHoldSlides) {
  CheckKinds({{"hold", "hold 1000 1920,1280 1400 3 path 1920,1280 2000,1280\n"},
              {"hold slide", "holdslide 1000 1920,1280 1400 3 path 1920,1280 2000,1280\n"}});
}

void PaPaStampGrades::CheckKinds(std::initializer_list<Kind> kinds) {
  uint32_t clock = 700000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  screen_.AddListener(stage_);
  const GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  const int32_t w[3] = {skills->GetJudgeWindow(0, GamePlay::kGamePaPa), skills->GetJudgeWindow(1, GamePlay::kGamePaPa),
                        skills->GetJudgeWindow(2, GamePlay::kGamePaPa)};
  ASSERT_TRUE(w[0] < w[1] && w[1] < w[2] && w[2] <= NoteBase::kLateWindow);
  std::vector<int32_t> offsets = {-w[2] - 50, -w[2] - 49};
  for (int32_t g : w)
    for (int32_t d : {-g - 1, -g, g, g + 1}) offsets.push_back(d);
  const auto gradeOf = [&](int32_t d) {
    if (d < -w[2] - 49) return 3;  // never fresh with the window open: missed
    const int32_t a = std::abs(std::max(d, -w[2]));
    for (int g = 0; g < 3; ++g)
      if (a <= w[g]) return g;
    return 3;
  };
  for (const auto& kind : kinds) {
    for (const int32_t frame : {16, 50, 120, 250}) {
     for (const bool heardLate : {false, true}) {
      for (const int32_t d : offsets) {
        SCOPED_TRACE(std::string(kind.kind) + " frame " + std::to_string(frame) + " touch at " + std::to_string(d) +
                     (heardLate ? ", heard after the frame that passed it" : ""));
        Start(kind.chart);
        NoteBase* n = Note(0);
        const bool slide = n->GetKind() == GamePlay::kNoteSlide, hold = !slide && n->GetKind() != GamePlay::kNoteSingle;
        uint32_t frameAt = clock;
        const auto runFrame = [&] {
          frameAt += static_cast<uint32_t>(frame);
          clock = frameAt;
          Step(frame);
          // A hold's finger follows its head, as the frame shows it.
          if (hold && stage_->ClockRunning() && screen_.HasActiveTouch()) {
            const std::array<short, 2> p = At(n);
            screen_.HandleTouch(p[0], p[1], lb::kPhaseMoved, 1, clock);
          }
        };
        // An input at play clock `t`: it arrives while the frame before it
        // waits, stamped with its own moment.
        const auto input = [&](int32_t t, int phase, std::array<short, 2> p) {
          if (heardLate) {
            while (!stage_->ClockRunning() || stage_->PlayClock() < t) runFrame();
            screen_.HandleTouch(p[0], p[1], phase, 1, stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->PlayClock() - t));
            return;
          }
          while (!stage_->ClockRunning() || stage_->PlayClock() + frame < t) runFrame();
          clock = frameAt + static_cast<uint32_t>(frame);
          screen_.HandleTouch(p[0], p[1], phase, 1, stage_->ClockMovedAt() + static_cast<uint32_t>(t - stage_->PlayClock()));
        };
        const int32_t down = n->mTick + d, grab = std::max(down, n->mTick - w[2]);
        const std::array<short, 2> at = slide ? std::array<short, 2>{5, 5} : At(n);
        input(down, lb::kPhaseBegan, at);
        if (slide) input(grab + PaPaGameStage::kMinSwipeMs, lb::kPhaseMoved, {5, -115});
        if (!hold) input(grab + 60, lb::kPhaseEnded, slide ? std::array<short, 2>{5, -115} : at);
        while (stage_->PlayClock() < (hold ? 1900 : 1300)) runFrame();
        if (hold && screen_.HasActiveTouch()) screen_.HandleTouch(0, 0, lb::kPhaseEnded, 1);
        const std::vector<int> grades = Grades();
        ASSERT_FALSE(grades.empty());
        EXPECT_EQ(grades[0], gradeOf(d));
        // A hold's judge points carry its head's grade.
        if (hold && grades[0] != 3) {
          EXPECT_EQ(grades, std::vector<int>(3, grades[0]));
        }
        stage_->Leave();
        game->currentStage = nullptr;
        screen_.ClearTouches();
      }
     }
    }
  }
  lb::SetTimeSourceForTesting(nullptr);
}

// Bad stamps are judged at the frame's clock, each touch once: one from
// the future, one going back behind its finger's last, a second touch-down
// on an id already down, and one a minute old.
TEST_F(PaPaPlay, BadStampsAreJudgedAtTheFramesClockAndOnlyOnce) {
  uint32_t clock = 900000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  screen_.AddListener(stage_);
  const struct {
    const char* what;
    int32_t stampFromNow;  // the touch-down's stamp, from the game's clock
    bool twice;            // a second touch-down of the same id at once
  } cases[] = {
      {"from the future", 60, false},
      {"a minute old", -60000, false},
      {"one id down twice", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start("tap 1000 1920,1280\n");
    while (stage_->PlayClock() < 1000) {
      clock += 10;
      Step(10);
    }
    const std::array<short, 2> p = At(Note(0));
    screen_.HandleTouch(p[0], p[1], lb::kPhaseBegan, 1, clock + static_cast<uint32_t>(c.stampFromNow));
    if (c.twice) screen_.HandleTouch(p[0], p[1], lb::kPhaseBegan, 1, clock);
    clock += 10;
    Step(10);
    EXPECT_EQ(stage_->tapRecords.size(), 1u) << "one record per finger";
    EXPECT_EQ(Grades(), std::vector<int>{0}) << "judged at the frame's clock, once";
    screen_.HandleTouch(p[0], p[1], lb::kPhaseEnded, 1, clock);
    stage_->Leave();
    game->currentStage = nullptr;
  }
  // A move stamped before its finger's touch-down: the move counts at the
  // frame's clock, the touch-down keeps its moment.
  Start("slide 1000 1920,1280 Up\n");
  while (stage_->PlayClock() < 1000) {
    clock += 10;
    Step(10);
  }
  screen_.HandleTouch(5, 5, lb::kPhaseBegan, 1, clock);
  clock += 10;
  Step(10);
  screen_.HandleTouch(5, -115, lb::kPhaseMoved, 1, clock - 5000);
  for (int i = 0; i < 10; ++i) {
    clock += 10;
    Step(10);
  }
  EXPECT_EQ(Grades(), std::vector<int>{0});
  lb::SetTimeSourceForTesting(nullptr);
}

// A hold of six judge points 200 ms apart (1000 to 2000); c - 3 is 3. The
// all-combo after the song's last note comes only when every point was
// judged without a miss: points a late release drops keep it away.
TEST_F(PaPaPlay, HoldsReleasedEarlySavedByChargesOrHeldPastTheirEnd) {
  constexpr const char* kHold = "hold 1000 1920,1280 2000 6 path 1920,1280 2100,1280\n";
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  const struct {
    const char* what;
    int32_t upAt;  // 0: held to the end
    int autoHit, holdSave;
    std::vector<int> grades;
    bool allCombo;
  } cases[] = {
      // The head, then one judgement per judge point passed.
      {"let go early", 1100, 0, 0, {0, 0, 3}, false},
      {"auto-hit completes it", 1100, 1, 0, {0, 0, 1, 1, 1, 1}, true},
      {"hold-save keeps it", 1500, 0, 5, {0, 0, 0, 0, 1, 1}, true},
      {"no charge late: no miss", 1500, 0, 0, {0, 0, 0, 0}, false},
      {"held past its end", 0, 0, 0, {0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kHold);
    skills->autoHit = c.autoHit;
    skills->missToPerfect = c.holdSave;
    auto* hold = static_cast<NoteHoldBase*>(Note(0));
    RunTo(1000);
    Down(0, At(hold));
    const int32_t end = c.upAt ? c.upAt : 2300;
    while (stage_->PlayClock() < end) {
      Step(10);
      Move(0, At(hold));
    }
    if (c.upAt) {
      Up(0, At(hold));
    } else {
      ASSERT_EQ(stage_->tapRecords.size(), 1u);
      EXPECT_EQ(stage_->tapRecords[0].note, nullptr) << "the frame let go of the finger still down";
      EXPECT_FALSE(stage_->tapRecords[0].live);
    }
    RunTo(2400);
    EXPECT_EQ(Grades(), c.grades);
    RunTo(3100);
    EXPECT_EQ(Layer()->IsAllComboShown(), c.allCombo);
    stage_->Leave();
    game->currentStage = nullptr;
  }
}

// Every hold ends judged, the untouched one and the one let go early, with
// an auto-hit charge and without, between short frames and long ones (a
// long frame carries the clock past the hold's end and the field's
// retirement at once). A charge plays what is left with grade 1, the head
// too when nobody touched it; without one the hold is a single miss.
TEST_F(PaPaPlay, EveryHoldEndsJudgedWithOrWithoutAnAutoHitCharge) {
  constexpr const char* kHold = "hold 1000 1920,1280 2000 6 path 1920,1280 2100,1280\n";
  uint32_t clock = 600000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  const struct {
    const char* what;
    bool touched;  // down at the head's tick, lifted at 1100 (c - 3 is 3)
    int charges;
    std::vector<int> grades;
  } cases[] = {
      {"untouched, no charge", false, 0, {3}},
      {"untouched, a charge", false, 1, {1, 1, 1, 1, 1, 1}},
      {"let go early, no charge", true, 0, {0, 0, 3}},
      {"let go early, a charge", true, 1, {0, 0, 1, 1, 1, 1}},
  };
  for (const int32_t frame : {16, 300}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", frames of " + std::to_string(frame) + " ms");
      Start(kHold);
      skills->autoHit = c.charges;
      auto* hold = static_cast<NoteHoldBase*>(Note(0));
      const auto step = [&](int ms) {
        clock += static_cast<uint32_t>(ms);
        Step(ms);
      };
      if (c.touched) {
        while (stage_->PlayClock() < 1000) step(std::min(10, 1000 - stage_->PlayClock()));
        Down(0, At(hold));
        // A frame grabs the head, the next judges the point at the head.
        step(10);
        step(10);
        // The lift comes 100 ms after the head, heard before the next frame.
        clock = stage_->ClockMovedAt() + static_cast<uint32_t>(1100 - stage_->PlayClock());
        Up(0, At(hold));
      }
      while (stage_->PlayClock() < 2800) step(frame);
      EXPECT_EQ(Grades(), c.grades);
      EXPECT_EQ(skills->autoHit, 0) << "a charge is spent once, on this hold";
      EXPECT_EQ(hold->touchState, GamePlay::kNoteFinished);
      EXPECT_TRUE(stage_->activeNotes.empty()) << "the hold left the field";
      stage_->Leave();
      game->currentStage = nullptr;
    }
  }
  lb::SetTimeSourceForTesting(nullptr);
}

// A play frozen mid-song (a stalled machine: one frame of 1.6 s, 3 s or
// 10 s; 16 ms for the play without a stall) with the autoplay at the fingers: every note is judged once, at its
// own moment, so the grades add up to the chart's judge points (taps and
// slides one each, holds and hold slides one a judge point), all best, and
// the play shows its all-combo. Holds of both kinds lie inside the stall.
TEST_F(PaPaPlay, AFrozenPlayJudgesEveryNoteOnceAtItsMoment) {
  std::string chart;
  int points = 0;
  for (int32_t t = 1000; t <= 9000; t += 250) {
    const int i = (t - 1000) / 250;
    const int x = 1800 + 120 * (i % 3);
    if (t == 3500) {
      chart += "hold 3500 1920,1280 4100 4 path 1920,1280 2000,1280\n";
      points += 4;
    } else if (t == 4500) {
      chart += "holdslide 4500 1920,1280 5300 5 path 1920,1280 2040,1280 2040,1200\n";
      points += 5;
    } else if ((t > 3500 && t < 4250) || (t > 4500 && t < 5500)) {
      continue;
    } else {
      chart += (i % 4 == 3 ? "slide " : "tap ") + std::to_string(t) + " " + std::to_string(x) + ",1280" +
               (i % 4 == 3 ? " Up\n" : "\n");
      ++points;
    }
  }
  uint32_t clock = 500000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  screen_.AddListener(stage_);
  for (const int32_t frozen : {16, 1600, 3000, 10000}) {
    SCOPED_TRACE(frozen);
    Start(chart);
    GamePlay::PaPaAutoplay autoplay;
    // As the game's autoplay: asked by the stage for each span it judges.
    autoplay.Attach(*stage_, screen_);
    bool froze = false;
    // To the song's end by the game's clock: a second past the last note.
    while (stage_->PlayClock() < 10200) {
      const int32_t frame = !froze && stage_->PlayClock() >= 3000 ? frozen : 16;
      froze = froze || frame == frozen;
      clock += static_cast<uint32_t>(frame);
      Step(frame);
    }
    const std::vector<int> grades = Grades();
    EXPECT_EQ(grades.size(), static_cast<size_t>(points)) << "every note judged, none twice";
    EXPECT_EQ(std::count(grades.begin(), grades.end(), 0), points) << "each at its own moment";
    EXPECT_EQ(PaPaPlayState::GetInstance()->misses, 0);
    EXPECT_TRUE(Layer()->IsAllComboShown());
    stage_->Leave();
    game->currentStage = nullptr;
    screen_.ClearTouches();
  }
  lb::SetTimeSourceForTesting(nullptr);
}

// A player's fingers on a machine that stalls: the touches made during a
// long frame are heard only after it, stamped within it, and each is
// judged at its own moment, so the play judges as it does without the
// stall: a hold let go inside the frame, a slide grabbed before it and
// swiped inside it, and the song's end inside it with its last notes
// unplayed (missed before the play ends). The song's row gives no length:
// the play ends a second after its last note.
TEST_F(PaPaPlay, APlayersTouchesInsideALongFrameJudgeAsWithoutIt) {
  SetTableRows("vireo_papasong_client",
               {{"1", "0", "First Light", "1", "2", "first_light", "x", "", "0", "", "", "", "", "1", "0", "0", "0",
                 "0", "0", "0"}});
  struct Input {
    int32_t at;
    int phase;
    std::array<short, 2> offset;  // from where the scene shows the note
  };
  const struct {
    const char* name;
    const char* chart;
    std::vector<Input> inputs;
    int32_t stallAt, stallMs;
    std::vector<int> grades;
  } cases[] = {
      {"a hold let go inside the frame", "hold 1000 1920,1280 2000 6 path 1920,1280 2100,1280\n",
       {{1000, lb::kPhaseBegan, {0, 0}}, {1100, lb::kPhaseEnded, {0, 0}}}, 1050, 1600, {0, 0, 3}},
      {"a slide grabbed before the frame and swiped inside it", "slide 1000 1920,1280 Up\n",
       {{1000, lb::kPhaseBegan, {0, 0}}, {1040, lb::kPhaseMoved, {0, -120}}, {1060, lb::kPhaseEnded, {0, -120}}},
       1010, 1600, {0}},
      {"the song's end inside the frame, its last notes unplayed",
       "tap 1000 1920,1280\ntap 1500 1980,1280\ntap 1700 1860,1280\n",
       {{1000, lb::kPhaseBegan, {0, 0}}, {1030, lb::kPhaseEnded, {0, 0}}}, 1200, 5000, {0, 3, 3}},
  };
  uint32_t clock = 500000;
  lb::SetTimeSourceForTesting([&] { return clock; });
  screen_.AddListener(stage_);
  for (const auto& c : cases) {
    for (const int32_t stall : {0, c.stallMs}) {
      SCOPED_TRACE(std::string(c.name) + (stall ? ", a long frame of " + std::to_string(stall) + " ms" : ""));
      Start(c.chart);
      const std::array<short, 2> at = At(Note(0));
      size_t next = 0;
      bool stalled = false;
      for (int frames = 0; !stage_->finished && frames < 2000; ++frames) {
        const int32_t frame = stall && !stalled && stage_->PlayClock() >= c.stallAt ? stall : 16;
        stalled = stalled || frame == stall;
        clock += static_cast<uint32_t>(frame);
        Step(frame);
        // Heard after the frame they fall in, stamped with their moments.
        for (; next < c.inputs.size() && c.inputs[next].at <= stage_->PlayClock(); ++next) {
          const Input& in = c.inputs[next];
          const uint32_t stamp = stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->PlayClock() - in.at);
          screen_.HandleTouch(at[0] + in.offset[0], at[1] + in.offset[1], in.phase, 1, stamp);
        }
      }
      EXPECT_TRUE(stage_->finished);
      EXPECT_EQ(Grades(), c.grades);
      stage_->Leave();
      game->currentStage = nullptr;
      screen_.ClearTouches();
    }
  }
  lb::SetTimeSourceForTesting(nullptr);
}

TEST_F(PaPaPlay, TwoNotesExpiringTogetherLeaveInTwoFrames) {
  Start("tap 1000 1800,1280\ntap 1000 2040,1280\n");
  RunTo(1201);
  ASSERT_EQ(stage_->activeNotes.size(), 2u);
  Step(10);
  EXPECT_EQ(Grades(), (std::vector<int>{3, 3})) << "both missed at once";
  EXPECT_EQ(stage_->activeNotes.size(), 1u);
  Step(10);
  EXPECT_EQ(stage_->activeNotes.size(), 0u);
}

// ---------------------------------------------------------------------------
// The song's end

TEST_F(PaPaPlay, AllComboThenTheResultHandOverAtTheRowsLength) {
  Start("tap 1000 1920,1280\n");
  RunTo(1000);
  Down(0, At(Note(0)));
  Step(10);
  Up(0, At(Note(0)));
  RunTo(2000);
  Step(10);
  EXPECT_TRUE(Layer()->IsAllComboShown());
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 21), Sounds().end());
  // The row of song 1 is 48 s long: the end is at 49 s.
  while (stage_->PlayClock() < 48900) Step(100);
  RunTo(48990);
  EXPECT_FALSE(stage_->finished);
  lbtest::HeardSounds().clear();
  for (int i = 0; i < 300 && !stage_->finished; ++i) Step(10);
  ASSERT_TRUE(stage_->finished);
  EXPECT_TRUE(stage_->IsWaiting());
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 15), Sounds().end());
  // The random-luck window comes first; skipping it sends report and result.
  const std::vector<int32_t> atEnd = SentSubs();
  EXPECT_EQ(std::count(atEnd.begin(), atEnd.end(), SubId::kPaPaResultRequest), 0);
  sent_.clear();
  ASSERT_TRUE(Press("btnOpenEx"));
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kPaPaReportRequest, SubId::kPaPaResultRequest}));
  PaPaResultResponse done;
  Deliver(SubMessage(SubId::kPaPaResultResponse, done));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

// A chart whose last hold outlasts its song's row (48 s) is played out: the
// skill that took the untouched hold judges all its points before the
// result, a second after the hold's end.
TEST_F(PaPaPlay, AHoldOutlastingTheSongsRowIsJudgedWholeBeforeTheEnd) {
  Start("hold 47000 1920,1280 52000 6 path 1920,1280 2100,1280\n",
        "length 60\nbpm 120\ncanvas 3840,2560\ncamera 0 1920,1280 320\n");
  GamePlay::SkillEffectState::GetInstance()->autoHit = 1;
  while (stage_->PlayClock() < 52900 && !stage_->finished) Step(100);
  EXPECT_FALSE(stage_->finished) << "not with the hold half done";
  EXPECT_EQ(Grades(), std::vector<int>(6, 1));
  // The all-combo plays out first.
  for (int i = 0; i < 300 && !stage_->finished; ++i) Step(10);
  EXPECT_TRUE(stage_->finished);
}

// A row without a length: the song ends a second after its last note.
TEST_F(PaPaPlay, ARowWithoutALengthEndsAfterTheLastNote) {
  SetTableRows("vireo_papasong_client",
               {{"1", "0", "First Light", "1", "2", "first_light", "x", "", "0", "", "", "", "", "1", "0", "0", "0",
                 "0", "0", "0"}});
  Start("tap 1000 1920,1280\n");
  RunTo(1990);
  EXPECT_FALSE(stage_->finished);
  for (int i = 0; i < 300 && !stage_->finished; ++i) Step(10);
  EXPECT_TRUE(stage_->finished);
  EXPECT_LE(stage_->PlayClock(), 2010);
}

TEST_F(PaPaPlay, TheTutorialPlaysEveryNoteBestAndEndsOnItsStage) {
  game->tutorialRunning = true;
  game->ChangeStage(StageId::kPaPaGame);
  ASSERT_FALSE(stage_->songData.mNotes.empty());
  EXPECT_FALSE(stage_->IsWaiting());
  const float length = stage_->songData.mLength;
  bool touched = false;
  std::vector<int32_t> syntheticIds;
  for (int i = 0; i < 100000 && game->GetCurrentStageId() == StageId::kPaPaGame; ++i) {
    // A player's finger on the first note it can reach, too late.
    if (!touched && !stage_->activeNotes.empty() && stage_->PlayClock() > stage_->activeNotes[0]->mTick + 150) {
      Down(0, At(stage_->activeNotes[0]));
      touched = true;
    }
    Step(17);
    // No two live guided records ever share a touch id.
    std::vector<int32_t> ids;
    for (const auto& r : stage_->tapRecords)
      if (r.synthetic) ids.push_back(r.touchId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  }
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLearn);
  EXPECT_GT(length, 0);
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 15), Sounds().end()) << "the title music";
  const std::vector<int> grades = Grades();
  ASSERT_FALSE(grades.empty());
  EXPECT_EQ(std::count(grades.begin(), grades.end(), 0), static_cast<long>(grades.size()));
}

// ---------------------------------------------------------------------------
// Time-outs

TEST_F(PaPaPlay, TimeOutsReconnectAndSendAgain) {
  WriteChart("tap 1000 1920,1280\n");
  game->ChangeStage(StageId::kPaPaGame);
  stage_->OnResponseTimeout(GamePlay::MessageManager::kPaPaPlayTimeoutId, 0);
  EXPECT_EQ(stage_->timeoutId, GamePlay::MessageManager::kPaPaPlayTimeoutId);
  sent_.clear();
  stage_->OnReconnectResult(0);
  EXPECT_EQ(SentSubs(), std::vector<int32_t>{SubId::kPaPaPlayRequest});

  // The result timed out: report and result again.
  DeliverStart();
  for (int i = 0; i < 4; ++i) Step(0);
  for (int i = 0; i < 200 && !stage_->finished; ++i) Step(500);
  ASSERT_TRUE(stage_->finished);
  ASSERT_TRUE(Press("btnOpenEx"));
  stage_->OnResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0);
  sent_.clear();
  stage_->OnReconnectResult(0);
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kPaPaReportRequest, SubId::kPaPaResultRequest}));
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown()) << "the waiting box";
  // A refused login sends nothing.
  sent_.clear();
  stage_->OnReconnectResult(2);
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
}

// Only the song holds the reconnect prompt back; a start answer that comes
// twice starts the play once; a result that cannot go out (the line is
// down) waits for the player's Retry, and goes then with the report.
TEST_F(PaPaPlay, OnlyTheSongHoldsThePromptAndAResultOnADownLineWaitsForRetry) {
  WriteChart("tap 1000 1920,1280\ntap 2000 1920,1280\ntap 3000 1920,1280\n");
  game->ChangeStage(StageId::kPaPaGame);
  EXPECT_FALSE(stage_->HoldsReconnectPrompt()) << "the item page";
  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
  Step(16);
  DeliverStart();
  auto marked = [&] {
    int n = 0;
    for (const auto& note : stage_->songData.mNotes) n += note->randomMark;
    return n;
  };
  EXPECT_EQ(marked(), 2);
  Deliver(PlayAnswer());  // a copy
  EXPECT_EQ(marked(), 2) << "the copy marks nothing more";
  EXPECT_TRUE(stage_->HoldsReconnectPrompt()) << "the song";
  for (int i = 0; i < 200 && !stage_->finished; ++i) Step(500);
  ASSERT_TRUE(stage_->finished);
  EXPECT_FALSE(stage_->HoldsReconnectPrompt()) << "after the song";
  SetConnected(false);
  sent_.clear();
  ASSERT_TRUE(Press("btnOpenEx"));
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(stage_->timeoutId, GamePlay::MessageManager::kPaPaResultTimeoutId);
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown()) << "the prompt";
  SetConnected(true);
  stage_->OnReconnectResult(0);
  EXPECT_EQ(SentSubs(), (std::vector<int32_t>{SubId::kPaPaReportRequest, SubId::kPaPaResultRequest}));
  // A result answer after its time-out is dropped under the prompt; the
  // one to the result sent again leads on.
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  recon->RemoveResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, 0);
  PaPaResultResponse done;
  Deliver(SubMessage(SubId::kPaPaResultResponse, done));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame) << "late: dropped";
  recon->AddResponseTimeout(GamePlay::MessageManager::kPaPaResultTimeoutId, stage_, 0, 6000);
  Deliver(SubMessage(SubId::kPaPaResultResponse, done));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
}

// ---------------------------------------------------------------------------
// Refusals and bad input

TEST_F(PaPaPlay, NothingToPlayShowsABoxAndSendsNothing) {
  // Two taps at one place at once: the chart tool refuses to write it, so
  // it is written here as a damaged download would arrive.
  chartpack::PaPaChart damaged;
  damaged.length = 10;
  for (int i = 0; i < 2; ++i) {
    chartpack::PaPaNote n;
    n.type = "CNoteSingle";
    n.idx = i;
    n.tick = 1000;
    n.showTick = 0;
    n.pos = n.startPos = {1920, 1280};
    damaged.notes.push_back(n);
  }
  const struct {
    const char* what;
    int32_t song;
    const char* chart;  // null: the damaged one
    const char* said;   // the box's text is table 2's text 1520, or 9388 for a damaged chart
  } cases[] = {{"no row of the started song", 99, "tap 1000 1920,1280\n", "no song selected"},
               {"a chart without notes", 1, "", "the chart holds no notes"},
               {"a damaged chart", 1, nullptr, "the chart is damaged"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(c.song, 1, -1));
    if (c.chart) {
      WriteChart(c.chart);
    } else {
      data_.Write("Library/Caches/res/song/first_light/first_light_Papa_Easy.mde",
                  chartpack::EncodeBase64(chartpack::PaPaXml(damaged)));
    }
    game->ChangeStage(StageId::kPaPaGame);
    alerts.shown.clear();
    sent_.clear();
    const bool muted = lb::SetLogMuted(false);
    testing::internal::CaptureStdout();
    stage_->SendPlayRequest();
    const std::string said = testing::internal::GetCapturedStdout();
    lb::SetLogMuted(muted);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(said.find(std::string("PaPaGameStage: ") + c.said), std::string::npos) << said;
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
  }
}

TEST_F(PaPaPlay, AnswersInAnotherStageAndALateStartAnswerChangeNothing) {
  Start("tap 5000 1920,1280\n");
  game->ChangeStage(StageId::kMainPage);
  EXPECT_TRUE(stage_->songData.mNotes.empty()) << "the chart went with the stage";
  ReviveResponse refused;
  refused.result = 9;
  Deliver(SubMessage(SubId::kReviveResponse, refused));
  Deliver(PlayAnswer());
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

TEST_F(PaPaPlay, TouchIdsOutsideTheFingersAreDrawnNowhere) {
  Start("tap 5000 1920,1280\n");
  for (const int slot : {-1, 6, 1000}) Down(slot, {480, 320});
  for (int i = 0; i < 3; ++i) Step(16);
  EXPECT_EQ(stage_->tapRecords.size(), 3u);
  game->ChangeStage(StageId::kMainPage);
  EXPECT_TRUE(stage_->tapRecords.empty());
}

}  // namespace

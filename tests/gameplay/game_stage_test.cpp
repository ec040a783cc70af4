// The key-mode play stage's clocks, spawning, removal and frame boards,
// stepped frame by frame without drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/flash_display.h"
#include "gameplay/autoplay.h"
#include "gameplay/effect_base.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_result.h"
#include "gameplay/screens/gaming_ui.h"
#include "game_stage_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::LiveNote;
using lbtest::LoadChartText;

constexpr const char* kFourLanes = "lanes 4\nlength 20000\ntempo 0 120\n";

float QuadCentreX(const GamePlay::GameBoard* b) { return (b->corners[0][0] + b->corners[1][0]) / 2; }

class StageClocks : public lbtest::GameStageTest {};

TEST_F(StageClocks, StartAtTheTravelTimeLessTheOffsetWithinTwoHundred) {
  LoadChartText(std::string(kFourLanes) + "5000 0 tap\n");
  const struct {
    int32_t offset, judge, spawn;
  } cases[] = {{0, 1415, 1410}, {-200, 1615, 1610}, {200, 1215, 1210}, {250, 1415, 1410}, {-201, 1415, 1410}};
  for (const auto& c : cases) {
    skills_->judgeOffset = c.offset;
    stage_->Enter();
    EXPECT_EQ(stage_->travelTime, 1450.0f);
    EXPECT_EQ(stage_->judgeClock, c.judge) << c.offset;
    EXPECT_EQ(stage_->spawnClock, c.spawn) << c.offset;
  }
}

TEST_F(StageClocks, AChangedOffsetMovesBothClocksByTheDifference) {
  LoadChartText(std::string(kFourLanes) + "5000 0 tap\n");
  stage_->Enter();
  const struct {
    int offset;
    int32_t judge, spawn;
  } steps[] = {{100, 1315, 1310}, {-50, 1465, 1460}, {300, 1415, 1410}, {-200, 1615, 1610}};
  for (const auto& s : steps) {
    stage_->ApplyJudgeOffset(s.offset);
    EXPECT_EQ(stage_->judgeClock, s.judge) << s.offset;
    EXPECT_EQ(stage_->spawnClock, s.spawn) << s.offset;
  }
}

TEST_F(StageClocks, TheFirstRunningFrameOnlyStartsTheMusic) {
  LoadChartText(std::string(kFourLanes) + "5000 0 tap\n");
  stage_->Enter();
  EXPECT_FALSE(stage_->started);
  stage_->Update(16);
  EXPECT_TRUE(stage_->started);
  EXPECT_EQ(stage_->judgeClock, 1415);
  EXPECT_EQ(stage_->spawnClock, 1410);
  stage_->Update(16);
  EXPECT_EQ(stage_->FrameClock(), 1431);
  EXPECT_EQ(stage_->judgeClock, 1415) << "judging stands where the touches are heard: the last frame's clock";
  EXPECT_EQ(stage_->spawnClock, 1410);
  stage_->Update(16);
  EXPECT_EQ(stage_->judgeClock, 1431);
  EXPECT_EQ(stage_->spawnClock, 1426);
}

TEST_F(StageClocks, JudgeCentreAndWindowsAreExactAtEverySpeed) {
  LoadChartText(std::string(kFourLanes) + "5000 0 tap\n");
  const struct {
    int speed, bonus;
    float travel;
  } speeds[] = {{1, 0, 2200}, {1, 50, 1825}, {2, 0, 1450}, {2, 50, 1125},
                {3, 0, 900},  {3, 50, 780},  {4, 0, 700},  {4, 50, 350}};
  const float halfWidths[6] = {34, 50, 75, 105, 200, 250};
  for (const auto& s : speeds) {
    game_.playSpeed = s.speed;
    services_.bonus = s.bonus;
    stage_->Enter();
    ASSERT_EQ(stage_->travelTime, s.travel);
    EXPECT_EQ(stage_->judgeCentre, s.travel) << s.travel;
    for (int g = 0; g < 6; ++g) {
      EXPECT_EQ(stage_->widened[g][0], s.travel - halfWidths[g]) << s.travel << " grade " << g;
      EXPECT_EQ(stage_->widened[g][1], s.travel + halfWidths[g]) << s.travel << " grade " << g;
      EXPECT_EQ(stage_->strict[g][1], s.travel + halfWidths[g]) << s.travel << " grade " << g;
    }
  }
}

TEST_F(StageClocks, ASpeedOutsideTheTableTakesThePlainSpeedThen1450) {
  lbtest::ScopedLogMute mute;
  LoadChartText(std::string(kFourLanes) + "5000 0 tap\n");
  services_.bonus = 30;  // 2.3: between the table's speeds
  stage_->Enter();
  EXPECT_EQ(stage_->travelTime, 1450.0f);
  game_.playSpeed = 1;
  stage_->Enter();
  EXPECT_EQ(stage_->travelTime, 2200.0f);
  game_.playSpeed = 7;
  services_.bonus = 0;
  stage_->Enter();
  EXPECT_EQ(stage_->travelTime, 1450.0f);
  EXPECT_GT(stage_->acceleration, 0.0f);
}

class StageSpawning : public lbtest::GameStageTest {};

TEST_F(StageSpawning, AChainHeadBringsItsWholeChain) {
  LoadChartText(std::string(kFourLanes) +
                "1000 0 tap\n1000 1 tap\n"
                "chain\n  3000 0 hold 250\n  3250 0 slide +1\n  3500 1 hold 250\nend\n9000 2 tap\n");
  Start();
  EXPECT_EQ(LiveCount(), 0);
  Frame(16);  // spawn clock 1426: the taps of 1000
  EXPECT_EQ(LiveCount(), 2);
  RunTo(3000 + 5);  // spawn clock 3000: not yet past the chain's first note
  EXPECT_EQ(LiveCount(), 2);
  Frame(1);
  ASSERT_EQ(LiveCount(), 5);
  // In chain order, each with its pictures: the first member's own head,
  // a joint for the others, a tail only on the chain's tail.
  const auto& live = stage_->LiveNotes();
  for (int i = 2; i < 5; ++i) EXPECT_EQ(live[static_cast<size_t>(i)]->note->time, 3000 + (i - 2) * 250);
  EXPECT_TRUE(live[2]->body && !live[2]->tail);
  EXPECT_TRUE(live[3]->arrow && !live[3]->mark);
  EXPECT_TRUE(live[4]->body && live[4]->tail);
  EXPECT_EQ(live[3]->head->frame, nullptr) << "no art loaded: the picture is drawn as a plain shape";
}

// Notes one long frame (a stalled machine) carried the clock past come in
// all the same once judging runs on over them, with the next frame, when
// the touches of the long one are heard: never drawn on the field, and
// missed (the chain as one); they stay on the field until they are judged,
// and leave after.
TEST_F(StageSpawning, PassedNotesComeInUnseenAndAreMissed) {
  LoadChartText(std::string(kFourLanes) +
                "1000 0 tap\nchain\n  3000 0 hold 250\n  3250 0 slide +1\nend\n9000 2 tap\n");
  Start();
  stage_->Update(8000);  // the frame's clock 9415
  int32_t hits = 0, lesser = 0, misses = 0;
  GamePlay::PlayResult::GetInstance()->CountJudgements(hits, lesser, misses);
  EXPECT_EQ(misses, 0) << "a finger of the long frame may still be heard";
  stage_->Update(16);  // judged to 9415: spawn clock 9410, only the tap of 9000 is in reach
  EXPECT_EQ(stage_->nextNote, 4);
  int shown = 0;
  for (const GamePlay::LiveNote* live : stage_->LiveNotes())
    shown += !live->hidden && live->head && live->head->Shown() && live->head->corners[0][1] < 640;
  EXPECT_EQ(shown, 1) << "only the tap of 9000 is drawn on the field";
  GamePlay::PlayResult::GetInstance()->CountJudgements(hits, lesser, misses);
  EXPECT_EQ(misses, 2) << "the tap and the chain";
  stage_->Update(16);
  ASSERT_EQ(LiveCount(), 1);
  EXPECT_EQ(stage_->LiveNotes()[0]->note->time, 9000);
}

// Every entry whose time is up goes in the same frame: entries going one a
// frame fell behind a dense chart and piled up without bound.
TEST_F(StageSpawning, PassedEntriesGoTogetherAfterEndPlusTravelPlusOneSecond) {
  LoadChartText(std::string(kFourLanes) + "1000 0 tap\n1000 1 tap\n1000 2 hold 500\n");
  Start();
  Frame(16);
  ASSERT_EQ(LiveCount(), 3);
  RunTo(3450 + 5);  // spawn clock 3450: the taps' end + travel + 1000, not past it
  EXPECT_EQ(LiveCount(), 3);
  Frame(1);
  EXPECT_EQ(LiveCount(), 1);
  EXPECT_TRUE(stage_->LiveNotes()[0]->note->IsHold());
  Frame(400);  // 3852: the hold ends at 1500, so it stays until 3950
  EXPECT_EQ(LiveCount(), 1);
  Frame(100);
  EXPECT_EQ(LiveCount(), 0);
}

TEST_F(StageSpawning, NotesOutOfTimeOrderSpawnAndGoByTheirOwnTimes) {
  lbtest::LoadRawChart({{0, 5000, 0, 0}, {0, 1000, 1, 0}});  // the later note first in the file
  Start();
  stage_->Update(16);
  ASSERT_EQ(LiveCount(), 1);
  EXPECT_EQ(stage_->LiveNotes()[0]->note->time, 1000);
  EXPECT_EQ(stage_->nextNote, 0) << "the first note of the file is still to come";
  RunTo(5000 + 5 + 1);
  ASSERT_EQ(LiveCount(), 1);
  EXPECT_EQ(stage_->LiveNotes()[0]->note->time, 5000);
  EXPECT_EQ(stage_->nextNote, 2);
}

TEST_F(StageSpawning, AnEntryEndingEarlierGoesFirstWhereverItStands) {
  LoadChartText(std::string(kFourLanes) + "1000 0 hold 3000\n1500 1 tap\n");
  Start();
  RunTo(1500 + 5 + 1);
  ASSERT_EQ(LiveCount(), 2);
  RunTo(1500 + 2450 + 5 + 1);  // past the tap's removal, not the hold's (4000 + 2450)
  ASSERT_EQ(LiveCount(), 1);
  EXPECT_TRUE(stage_->LiveNotes()[0]->note->IsHold());
}

// The pool is sized from the chart: the most pictures of each kind alive at
// once (a note lives from its spawn, a chain's members with their head,
// to its end + travel + 1 s), and a song played to its end never needs
// more.
TEST_F(StageSpawning, ThePoolHoldsWhatTheChartHasAliveAtOnce) {
  LoadChartText(std::string(kFourLanes) +
                "1000 0 tap\n1500 1 hold 500\n2000 2 slide +1\n9000 3 tap\n"
                "chain\n  14000 0 hold 250\n  14250 0 slide +1\nend\n");
  Start();
  const GamePlay::NotePool& pool = stage_->Pool();
  using K = GamePlay::NotePool;
  EXPECT_EQ(pool.Capacity(K::kHead), 3) << "the tap, the hold and the slide of the first seconds";
  EXPECT_EQ(pool.Capacity(K::kBody), 1);
  EXPECT_EQ(pool.Capacity(K::kTail), 1) << "the chain's hold ends in the chain";
  EXPECT_EQ(pool.Capacity(K::kArrow), 1);
  EXPECT_EQ(pool.Capacity(K::kMark), 1);
  EXPECT_EQ(pool.Entries(), 3);
  size_t most = 0;
  while (stage_->judgeClock < 20000) {
    stage_->Update(16);
    most = std::max(most, stage_->LiveNotes().size());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(pool.Grown(), 0);
  EXPECT_EQ(LiveCount(), 0);
}

// A frame looks at the notes that came into reach, not at the rest of the
// chart: the rain of 1,000 notes a second costs a frame the same looks and
// leaves the same entries alive whether it lasts 2 s or 20 s, the entries
// go as fast as they come, and the pool sized for it never grows.
TEST_F(StageSpawning, ADenseChartCostsAFrameWhatIsInReachNotWhatIsLeft) {
  struct Figures {
    int32_t looks = 0;
    size_t live = 0, most = 0;
    int grown = -1;
  };
  auto play = [&](const char* file) {
    Figures f;
    LoadChartText(lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/bench/" + file));
    Start();
    // The clocks start at the travel time: the first frame brings all the
    // notes before it in at once. The frames after it are the measure.
    int32_t looks = 0;
    while (stage_->judgeClock < 1800) {
      stage_->Update(17);
      if (stage_->judgeClock > 1600) looks = std::max(looks, stage_->SpawnLooks());
      f.most = std::max(f.most, stage_->LiveNotes().size());
    }
    f.looks = looks;
    f.live = stage_->LiveNotes().size();
    // The rest of the song: nothing piles up.
    const int32_t end = GamePlay::SongChart::GetInstance()->GetEndTime() + 3000;
    while (stage_->judgeClock < end) {
      stage_->Update(17);
      f.most = std::max(f.most, stage_->LiveNotes().size());
    }
    EXPECT_EQ(LiveCount(), 0) << file;
    f.grown = stage_->Pool().Grown();
    return f;
  };
  const Figures small = play("bench_rain_2k_4k.chart");
  const Figures large = play("bench_rain_20k_4k.chart");
  EXPECT_GT(small.looks, 0);
  EXPECT_LE(large.looks, small.looks * 3 / 2) << "spawning looks through the rest of the chart";
  EXPECT_LE(large.looks, 40) << "a frame of 17 ms at 1,000 notes a second";
  EXPECT_EQ(large.live, small.live);
  // 1,000 notes a second living travel + 1 s (+ a frame): about 2,450.
  EXPECT_LE(large.most, 2500u);
  EXPECT_EQ(small.grown, 0);
  EXPECT_EQ(large.grown, 0);
}

// A loaded machine's long frames (up to the longest the game accepts, and
// one beyond it) bring many notes in at once: the entries they retire make
// room first, so the pool sized from the chart never grows mid-song.
TEST_F(StageSpawning, LongFramesInADenseRainNeverGrowThePool) {
  LoadChartText(lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/bench/bench_rain_2k_4k.chart"));
  Start();
  const int capacity = stage_->Pool().Capacity(GamePlay::NotePool::kHead);
  Flash::Stage* display = Flash::Stage::GetInstance();
  display->BuildRenderList();
  const size_t hitsBefore = display->HitList().size();
  const int32_t end = GamePlay::SongChart::GetInstance()->GetEndTime() + 3000;
  for (int frame = 1; stage_->judgeClock < end; ++frame) {
    const int ms = frame == 90 ? 400 : frame % 12 == 0 ? 250 : frame % 5 == 0 ? 200 : 17;
    stage_->Update(ms);
    if (frame == 60) {
      // Mid-rain: the notes on screen are no display objects and take no
      // part in a touch's hit test.
      display->BuildRenderList();
      ASSERT_GT(stage_->LiveNotes().size(), 1000u);
      EXPECT_EQ(display->HitList().size(), hitsBefore);
      EXPECT_LT(static_cast<size_t>(display->GetChildCount()), stage_->LiveNotes().size());
    }
  }
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_EQ(stage_->Pool().Grown(), 0);
  EXPECT_EQ(stage_->Pool().Capacity(GamePlay::NotePool::kHead), capacity);
}

TEST_F(StageSpawning, AChartWithoutNotesPlaysEmptyLanes) {
  LoadChartText(kFourLanes);
  Start();
  RunTo(10000, 50);
  EXPECT_EQ(LiveCount(), 0);
}

TEST_F(StageSpawning, ASlideLeavingTheLanesDrawsNoArrow) {
  lbtest::LoadRawChart(
      {{GamePlay::kNoteSlide, 2000, 3, 2}, {GamePlay::kNoteSlide, 2000, 0, -1}, {GamePlay::kNoteSlide, 2000, 1, 1}});
  Start();
  RunTo(2500);
  ASSERT_EQ(LiveCount(), 3);
  for (int i = 0; i < 2; ++i) {
    const LiveNote* live = stage_->FindLive(i);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->arrow, nullptr);
    EXPECT_EQ(live->mark, nullptr);
  }
  EXPECT_NE(stage_->FindLive(2)->arrow, nullptr);
}

TEST_F(StageSpawning, ATapMidTravelIsPlacedByPerspective) {
  LoadChartText(std::string(kFourLanes) + "1000 1 tap\n");
  Start();
  // s = travel / 2: the spawn clock 725 ms past the note's time.
  RunTo(1000 + 725 + 5);
  ASSERT_EQ(stage_->spawnClock, 1725);
  const GamePlay::NotePicture* head = stage_->FindLive(0)->head;
  EXPECT_NEAR(head->corners[0][0], 440.625f - 71.75f / 2, 1e-3);
  EXPECT_NEAR(head->corners[1][0], 440.625f + 71.75f / 2, 1e-3);
  EXPECT_NEAR(head->corners[0][1], 139.5f - 22.5f / 2, 1e-3);
  EXPECT_NEAR(head->corners[2][1], 139.5f + 22.5f / 2, 1e-3);
}

TEST_F(StageSpawning, LeavingEmptiesTheDisplayListAndASecondEntryStartsClean) {
  LoadChartText(std::string(kFourLanes) + "1000 0 tap\n1200 1 hold 400\n1400 2 slide +1\n");
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  const size_t before = layers->LayerCount();
  const int children = Flash::Stage::GetInstance()->GetChildCount();
  Start();
  RunTo(2000);
  EXPECT_EQ(LiveCount(), 3);
  EXPECT_GT(layers->LayerCount(), before);
  stage_->Leave();
  EXPECT_EQ(layers->LayerCount(), before);
  EXPECT_EQ(Flash::Stage::GetInstance()->GetChildCount(), children);
  EXPECT_EQ(LiveCount(), 0);

  RunTo(2500);  // a second run of the same song from the top
  stage_->Enter();
  EXPECT_EQ(stage_->judgeClock, 1415);
  EXPECT_EQ(stage_->nextNote, 0);
  EXPECT_EQ(LiveCount(), 0);
  stage_->Update(16);
  RunTo(2000);
  EXPECT_EQ(LiveCount(), 3);
  stage_->Leave();
  EXPECT_EQ(layers->LayerCount(), before);
}

class StageBoards : public lbtest::GameStageTest {};

TEST_F(StageBoards, NoteStyleFadeBands) {
  GamePlay::GameStage& s = *stage_;
  s.SetNoteStyle(2);  // (213, 427): notes fade out going down the band
  EXPECT_EQ(s.FadeAlpha(320), 127);
  EXPECT_EQ(s.FadeAlpha(213), 255);
  EXPECT_EQ(s.FadeAlpha(100), 255);
  EXPECT_EQ(s.FadeAlpha(427), 0);
  EXPECT_EQ(s.FadeAlpha(600), 0);
  s.SetNoteStyle(1);  // (100, 427): fading in
  EXPECT_EQ(s.FadeAlpha(100), 0);
  EXPECT_EQ(s.FadeAlpha(427), 255);
  s.SetNoteStyle(3);  // (96, 512) split at 304: in over the first half, out over the second
  EXPECT_EQ(s.FadeAlpha(200), 127);
  EXPECT_EQ(s.FadeAlpha(408), 127);
  EXPECT_EQ(s.FadeAlpha(96), 0);
  EXPECT_EQ(s.FadeAlpha(512), 0);
  s.SetNoteStyle(0);
  EXPECT_EQ(s.FadeAlpha(300), 255);
  // The system parameters replace a band's edges.
  SysParams({{150, 200}, {151, 400}});
  s.SetNoteStyle(2);
  EXPECT_EQ(s.fadeBand[0], 200);
  EXPECT_EQ(s.fadeBand[1], 400);
}

TEST_F(StageBoards, IntroThenBeatFlashNearTempoEntries) {
  LoadChartText("lanes 4\nlength 20000\ntempo 0 120\ntempo 4000 120\n9000 0 tap\n");
  Start();
  const auto& flash = stage_->BeatFlash();
  RunTo(3339);
  EXPECT_FALSE(flash[0]->visible);
  RunTo(3951);
  EXPECT_TRUE(flash[0]->visible && flash[1]->visible);
  RunTo(4049);
  EXPECT_TRUE(flash[0]->visible);
  RunTo(4050);
  EXPECT_FALSE(flash[0]->visible);
}

TEST_F(StageBoards, TheProgressHeadStopsThirteenPixelsShortOfTheEdge) {
  LoadChartText("lanes 4\nlength 8000\ntempo 0 120\n");
  Start();
  RunTo((8000 + 1450) / 2);
  EXPECT_NEAR(QuadCentreX(stage_->ProgressHead()), 480.0f, 2.0f);
  RunTo(8000 + 1450 + 100, 100);
  EXPECT_EQ(QuadCentreX(stage_->ProgressHead()), 960.0f - 13.0f);
  EXPECT_EQ(stage_->ProgressFill()->corners[1][0], 960.0f);
}

TEST_F(StageBoards, AMissShakesTheLanesForAHundredAndTwentyMilliseconds) {
  LoadChartText(std::string(kFourLanes) + "9000 0 tap\n");
  Start();
  stage_->OnMiss();
  int32_t seen[8];
  for (int32_t& x : seen) {
    stage_->Update(20);
    x = stage_->LaneBackground()->localX;
  }
  const int32_t want[8] = {-10, 10, -10, 10, -10, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seen[i], want[i]) << i;
}

TEST(PlayHud, HpSegmentsShowTheShareOfTwentyThree) {
  auto* hud = new GamePlay::GamingUIImpl();
  hud->CreatePlayBoards();
  const struct {
    int32_t hp, max;
    int shown;
  } cases[] = {{10000, 10000, 23}, {5000, 10000, 11}, {435, 10000, 1}, {434, 10000, 0},
               {0, 10000, 0},      {-50, 10000, 0},  {12000, 10000, 23}, {100, 0, 0}};
  for (const auto& c : cases) {
    hud->ShowHp(c.hp, c.max);
    EXPECT_EQ(hud->VisibleHpSegments(), c.shown) << c.hp << "/" << c.max;
  }
  hud->ReleasePlayBoards();
  hud->Release();
}

TEST(PlayEffects, TheBaseStartsWithoutASlotAndCopiesAllButTheThirdWord) {
  GamePlay::EffectBase spawner;
  EXPECT_EQ(spawner.poolSlot, -1);
  spawner.Update(16);
  spawner.Release();
  spawner.ClearPool();
  EXPECT_EQ(spawner.poolSlot, -1);
  spawner.firstWord = 7;
  spawner.poolSlot = 3;
  spawner.thirdWord = 99;
  spawner.position[0] = 12.5f;
  spawner.position[1] = -4;
  GamePlay::EffectBase instance;
  instance.thirdWord = 5;
  GamePlay::EffectBase::CopyParams(instance, spawner);
  EXPECT_EQ(instance.firstWord, 7);
  EXPECT_EQ(instance.poolSlot, 3);
  EXPECT_EQ(instance.thirdWord, 5);
  EXPECT_EQ(instance.position[0], 12.5f);
  EXPECT_EQ(instance.position[1], -4.0f);
}

}  // namespace

namespace {

TEST(Autoplay, TouchesEveryNoteAtTheCentreOfItsWindows) {
  lbtest::LoadChartText(
      "lanes 4\nlength 20000\ntempo 0 120\n"
      "1000 0 tap\n2000 1 hold 500\n3000 3 slide -2\n"
      "chain\n  4000 0 hold 250\n  4250 0 slide +1\n  4500 1 hold 500\nend\n");
  const auto script = GamePlay::BuildAutoplayScript(*GamePlay::SongChart::GetInstance(), 4, 1450);
  using T = GamePlay::ScriptedTouch;
  // (at, phase, x): lane centres 137, 372, 605, 834 at the judging line.
  const struct {
    int32_t at;
    int phase;
    short x;
  } want[] = {
      {2450, T::kDown, 137}, {2500, T::kUp, 137},                        // tap
      {3450, T::kDown, 372}, {3984, T::kUp, 372},                        // hold to its end
      {4350, T::kDown, 834}, {4450, T::kMove, 372}, {4500, T::kUp, 372},  // slide
      {5450, T::kDown, 137}, {5700, T::kMove, 372}, {6484, T::kUp, 372},  // chain
  };
  ASSERT_EQ(script.size(), std::size(want));
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(script[i].at, want[i].at) << i;
    EXPECT_EQ(script[i].phase, want[i].phase) << i;
    EXPECT_EQ(script[i].x, want[i].x) << i;
    EXPECT_EQ(script[i].y, 558) << i;
  }
  // One finger per note, one for a whole chain.
  EXPECT_EQ(script[0].touchId, script[1].touchId);
  EXPECT_NE(script[0].touchId, script[2].touchId);
  EXPECT_EQ(script[7].touchId, script[9].touchId);
}

}  // namespace

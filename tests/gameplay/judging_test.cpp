// Judging scenarios of the key-mode play stage: windows, fingers, holds,
// slides and chains, automatic misses and covers, through touch scripts
// fed to a real touch screen between frames. Speed 2: the judge centre C
// is 1450 ms; 120 bpm: a hold tick every 125 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "game_stage_fixture.h"
#include "app/sound/sound_manager.h"
#include "gameplay/autoplay.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_result.h"
#include "platform/clock.h"
#include "support/judge_harness.h"

namespace {

using GamePlay::JudgementRecord;
using H = lbtest::JudgeHarness;
using lbtest::LoadChartText;

constexpr int32_t C = 1450;
constexpr const char* kFourLanes = "lanes 4\nlength 30000\ntempo 0 120\n";
constexpr int kAutoHit = 10, kHoldSave17 = 17, kHoldSave13 = 13;

class Judging : public lbtest::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    harness_ = std::make_unique<H>(*stage_, screen_);
  }
  void TearDown() override {
    harness_.reset();
    GameStageTest::TearDown();
  }
  // A new run of the loaded chart with this script.
  void Play(std::vector<H::Touch> script, int32_t until) {
    harness_->judgements.clear();
    Start();
    harness_->Script(std::move(script));
    harness_->RunTo(until);
  }
  void PlayWith(int mode, std::initializer_list<std::pair<int32_t, int32_t>> skills, std::vector<H::Touch> script,
                int32_t until) {
    harness_->judgements.clear();
    StartWith(mode, skills);
    harness_->Script(std::move(script));
    harness_->RunTo(until);
  }
  const std::vector<JudgementRecord>& J() const { return harness_->judgements; }

  // A player on the window's road: each touch goes to the touch screen
  // after the frame it falls in, stamped with the game time of its moment
  // (a frame's clock reading: note time + C). Frames of 16 ms, and one of
  // `stallMs` from frame clock `stallAt` (none when 0), to clock `until`
  // or the play's end. The judgements, in order.
  struct Finger {
    int32_t at;
    int id;
    int phase;
    int lane;
  };
  std::vector<JudgementRecord> PlayedBy(std::vector<Finger> fingers, int32_t until, int32_t stallAt = 0,
                                        int32_t stallMs = 0) {
    uint32_t now = 600000;
    lb::SetTimeSourceForTesting([&] { return now; });
    harness_->judgements.clear();
    game_.currentStage = stage_.get();
    Start();
    std::stable_sort(fingers.begin(), fingers.end(), [](const Finger& a, const Finger& b) { return a.at < b.at; });
    const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(stage_->GetLaneCount());
    size_t next = 0;
    bool stalled = false;
    while (stage_->FrameClock() < until && game_.GetCurrentStageId() == GamePlay::GameStage::kStageId) {
      int32_t frame = 16;
      if (stallMs > 0 && !stalled && stage_->FrameClock() >= stallAt) {
        frame = stallMs;
        stalled = true;
      }
      now += static_cast<uint32_t>(frame);
      stage_->Update(frame);
      for (; next < fingers.size() && fingers[next].at <= stage_->FrameClock(); ++next) {
        const Finger& f = fingers[next];
        const uint32_t stamp = stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->FrameClock() - f.at);
        screen_.HandleTouch(static_cast<int>(l.centres[f.lane]), static_cast<int>(GamePlay::GameStage::kJudgeLineY),
                            f.phase, f.id, stamp);
      }
    }
    ended_ = game_.GetCurrentStageId() != GamePlay::GameStage::kStageId;
    game_.currentStage = nullptr;
    lb::SetTimeSourceForTesting(nullptr);
    return J();
  }
  // What a run of judgements says: each one's kind and final grade.
  static std::vector<std::pair<int, int>> KindsAndGrades(const std::vector<JudgementRecord>& js) {
    std::vector<std::pair<int, int>> out;
    for (const JudgementRecord& j : js) out.emplace_back(j.kind, j.finalGrade);
    return out;
  }

  std::unique_ptr<H> harness_;
  bool ended_ = false;  // the last PlayedBy ran to the play's end
};

TEST_F(Judging, TapWindowsByTheTouchTime) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  const struct {
    int32_t dt;
    int grade;
  } cases[] = {{0, 0}, {34, 0}, {-34, 1}, {35, 1}, {50, 1}, {-50, 2}, {75, 2}, {-75, 3},
               {105, 3}, {106, 4}, {200, 4}, {-199, 4}};
  for (const auto& c : cases) {
    Play({{t + c.dt, 1, H::kDown, 0}, {t + c.dt + 30, 1, H::kUp, 0}}, t + 400);
    ASSERT_EQ(J().size(), 1u) << c.dt;
    const JudgementRecord& j = J()[0];
    EXPECT_EQ(j.grade, c.grade) << c.dt;
    EXPECT_EQ(j.finalGrade, c.grade) << c.dt;
    EXPECT_EQ(j.kind, 0);
    EXPECT_EQ(j.hitOffset, std::abs(c.dt)) << c.dt;
    EXPECT_EQ(j.touchTime, t + c.dt);
    EXPECT_EQ(j.ordinal, 0);
  }
}

TEST_F(Judging, ATouchBeforeTheLesserWindowTakesNothingAndLeavesTheNote) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  for (int32_t early : {-201, -200}) {
    Play({{t + early, 1, H::kDown, 0}, {t, 2, H::kDown, 0}, {t + 30, 2, H::kUp, 0}}, t + 400);
    ASSERT_EQ(J().size(), 1u) << early;
    EXPECT_EQ(J()[0].grade, 0) << "the later finger takes it";
    EXPECT_EQ(J()[0].touchTime, t);
  }
}

// A note is missed once the clock has passed its lesser window and the
// touches of that time are heard: with the next frame. A finger heard only
// after the frame that carried the clock past the window (a long frame, a
// starved machine), stamped within it, still takes the note.
TEST_F(Judging, AnUntouchedNoteIsMissedOnceTheClockPassesItsLesserWindow) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  Play({}, t + 200);
  EXPECT_TRUE(J().empty());
  harness_->RunTo(t + 201);
  EXPECT_TRUE(J().empty()) << "the touches of the frame that passed it are not all heard yet";
  harness_->RunTo(t + 202);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
  EXPECT_EQ(J()[0].strictGrade, 5);
  EXPECT_EQ(J()[0].kind, 2);
  EXPECT_EQ(J()[0].hitOffset, -1);
  EXPECT_EQ(J()[0].ordinal, -1);
  harness_->RunTo(t + 3000);
  EXPECT_EQ(J().size(), 1u);

  uint32_t now = 700000;
  lb::SetTimeSourceForTesting([&] { return now; });
  harness_->judgements.clear();
  Start();
  while (stage_->FrameClock() < t - 100) {
    now += 16;
    stage_->Update(16);
  }
  // A frame of 400 ms carries the clock past the window; the finger, down
  // 10 ms after the note's moment, is heard after it.
  now += 400;
  stage_->Update(400);
  ASSERT_GT(stage_->FrameClock(), t + 200);
  const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(4);
  const auto at = [&](int32_t clock) { return stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->FrameClock() - clock); };
  screen_.HandleTouch(static_cast<int>(l.centres[0]), static_cast<int>(GamePlay::GameStage::kJudgeLineY), H::kDown, 1, at(t + 10));
  screen_.HandleTouch(static_cast<int>(l.centres[0]), static_cast<int>(GamePlay::GameStage::kJudgeLineY), H::kUp, 1, at(t + 40));
  now += 16;
  stage_->Update(16);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 0) << "taken at its own moment";
  EXPECT_EQ(J()[0].touchTime, t + 10);
  lb::SetTimeSourceForTesting(nullptr);
}

TEST_F(Judging, AFingerHeldOnALaneLeavesItsNextNoteToAnotherPress) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n3300 0 tap\n");
  const int32_t a = 3000 + C, b = 3300 + C;
  Play({{a, 1, H::kDown, 0}, {b + 100, 1, H::kUp, 0}}, b + 400);
  ASSERT_EQ(J().size(), 2u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[1].finalGrade, 5) << "the second note went by the held finger";

  Play({{a, 1, H::kDown, 0}, {a + 50, 1, H::kUp, 0}, {b, 1, H::kDown, 0}, {b + 50, 1, H::kUp, 0}}, b + 400);
  ASSERT_EQ(J().size(), 2u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[1].finalGrade, 0);
  EXPECT_EQ(J()[1].ordinal, 1);
}

TEST_F(Judging, SlidingIntoALaneJudgesItsNoteAtTheArrival) {
  LoadChartText(std::string(kFourLanes) + "3000 1 tap\n");
  const int32_t t = 3000 + C;
  Play({{t - 500, 1, H::kDown, 0}, {t + 10, 1, H::kMove, 1}, {t + 100, 1, H::kUp, 1}}, t + 400);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].grade, 0);
  EXPECT_EQ(J()[0].touchTime, t + 10);
  EXPECT_EQ(J()[0].hitOffset, 10);
}

TEST_F(Judging, ADownAndUpBetweenTwoFramesIsStillJudged) {
  LoadChartText(std::string(kFourLanes) + "3000 2 tap\n");
  const int32_t t = 3000 + C;
  Play({{t, 1, H::kDown, 2}, {t, 1, H::kUp, 2}}, t + 400);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[0].touchTime, t);
  EXPECT_TRUE(stage_->Touches().empty());
  // And a new press on the same slot in the same gap gets a record of its own.
  LoadChartText(std::string(kFourLanes) + "3000 2 tap\n3000 3 tap\n");
  Play({{t, 1, H::kDown, 2}, {t, 1, H::kUp, 2}, {t, 2, H::kDown, 3}, {t + 40, 2, H::kUp, 3}}, t + 400);
  ASSERT_EQ(J().size(), 2u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[1].finalGrade, 0);
}

// --- holds ---

TEST_F(Judging, AHoldTicksEveryQuarterBeatFromItsTime) {
  LoadChartText(std::string(kFourLanes) + "3000 0 hold 875\n");
  const int32_t t = 3000 + C;
  Play({{t, 1, H::kDown, 0}, {t + 875 + 34, 1, H::kUp, 0}}, t + 1500);
  ASSERT_EQ(J().size(), 8u);
  for (const JudgementRecord& j : J()) {
    EXPECT_EQ(j.finalGrade, 0);
    EXPECT_EQ(j.grade, 0);
    EXPECT_EQ(j.kind, 2);
    EXPECT_EQ(j.hitOffset, 0);
    EXPECT_EQ(j.ordinal, -1);
  }
  EXPECT_EQ(stage_->GetHoldTicks(&(*GamePlay::SongChart::GetInstance()->GetNotes())[0]), 8);
}

TEST_F(Judging, AHoldOfNoLengthTicksOnce) {
  lbtest::LoadRawChart({{GamePlay::kNoteHold, 3000, 0, 0}});
  const int32_t t = 3000 + C;
  Play({{t, 1, H::kDown, 0}, {t + 100, 1, H::kUp, 0}}, t + 1000);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[0].kind, 2);
}

// A finger keeps the hold it took until it lets go, however long after the
// hold's end: the field gives its note up only then. Slid into the next
// lane as a tap arrives there, it presses nothing, whether the note's end
// went by a moment ago or long enough for the note to leave the field
// (kept held to a second and a half past it).
TEST_F(Judging, AFingerKeepsItsHoldUntilItLetsGoHoweverLongAfterTheEnd) {
  for (const int32_t after : {300, 1600}) {
    SCOPED_TRACE(after);
    const int32_t tap = 3500 + after;
    LoadChartText(std::string(kFourLanes) + "3000 0 hold 500\n" + std::to_string(tap) + " 1 tap\n");
    Play({{3000 + C, 1, H::kDown, 0}, {tap + C, 1, H::kMove, 1}, {tap + C + 100, 1, H::kUp, 1}}, tap + C + 600);
    ASSERT_EQ(J().size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(std::make_pair(J()[i].kind, J()[i].finalGrade), std::make_pair(2, 0));
    EXPECT_EQ(J()[5].finalGrade, 5) << "the tap went by the finger that holds the hold";
  }
}

TEST_F(Judging, LettingGoBeforeTheLastTickLosesItUnlessASaveTakesIt) {
  LoadChartText(std::string(kFourLanes) + "3000 0 hold 875\n");
  const int32_t t = 3000 + C;
  const std::vector<H::Touch> script = {{t, 1, H::kDown, 0}, {t + 870, 1, H::kUp, 0}};
  PlayWith(GamePlay::kPlayFloor, {}, script, t + 2000);
  EXPECT_EQ(J().size(), 7u);
  EXPECT_EQ(harness_->CountFinal(5), 0) << "lost, not missed";
  for (int skill : {kHoldSave17, kHoldSave13}) {
    PlayWith(GamePlay::kPlayFloor, {{skill, 1}}, script, t + 2000);
    ASSERT_EQ(J().size(), 8u) << skill;
    EXPECT_EQ(J()[7].grade, 3);
    EXPECT_EQ(J()[7].strictGrade, 4);
    EXPECT_EQ(J()[7].kind, 2);
    EXPECT_EQ(harness_->CountFinal(5), 0);
  }
}

TEST_F(Judging, LettingGoEarlierIsOneMissOrAutomaticTicksWithSkillTen) {
  LoadChartText(std::string(kFourLanes) + "3000 0 hold 875\n");
  const int32_t t = 3000 + C;
  const std::vector<H::Touch> script = {{t, 1, H::kDown, 0}, {t + 300, 1, H::kUp, 0}};
  PlayWith(GamePlay::kPlayFloor, {}, script, t + 3000);
  ASSERT_EQ(J().size(), 4u);  // ticks at 0, 125, 250, then the miss
  EXPECT_EQ(J()[3].finalGrade, 5);
  EXPECT_EQ(J()[3].kind, 2);

  PlayWith(GamePlay::kPlayFloor, {{kAutoHit, 1}}, script, t + 3000);
  ASSERT_EQ(J().size(), 8u) << "three held ticks and five automatic ones";
  for (size_t i = 3; i < 8; ++i) {
    EXPECT_EQ(J()[i].grade, 3) << i;
    EXPECT_EQ(J()[i].strictGrade, 4) << i;
    EXPECT_EQ(J()[i].kind, 2) << i;
    EXPECT_EQ(J()[i].hitOffset, -1) << i;
  }
  EXPECT_EQ(harness_->CountFinal(5), 0);
}

// --- slides ---

TEST_F(Judging, ASlideIsGradedWhenTheFingerArrives) {
  LoadChartText(std::string(kFourLanes) + "3000 0 slide +1\n");
  const int32_t t = 3000 + C;
  Play({{t - 100, 1, H::kDown, 0}, {t + 20, 1, H::kMove, 1}, {t + 70, 1, H::kUp, 1}}, t + 400);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].grade, 0);
  EXPECT_EQ(J()[0].kind, 1);
  EXPECT_EQ(J()[0].touchTime, 0);
  EXPECT_EQ(J()[0].ordinal, -1);
  EXPECT_EQ(J()[0].hitOffset, 20);
}

TEST_F(Judging, ASlideNeverSlidIsAMissOfItsKind) {
  LoadChartText(std::string(kFourLanes) + "3000 0 slide +1\n");
  const int32_t t = 3000 + C;
  Play({{t - 50, 1, H::kDown, 0}, {t + 600, 1, H::kUp, 0}}, t + 800);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
  EXPECT_EQ(J()[0].kind, 1);
  // Let go before sliding: the same miss.
  Play({{t - 50, 1, H::kDown, 0}, {t, 1, H::kUp, 0}}, t + 800);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
  EXPECT_EQ(J()[0].kind, 1);
}

TEST_F(Judging, ASlideCompletedBeforeItsWindowIsRecordedAndCountsNowhere) {
  LoadChartText(std::string(kFourLanes) + "3000 0 slide +1\n");
  const int32_t t = 3000 + C;
  Play({{t - 190, 1, H::kDown, 0}}, t - 180);  // taken at the lesser window's edge
  // The player moves the offset during a pause: the clocks go back 150 ms.
  stage_->ApplyJudgeOffset(150);
  const GamePlay::PlayResult before = *result_;
  const int32_t hits = stats_->hitCount;
  screen_.HandleTouch(372, 558, H::kMove, 1);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].grade, -1);
  EXPECT_EQ(J()[0].finalGrade, -1);
  EXPECT_EQ(J()[0].kind, 1);
  EXPECT_EQ(result_->score, before.score);
  EXPECT_EQ(result_->combo, before.combo);
  EXPECT_EQ(result_->hp, before.hp);
  EXPECT_EQ(stats_->hitCount, hits);
  EXPECT_EQ(calc_->perfectCount + calc_->greatCount + calc_->missCount, 0);
  ASSERT_EQ(result_->judgements.size(), 1u);
  EXPECT_EQ(result_->judgements[0].grade, -1);
  EXPECT_EQ(result_->GetReportGrade(0), 10);
}

TEST_F(Judging, ASlideOutOfTheLanesEndsAsAMiss) {
  lbtest::LoadRawChart({{GamePlay::kNoteSlide, 3000, 3, 2}});
  const int32_t t = 3000 + C;
  Play({{t - 50, 1, H::kDown, 3}, {t, 1, H::kMove, 2}, {t + 20, 1, H::kMove, 0}, {t + 600, 1, H::kUp, 0}}, t + 800);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
  EXPECT_EQ(J()[0].kind, 1);
}

// --- chains (the bundled charts' two shapes) ---

constexpr const char* kHoldSlideHold = "chain\n  3000 0 hold 250\n  3250 0 slide +1\n  3500 1 hold 250\nend\n";
constexpr const char* kHoldSlideTail = "chain\n  3000 3 hold 500\n  3500 3 slide -1\nend\n";
constexpr const char* kSlideHold = "chain\n  3000 1 slide +1\n  3250 2 hold 125\nend\n";

TEST_F(Judging, AFingerFollowingAChainPlaysItWhole) {
  LoadChartText(std::string(kFourLanes) + kHoldSlideHold);
  const int32_t t = 3000 + C;
  Play({{t, 1, H::kDown, 0}, {t + 250, 1, H::kMove, 1}, {t + 500 + 250 + 34, 1, H::kUp, 1}}, t + 1500);
  ASSERT_EQ(J().size(), 6u) << "three ticks of each hold; the slide between them judges nothing";
  EXPECT_EQ(harness_->CountFinal(0), 6);
  EXPECT_EQ(harness_->OfKind(2).size(), 6u);

  LoadChartText(std::string(kFourLanes) + kHoldSlideTail);
  Play({{t, 1, H::kDown, 3}, {t + 500, 1, H::kMove, 2}, {t + 550, 1, H::kUp, 2}}, t + 1500);
  ASSERT_EQ(J().size(), 6u) << "five ticks and the tail slide";
  EXPECT_EQ(harness_->CountFinal(0), 6);
  EXPECT_EQ(J()[5].kind, 1);
  EXPECT_EQ(J()[5].ordinal, -1);

  // A chain that begins with a slide: the head is slid, then the hold.
  LoadChartText(std::string(kFourLanes) + kSlideHold);
  Play({{t - 100, 1, H::kDown, 1}, {t, 1, H::kMove, 2}, {t + 250 + 125 + 34, 1, H::kUp, 2}}, t + 1500);
  ASSERT_EQ(J().size(), 2u) << "the hold's two ticks; the slide judges nothing";
  EXPECT_EQ(harness_->CountFinal(0), 2);
  // Not slid in its window: the chain goes, its tail missed.
  Play({{t - 100, 1, H::kDown, 1}, {t + 900, 1, H::kUp, 1}}, t + 1500);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
}

TEST_F(Judging, LeavingTheChainsLanesIsAChainMissOrSkillTenPlaysOn) {
  LoadChartText(std::string(kFourLanes) + kHoldSlideHold);
  const int32_t t = 3000 + C;
  const std::vector<H::Touch> script = {
      {t, 1, H::kDown, 0}, {t + 60, 1, H::kMove, 0, 137, 300}, {t + 900, 1, H::kUp, 0, 137, 300}};
  PlayWith(GamePlay::kPlayFloor, {}, script, t + 3000);
  ASSERT_EQ(J().size(), 2u);
  EXPECT_EQ(J()[0].finalGrade, 0);
  EXPECT_EQ(J()[1].finalGrade, 5);
  EXPECT_EQ(J()[1].kind, 0x20);

  PlayWith(GamePlay::kPlayFloor, {{kAutoHit, 1}}, script, t + 3000);
  ASSERT_EQ(J().size(), 6u) << "one tick by hand, the rest by itself";
  EXPECT_EQ(harness_->CountFinal(5), 0);
  for (size_t i = 1; i < J().size(); ++i) EXPECT_EQ(J()[i].grade, 3) << i;
}

TEST_F(Judging, ReachingAChainSlideTooEarlyIsAChainMissOrSkillTenPlaysOn) {
  LoadChartText(std::string(kFourLanes) + kHoldSlideHold);
  const int32_t t = 3000 + C;
  // The slide of 3250 reached at 3040: before its lesser window.
  const std::vector<H::Touch> script = {{t, 1, H::kDown, 0}, {t + 40, 1, H::kMove, 1}, {t + 900, 1, H::kUp, 1}};
  PlayWith(GamePlay::kPlayFloor, {}, script, t + 3000);
  ASSERT_EQ(J().size(), 2u);
  EXPECT_EQ(J()[1].finalGrade, 5);
  EXPECT_EQ(J()[1].kind, 0x20);
  PlayWith(GamePlay::kPlayFloor, {{kAutoHit, 1}}, script, t + 3000);
  // A tick by hand, one judgement covering the first hold's rest, the
  // second hold's three ticks by themselves.
  ASSERT_EQ(J().size(), 5u);
  EXPECT_EQ(harness_->CountFinal(5), 0);
  EXPECT_EQ(harness_->CountFinal(3), 4);
}

TEST_F(Judging, LettingGoMidChain) {
  LoadChartText(std::string(kFourLanes) + kHoldSlideHold);
  const int32_t t = 3000 + C;
  // During the first hold, its next element a slide: without skill 10
  // nothing more happens there, and the chain's tail is missed by itself.
  const std::vector<H::Touch> first = {{t, 1, H::kDown, 0}, {t + 130, 1, H::kUp, 0}};
  PlayWith(GamePlay::kPlayFloor, {}, first, t + 3000);
  ASSERT_EQ(J().size(), 3u);
  EXPECT_EQ(J()[2].finalGrade, 5);
  EXPECT_EQ(J()[2].kind, 2);
  // With skill 10 the chain plays on by itself.
  PlayWith(GamePlay::kPlayFloor, {{kAutoHit, 1}}, first, t + 3000);
  ASSERT_EQ(J().size(), 6u);
  EXPECT_EQ(harness_->CountFinal(5), 0);
  // During the tail hold, with ticks still to come: a miss on it.
  const std::vector<H::Touch> tail = {{t, 1, H::kDown, 0}, {t + 250, 1, H::kMove, 1}, {t + 510, 1, H::kUp, 1}};
  PlayWith(GamePlay::kPlayFloor, {}, tail, t + 3000);
  ASSERT_EQ(J().size(), 5u);  // three ticks, one of the tail, its miss
  EXPECT_EQ(J()[4].finalGrade, 5);
  EXPECT_EQ(harness_->CountFinal(5), 1);
}

TEST_F(Judging, AChainHeadOrTailMissedByItselfEndsTheWholeChain) {
  LoadChartText(std::string(kFourLanes) + kHoldSlideHold);
  const int32_t t = 3000 + C;
  Play({}, t + 3000);
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].finalGrade, 5);
  for (const auto& live : stage_->LiveNotes()) EXPECT_EQ(live->state, GamePlay::LiveNote::kFinished);
}

// --- what reaches the statistics, what is ignored ---

TEST_F(Judging, OnlyKnownOffsetsReachTheHistogram) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n3000 1 hold 250\n4000 2 tap\n");
  const int32_t t = 3000 + C;
  Play({{t + 34, 1, H::kDown, 0}, {t + 60, 1, H::kUp, 0}, {t, 2, H::kDown, 1}, {t + 290, 2, H::kUp, 1}}, t + 2000);
  ASSERT_EQ(J().size(), 5u);  // the tap, three ticks, the missed tap
  EXPECT_EQ(stats_->offsetHistogram[3], 1) << "the tap 34 ms late";
  EXPECT_EQ(stats_->offsetHistogram[0], 3) << "the ticks";
  int total = 0;
  for (uint16_t n : stats_->offsetHistogram) total += n;
  EXPECT_EQ(total, 4) << "not the miss";
}

TEST_F(Judging, StrayTouchesMakeNoRecords) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  Start();
  harness_->RunTo(t - 100);
  screen_.HandleTouch(137, 300, H::kDown, 40);  // above the hit rectangles
  screen_.HandleTouch(500, 300, H::kMove, 77);  // a slot that never began
  screen_.HandleTouch(500, 300, H::kUp, 78);
  EXPECT_TRUE(stage_->Touches().empty());
  screen_.HandleTouch(137, 300, H::kUp, 40);
  for (int f = 1; f <= 7; ++f) screen_.HandleTouch(372, 558, H::kDown, 100 + f);
  EXPECT_EQ(stage_->Touches().size(), 6u) << "the touch screen refuses a seventh";
  harness_->RunTo(t + 300);
  EXPECT_EQ(harness_->CountFinal(5), 1);
}

TEST_F(Judging, ChainFlagsWithoutAHeadOrATailEndWhereTheirLinksEnd) {
  // A middle with no head before it and a tail with no middle: linked by
  // file order as the loader links them.
  lbtest::LoadRawChart({{GamePlay::kNoteChain, 3000, 0, 0},
                        {GamePlay::kNoteChain | GamePlay::kNoteHold, 3200, 0, 250},
                        {GamePlay::kNoteChain | GamePlay::kNoteChainTail | GamePlay::kNoteSlide, 4000, 2, 1}});
  const int32_t t = 3000 + C;
  Play({{t, 1, H::kDown, 0}, {t + 300, 1, H::kMove, 1}, {t + 1500, 1, H::kUp, 1}}, t + 4000);
  for (const JudgementRecord& j : J()) EXPECT_GE(j.finalGrade, -1);
  EXPECT_LE(J().size(), 2u);
}

// A touch is judged at the judge clock of its own moment: the clock of the
// frame before it, moved on by the time from that frame to the touch's
// stamp, whatever frame handles it.
TEST_F(Judging, ATouchIsJudgedAtTheClockOfItsOwnMoment) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  uint32_t now = 100000;
  lb::SetTimeSourceForTesting([&] { return now; });
  const struct {
    int32_t frameBefore;  // the judge clock of the frame before the touch, from the note
    int32_t frame;        // the length of the frame after it
    int32_t before;       // the touch's stamp, this long before that frame
    bool stamped;
    int32_t judgedAt;  // from the note
    int grade;
  } cases[] = {
      {-50, 30, 10, true, -30, 0},      // 10 ms before a frame of 30 ms
      {-50, 30, 10, false, -50, 2},     // no stamp: the clock of the frame before
      {-120, 100, 10, true, -30, 0},    // a slow frame
      {-120, 100, 100, true, -120, 4},  // stamped at the frame before
      {-60, 30, 0, true, -30, 0},       // stamped as the next frame runs
      {20, 30, 50, true, 0, 0},         // it waited in the queue past a frame
      {-50, 30, 5000, true, -50, 2},    // a stamp from far away is not believed
  };
  for (const auto& c : cases) {
    harness_->judgements.clear();
    Start();
    while (stage_->FrameClock() < t + c.frameBefore) {
      const int32_t d = std::min<int32_t>(16, t + c.frameBefore - stage_->FrameClock());
      now += static_cast<uint32_t>(d);
      stage_->Update(d);
    }
    const int x = static_cast<int>(GamePlay::LaneLayoutFor(4).centres[0]);
    // The touch arrives while the frame after it waits: never stamped
    // ahead of the game's clock.
    now += static_cast<uint32_t>(c.frame);
    const uint32_t stamp = now - static_cast<uint32_t>(c.before);
    if (c.stamped)
      screen_.HandleTouch(x, 558, H::kDown, 1, stamp);
    else
      screen_.HandleTouch(x, 558, H::kDown, 1);
    stage_->Update(c.frame);
    screen_.HandleTouch(x, 558, H::kUp, 1);
    now += 16;
    stage_->Update(16);
    ASSERT_EQ(J().size(), 1u) << c.frameBefore << " " << c.frame << " " << c.before;
    EXPECT_EQ(J()[0].touchTime, t + c.judgedAt) << c.frameBefore << " " << c.frame << " " << c.before;
    EXPECT_EQ(J()[0].grade, c.grade) << c.frameBefore << " " << c.frame << " " << c.before;
  }
  lb::SetTimeSourceForTesting(nullptr);
}

// The autoplay's touches carry the moment they were due: fed a frame late,
// they are judged on time.
TEST_F(Judging, AutoplayTouchesFedLateAreJudgedWhenDue) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  const int32_t t = 3000 + C;
  uint32_t now = 100000;
  lb::SetTimeSourceForTesting([&] { return now; });
  Start();
  GamePlay::TouchFeeder feeder;
  feeder.SetScript(GamePlay::BuildAutoplayScript(*GamePlay::SongChart::GetInstance(), 4, static_cast<float>(C)));
  // Frames of 90 ms: the press is fed up to 90 ms after it was due.
  while (stage_->FrameClock() < t + 400) {
    now += 90;
    stage_->Update(90);
    feeder.Feed(stage_->FrameClock(), stage_->ClockMovedAt(), screen_);
  }
  ASSERT_EQ(J().size(), 1u);
  EXPECT_EQ(J()[0].touchTime, t);
  EXPECT_EQ(J()[0].grade, 0);
  lb::SetTimeSourceForTesting(nullptr);
}

// The autoplay between frames of any length (16 ms to 3 s): what is due by
// the moment the next frame starts goes before it, stamped when it was
// due, so taps,
// holds, slides and chains all play best, and a hold's last ticks count up
// to its lift even when the lift and the ticks fall in one long frame. A
// slide pressed early on the lane of a tap just pressed leaves the tap to
// its own finger, and a chain pressed, held and slid within one frame
// earns its hold's ticks.
TEST_F(Judging, AutoplayPlaysBestOnFramesOfAnyLength) {
  LoadChartText(std::string(kFourLanes) +
                "3000 0 tap\n3100 1 hold 875\n3200 2 slide +1\n3600 3 tap\n"
                "chain\n  4200 0 hold 250\n  4450 0 slide +1\n  4700 1 hold 250\nend\n"
                "5200 2 tap\nchain\n  5400 3 hold 500\n  5900 3 slide -1\nend\n"
                "6000 2 tap\n6125 2 slide +1\nchain\n  6500 1 hold 125\n  6625 1 slide +1\nend\n");
  uint32_t now = 300000;
  lb::SetTimeSourceForTesting([&] { return now; });
  std::vector<int> best;
  const int points = GamePlay::CountJudgePoints(*GamePlay::SongChart::GetInstance());
  for (const int32_t frame : {16, 50, 120, 250, 300, 1000, 3000}) {
    SCOPED_TRACE(frame);
    harness_->judgements.clear();
    Start();
    GamePlay::TouchFeeder feeder;
    feeder.SetScript(GamePlay::BuildAutoplayScript(*GamePlay::SongChart::GetInstance(), 4, static_cast<float>(C)));
    while (stage_->FrameClock() < 6625 + C + 1000) {
      now += static_cast<uint32_t>(frame);
      feeder.Feed(stage_->FrameClock(), stage_->ClockMovedAt(), screen_, stage_->ClockRunning());
      stage_->Update(frame);
    }
    EXPECT_TRUE(feeder.Done());
    int judged = 0;
    for (const JudgementRecord& j : J()) judged += j.finalGrade >= 0 && j.finalGrade <= 5;
    EXPECT_EQ(judged, points) << "taps, slides, hold heads and ticks, chains: each judged once";
    std::vector<int> grades;
    for (const JudgementRecord& j : J()) grades.push_back(j.finalGrade);
    ASSERT_FALSE(grades.empty());
    for (const JudgementRecord& j : J())
      EXPECT_LE(j.finalGrade, 3) << "no lesser hit, no miss: kind " << j.kind << " ordinal " << j.ordinal << " at "
                                 << j.touchTime << " grade " << j.grade;
    if (best.empty()) best = grades;
    EXPECT_EQ(grades.size(), best.size()) << "every judgement of the 16 ms run, no more, no fewer";
  }
  lb::SetTimeSourceForTesting(nullptr);
}

// A play frozen mid-song (a stalled machine: one frame of 1.6 s, 3 s or
// 10 s) with the autoplay at the fingers: every note is judged once, at its
// own moment, so the judgements add up to the chart's judge points, none is
// missed and the play ends with its full combo. The freeze falls as a chain
// is played (its slide comes in the stall's first second, its last hold
// ends long before the thaw) and a hold is due at the thaw, on the lane of
// taps the stall left a second and more behind: the touches of the stall
// are judged where they happened, never taking that hold, and the chain is
// played out before it leaves the field.
TEST_F(Judging, AFrozenPlayJudgesEveryNoteOnceAtItsMoment) {
  std::string chart = std::string(kFourLanes) + "chain\n  5250 3 hold 250\n  5500 3 slide -2\n  5750 1 hold 375\nend\n";
  for (int i = 0; i < 8; ++i) chart += std::to_string(3000 + 250 * i) + " " + std::to_string(i % 3) + " tap\n";
  for (const char* tap : {"6250 0", "6500 2", "6750 0", "7000 2", "7250 0", "7500 2"}) chart += std::string(tap) + " tap\n";
  chart += "7000 1 hold 250\n8125 0 hold 500\n";
  for (int i = 0; i < 12; ++i) chart += std::to_string(8750 + 250 * i) + " " + std::to_string(1 + i % 3) + " tap\n";
  LoadChartText(chart);
  const int points = GamePlay::CountJudgePoints(*GamePlay::SongChart::GetInstance());
  ASSERT_EQ(points, 3 + 4 + 8 + 6 + 3 + 5 + 12);
  static std::vector<int> sounds;
  SoundManager::SetPlayObserver([](int id) { sounds.push_back(id); });
  uint32_t now = 400000;
  lb::SetTimeSourceForTesting([&] { return now; });
  for (const int32_t frozen : {1600, 3000, 10000}) {
    SCOPED_TRACE(frozen);
    harness_->judgements.clear();
    sounds.clear();
    Start();
    GamePlay::TouchFeeder feeder;
    feeder.SetScript(GamePlay::BuildAutoplayScript(*GamePlay::SongChart::GetInstance(), 4, static_cast<float>(C)));
    // As the game's autoplay: asked by the stage for each span it judges.
    feeder.FeedInto(&screen_);
    stage_->SetTouchSource(&feeder);
    bool froze = false;
    // To well past the last note by the game's clock.
    while (stage_->FrameClock() < 11500 + C + 1500) {
      const int32_t frame = !froze && stage_->FrameClock() >= 5000 + C ? frozen : 16;
      froze = froze || frame == frozen;
      now += static_cast<uint32_t>(frame);
      stage_->Update(frame);
    }
    EXPECT_TRUE(feeder.Done());
    int judged = 0, best = 0;
    int32_t last = 0;
    bool inOrder = true;
    for (const JudgementRecord& j : J()) {
      judged += j.finalGrade >= 0 && j.finalGrade <= 5;
      best += j.finalGrade == 0;
      if (j.touchTime > 0) {
        inOrder = inOrder && j.touchTime >= last;
        last = j.touchTime;
      }
    }
    EXPECT_EQ(judged, points) << "every note judged, none twice";
    EXPECT_EQ(best, points) << "each at its own moment";
    EXPECT_TRUE(inOrder) << "the taps judged in the order they came";
    int32_t hits = 0, lesser = 0, missed = 0;
    GamePlay::PlayResult::GetInstance()->CountJudgements(hits, lesser, missed);
    EXPECT_EQ(missed, 0);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 21), sounds.end()) << "the full combo";
    stage_->Leave();
  }
  SoundManager::SetPlayObserver(nullptr);
  lb::SetTimeSourceForTesting(nullptr);
}

// The game's clock stepping back mid-song (a clock set back; an input
// stamped before the jump then lies in the future and is judged at the
// frame's clock): the play goes on, never hangs, and every note is judged
// once.
TEST_F(Judging, TheGameClockSteppingBackLosesNoNote) {
  std::string chart = std::string(kFourLanes);
  for (int i = 0; i < 24; ++i) chart += std::to_string(3000 + 250 * i) + " " + std::to_string(i % 4) + " tap\n";
  chart += "5100 0 hold 500\n";
  LoadChartText(chart);
  const int points = GamePlay::CountJudgePoints(*GamePlay::SongChart::GetInstance());
  uint32_t now = 900000;
  lb::SetTimeSourceForTesting([&] { return now; });
  Start();
  GamePlay::TouchFeeder feeder;
  feeder.SetScript(GamePlay::BuildAutoplayScript(*GamePlay::SongChart::GetInstance(), 4, static_cast<float>(C)));
  bool wentBack = false;
  for (int frames = 0; stage_->FrameClock() < 9500 + C && frames < 5000; ++frames) {
    now += 16;
    if (!wentBack && stage_->FrameClock() >= 5000 + C) {
      now -= 5000;
      wentBack = true;
    }
    feeder.Feed(stage_->FrameClock(), stage_->ClockMovedAt(), screen_, stage_->ClockRunning());
    stage_->Update(16);
  }
  EXPECT_GE(stage_->FrameClock(), 9500 + C) << "the play went on";
  int judged = 0;
  for (const JudgementRecord& j : J()) judged += j.finalGrade >= 0 && j.finalGrade <= 5;
  EXPECT_EQ(judged, points) << "every note judged once";
  lb::SetTimeSourceForTesting(nullptr);
}

// A hold let go just before its last tick loses that tick without a miss:
// the play has no miss, yet a judge point went unjudged, so it earns no
// full combo; the same hold held to its end does.
TEST_F(Judging, AFullComboNeedsEveryJudgePointJudged) {
  LoadChartText("lanes 4\nlength 5000\ntempo 0 120\n3000 0 hold 500\n");
  const int32_t t = 3000 + C;
  static std::vector<int> sounds;
  SoundManager::SetPlayObserver([](int id) { sounds.push_back(id); });
  for (const int32_t up : {t + 490, t + 530}) {
    SCOPED_TRACE(up - t);
    sounds.clear();
    Play({{t, 1, H::kDown, 0}, {up, 1, H::kUp, 0}}, 5000 + C + 200);
    int misses = 0;
    for (const JudgementRecord& j : J()) misses += j.finalGrade == 5;
    EXPECT_EQ(misses, 0);
    const bool whole = J().size() == 5u;
    EXPECT_EQ(J().size(), up < t + 500 ? 4u : 5u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 21), whole ? 1 : 0) << "the full combo";
  }
  SoundManager::SetPlayObserver(nullptr);
}

// A player's key held through a stall over a hold: the ticks the stall
// passed count as held, and the note is judged once. Frames of 16 ms up to
// the hold, then one of `frozen`, then 16 ms again; the key rises after the
// hold's end.
TEST_F(Judging, AKeyHeldThroughAStallHoldsItsNote) {
  LoadChartText(std::string(kFourLanes) + "3000 1 hold 1500\n5000 1 tap\n");
  const int32_t t = 3000 + C;
  const int ticks = 1500 / 125 + 1;
  for (const int32_t frozen : {300, 1600, 3000}) {
    SCOPED_TRACE(frozen);
    harness_->judgements.clear();
    Start();
    harness_->Script({{t, 1, H::kDown, 1}, {t + 1530, 1, H::kUp, 1}, {t + 2000, 2, H::kDown, 1}, {t + 2030, 2, H::kUp, 1}});
    harness_->RunTo(t + 100);
    harness_->RunTo(t + 100 + frozen, frozen);
    harness_->RunTo(t + 3500);
    ASSERT_EQ(J().size(), static_cast<size_t>(ticks + 1));
    for (const JudgementRecord& j : J()) EXPECT_EQ(j.finalGrade, 0) << "kind " << j.kind;
    EXPECT_EQ(harness_->OfKind(2).size(), static_cast<size_t>(ticks));
  }
}

}  // namespace

// --- a player's touches through long frames ---

// A player's keys on a machine that stalls: the touches made during a long
// frame are heard only after it, stamped within it, and each is judged at
// its own moment, so the play judges exactly as it does without the stall.
// Each case: its chart, the fingers, the long frame, and what the play
// without the stall (and with it) judges.
TEST_F(Judging, APlayersTouchesInsideALongFrameJudgeAsWithoutIt) {
  const struct {
    const char* name;
    std::string chart;  // notes of a chart 10 s long, or as the text says
    std::vector<Finger> fingers;
    int32_t stallAt, stallMs;
    std::vector<std::pair<int, int>> judged;  // kind, final grade
  } cases[] = {
      {"a slide pressed before the frame and moved inside it",
       "3000 0 slide +1\n",
       {{3000 + C - 100, 1, H::kDown, 0}, {3000 + C, 1, H::kMove, 1}, {3000 + C + 50, 1, H::kUp, 1}},
       3000 + C - 80, 1600,
       {{1, 0}}},
      {"a chain held into the frame, its slide moved and its last hold held inside it",
       "chain\n  6000 0 hold 250\n  6250 0 slide +1\n  6500 1 hold 250\nend\n",
       {{6000 + C, 1, H::kDown, 0}, {6250 + C, 1, H::kMove, 1}, {6784 + C, 1, H::kUp, 1}},
       6100 + C, 1600,
       {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}}},
      {"a hold let go inside the frame: the ticks up to the lift, then one miss",
       "3000 1 hold 1000\n",
       {{3000 + C, 1, H::kDown, 1}, {3000 + C + 400, 1, H::kUp, 1}},
       3000 + C + 100, 1600,
       {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 5}}},
      {"a hold held through the frame, past the spawn clock passing its end, let go inside it",
       "3000 1 hold 500\n",
       {{3000 + C, 1, H::kDown, 1}, {3000 + C + 2500, 1, H::kUp, 1}},
       3000 + C + 100, 3000,
       {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}}},
      {"a chain whose slide the finger never takes: one miss, once",
       "chain\n  3000 0 slide +1\n  3250 1 slide +1\nend\n",
       {{3000 + C, 1, H::kDown, 0}, {3000 + C + 1000, 1, H::kUp, 0}},
       3000 + C + 50, 1600,
       {{0x20, 5}}},
      {"the song's end inside the frame: its last notes, unplayed, are missed before the play ends",
       "length 5000\n3000 0 tap\n4000 1 tap\n4200 2 tap\n",
       {{3000 + C, 1, H::kDown, 0}, {3000 + C + 30, 1, H::kUp, 0}},
       3500 + C, 5000,
       {{0, 0}, {2, 5}, {2, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ownLength = c.chart.rfind("length", 0) == 0;
    LoadChartText(std::string("lanes 4\n") + (ownLength ? "" : "length 10000\n") + "tempo 0 120\n" + c.chart);
    const int32_t until = 30000;
    const std::vector<JudgementRecord> smooth = PlayedBy(c.fingers, until);
    EXPECT_EQ(KindsAndGrades(smooth), c.judged) << "without the long frame";
    EXPECT_TRUE(ended_) << "the play ran to its end";
    const std::vector<JudgementRecord> stalled = PlayedBy(c.fingers, until, c.stallAt, c.stallMs);
    EXPECT_EQ(KindsAndGrades(stalled), c.judged) << "with a long frame of " << c.stallMs << " ms";
    EXPECT_TRUE(ended_) << "the play ran to its end";
    for (size_t i = 0; i < std::min(smooth.size(), stalled.size()); ++i)
      EXPECT_EQ(stalled[i].touchTime, smooth[i].touchTime) << "judgement " << i << " at its own moment";
  }
}

// Touches that are no touches of the play: stamped before it began, after
// its end, a press sent twice with one stamp, a lift of a finger never
// down. Each is left alone with a log line; every note is judged once.
TEST_F(Judging, TouchesThatAreNotThePlaysAreLeftAloneAndSaidSo) {
  LoadChartText("lanes 4\nlength 5000\ntempo 0 120\n3000 0 tap\n4000 1 tap\n");
  const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(4);
  const int x0 = static_cast<int>(l.centres[0]), x1 = static_cast<int>(l.centres[1]);
  uint32_t now = 800000;
  lb::SetTimeSourceForTesting([&] { return now; });
  harness_->judgements.clear();
  game_.currentStage = stage_.get();
  Start();
  now += 16;
  stage_->Update(16);
  const auto stamp = [&](int32_t clock) {
    return stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->FrameClock() - clock);
  };
  testing::internal::CaptureStdout();
  // Before the play began: stamped before the clock's start.
  const int32_t start = stage_->FrameClock() - 16;
  screen_.HandleTouch(x0, 558, H::kDown, 1, stamp(start - 50));
  EXPECT_TRUE(stage_->Touches().empty()) << "no finger of the play";
  screen_.HandleTouch(x0, 558, H::kUp, 1, stamp(start - 40));
  // A lift of a finger never down.
  screen_.HandleTouch(x0, 558, H::kUp, 7, stamp(start));
  while (stage_->FrameClock() < 3000 + C) {
    now += 16;
    stage_->Update(16);
  }
  // The same press twice, one stamp: one finger, one judgement.
  screen_.HandleTouch(x0, 558, H::kDown, 2, stamp(3000 + C));
  screen_.HandleTouch(x0, 558, H::kDown, 2, stamp(3000 + C));
  EXPECT_EQ(stage_->Touches().size(), 1u);
  screen_.HandleTouch(x0, 558, H::kUp, 2, stamp(3000 + C + 30));
  // A frame carries the clock past the end; a press stamped after the end,
  // heard before the play ends, is not the play's.
  const int32_t end = 5000 + C;
  now += static_cast<uint32_t>(end + 400 - stage_->FrameClock());
  stage_->Update(end + 400 - stage_->FrameClock());
  ASSERT_EQ(game_.GetCurrentStageId(), GamePlay::GameStage::kStageId) << "judging stands before the end";
  screen_.HandleTouch(x1, 558, H::kDown, 3, stamp(end + 100));
  screen_.HandleTouch(x1, 558, H::kUp, 3, stamp(end + 150));
  now += 16;
  stage_->Update(16);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(game_.GetCurrentStageId(), GamePlay::GameStage::kStageId) << "the play ended";
  game_.currentStage = nullptr;
  lb::SetTimeSourceForTesting(nullptr);
  EXPECT_NE(out.find("before the play began, is no touch of the play"), std::string::npos) << out;
  EXPECT_NE(out.find("after the play's end, is no touch of the play"), std::string::npos) << out;
  EXPECT_NE(out.find("pressed twice at one moment"), std::string::npos) << out;
  EXPECT_NE(out.find("touch 7 lifted without being down"), std::string::npos) << out;
  EXPECT_EQ(KindsAndGrades(J()), (std::vector<std::pair<int, int>>{{0, 0}, {2, 5}}))
      << "the tap once, the unplayed note missed before the end";
}

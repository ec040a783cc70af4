/*
 * Checks the play statistics singleton against a hand-driven clock, then checks how its figures
 * reach the result message. The fixture replaces the time source with its own counter, so a test
 * moves time by changing that counter between a Start and an End call. The first two tests cover
 * the timers and the hit offset histogram. The last one loads distinct values into the statistics
 * and runs five fillers over fresh message bodies, so a figure landing in the wrong field shows up
 * as a wrong number.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "net/protocol/play_result_stats.h"
#include "platform/clock.h"

using namespace GamePlay;

namespace {

class PlayStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads now_ through this, so TearDown has to remove it before the fixture object
    // is destroyed.
    lb::SetTimeSourceForTesting([this] { return now_; });
    stats_->Reset();
  }
  void TearDown() override {
    lb::SetTimeSourceForTesting(nullptr);
    stats_->Reset();
  }
  uint32_t now_ = 1000;
  PlayStatistics* stats_ = PlayStatistics::GetInstance();
};

TEST_F(PlayStatisticsTest, TimersAddUp) {
  for (int i = 0; i < 2; ++i) {
    stats_->StartPause();
    now_ += 500;
    stats_->EndPause();
  }
  EXPECT_EQ(stats_->pauseTotal, 1000);
  EXPECT_EQ(stats_->clockAnomalyTotal, 0);
  // A clock that did not move, or went back, counts apart.
  stats_->StartPause();
  // No time has passed, so this pair adds 0 to either total; the next pair ends 20 before it
  // started and adds -20 to the anomaly total alone.
  stats_->EndPause();
  stats_->StartPause();
  now_ -= 20;
  stats_->EndPause();
  EXPECT_EQ(stats_->pauseTotal, 1000);
  EXPECT_EQ(stats_->clockAnomalyTotal, -20);

  stats_->StartItemTimer();
  now_ += 700;
  stats_->EndItemTimer();
  EXPECT_EQ(stats_->itemEffectTotal, 700);

  stats_->StartShieldTimer();
  now_ += 300;
  stats_->EndShieldTimer();
  stats_->StartShieldTimer();
  now_ += 100;
  stats_->EndShieldTimer();
  // The maximum keeps the longer single run, 300 against 100, while the total sums both to 400.
  EXPECT_EQ(stats_->shieldMax, 300);
  EXPECT_EQ(stats_->shieldTotal, 400);

  // A reset keeps the running shield measurement's stamp.
  stats_->StartShieldTimer();
  stats_->Reset();
  EXPECT_EQ(stats_->shieldStart, now_);
  // -1 marks a minimum that has no sample yet, which keeps it apart from a real 0.
  EXPECT_EQ(stats_->damageMin, -1);
  EXPECT_EQ(stats_->regenMin, -1);
  EXPECT_EQ(stats_->pauseTotal, 0);
}

TEST_F(PlayStatisticsTest, OffsetBuckets) {
  struct Case { int ms; int bucket; };
  // The sign is dropped and each bucket's upper edge is inclusive: 10 stays in bucket 0, 11 opens
  // bucket 1, and 100 is the last value counted. A bucket of -1 matches no index, so all ten
  // counters must stay 0.
  const Case cases[] = {{0, 0}, {10, 0}, {-10, 0}, {11, 1}, {20, 1}, {-55, 5}, {91, 9}, {100, 9}, {-100, 9}, {101, -1}, {-4000, -1}};
  for (const Case& c : cases) {
    stats_->Reset();
    stats_->AddHitOffset(c.ms);
    for (int b = 0; b < 10; ++b) EXPECT_EQ(stats_->offsetHistogram[b], b == c.bucket ? 1 : 0) << c.ms << " bucket " << b;
  }
}

TEST_F(PlayStatisticsTest, FillersWriteEveryFigureInOrder) {
  now_ = 5000;
  stats_->pauseTotal = 1;
  stats_->clockAnomalyTotal = 2;
  stats_->missCount = 3;
  // The two hits give count 2, total 1750, maximum 950 and minimum 800 in the checks below.
  stats_->AddDamage(950);
  stats_->AddDamage(800);
  stats_->itemEffectTotal = 9;
  stats_->hitCount = 10;
  stats_->AddRegen(19);
  stats_->startHp = 10000;
  stats_->saveCount = 15;
  for (int i = 0; i < 10; ++i) stats_->offsetHistogram[i] = static_cast<uint16_t>(100 + i);
  stats_->upgradeCount = 17;
  stats_->deathCount = 18;
  stats_->shieldMax = 19;
  stats_->shieldTotal = 20;
  // The two hp sources differ so that endHp reveals which one a filler read: 7000 for game, floor
  // and race, 300 for the other two.
  PlayResult::GetInstance()->hp = 7000;
  PaPaPlayState::GetInstance()->hp = 300;

  enum Filler { kGame, kFloor, kRace, kPaPa, kSurvive };
  struct Case { Filler filler; uint32_t endHp; uint32_t saveCount; };
  // 214 has no place for the save count and 320 keeps what the builder
  // put there: both leave the marker.
  const Case cases[] = {{kGame, 7000, 4242}, {kFloor, 7000, 15}, {kRace, 7000, 4242}, {kPaPa, 300, 15}, {kSurvive, 300, 15}};
  for (const Case& c : cases) {
    PlayResultStats body;
    // A preset marker tells a filler that leaves the field alone from one that writes the 15 saved
    // above.
    body.itemSaveCount = 4242;
    switch (c.filler) {
      case kGame: stats_->FillGameResult(&body); break;
      case kFloor: stats_->FillFloorResult(&body); break;
      case kRace: stats_->FillRaceResult(&body); break;
      case kPaPa: stats_->FillPaPaResult(&body); break;
      case kSurvive: stats_->FillSurviveResult(&body); break;
    }
    SCOPED_TRACE(c.filler);
    // The fake clock stands at 5000, so a stamp this large cannot have come from it.
    EXPECT_GT(body.timeStamp, 1600000000u);  // the wall clock, in seconds
    EXPECT_EQ(body.pauseTime, 1u);
    EXPECT_EQ(body.clockStallTime, 2u);
    EXPECT_EQ(body.missCount, 3);
    EXPECT_EQ(body.damageCount, 2);
    EXPECT_EQ(body.damageTotal, 1750u);
    EXPECT_EQ(body.damageMax, 950u);
    EXPECT_EQ(body.damageMin, 800u);
    EXPECT_EQ(body.itemEffectTime, 9u);
    EXPECT_EQ(body.hitCount, 10u);
    EXPECT_EQ(body.regenCount, 1u);
    EXPECT_EQ(body.regenTotal, 19u);
    EXPECT_EQ(body.regenMax, 19u);
    EXPECT_EQ(body.regenMin, 19u);
    EXPECT_EQ(body.startHp, 10000u);
    EXPECT_EQ(body.endHp, c.endHp);
    EXPECT_EQ(body.itemSaveCount, c.saveCount);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(body.hitOffsetBuckets[i], 100 + i);
    // From here the body's field names differ from their sources: upgradeCount, deathCount,
    // shieldMax and shieldTotal arrive in these four fields.
    EXPECT_EQ(body.itemSaveCount2, 17u);
    EXPECT_EQ(body.zeroHpCount, 18u);
    EXPECT_EQ(body.longestFrameGap, 19u);
    EXPECT_EQ(body.totalFrameGap, 20u);
  }

  // Nothing recorded: the minimums go out as 0; no block, nothing written.
  stats_->Reset();
  PlayResultStats body;
  // Starting from 99 proves that the filler itself writes the zeros.
  body.damageMin = body.regenMin = 99;
  stats_->FillFloorResult(&body);
  EXPECT_EQ(body.damageMin, 0u);
  EXPECT_EQ(body.regenMin, 0u);
  stats_->FillGameResult(nullptr);
  stats_->FillFloorResult(nullptr);
  stats_->FillRaceResult(nullptr);
  stats_->FillPaPaResult(nullptr);
  stats_->FillSurviveResult(nullptr);
}

}  // namespace

// A finger on the PaPa play field: what touch-down records, and when the
// record still counts as a tap.
#include <gtest/gtest.h>

#include <climits>

#include "modes/papa/tap_record.h"

namespace {

using GamePlay::PaPaTouchRecord;

TEST(PaPaTouchRecord, InitRecordsTheTouchDownAndMoveToOnlyTheCurrentPoint) {
  PaPaTouchRecord r;
  r.held = 7;
  r.grab = 9;
  r.live = 0;
  r.Init(42, 1000, 300, -20);
  EXPECT_EQ(r.touchId, 42);
  EXPECT_EQ(r.downTime, 1000);
  EXPECT_EQ(r.held, 0);
  EXPECT_EQ(r.grab, 0);
  EXPECT_EQ(r.live, 1);
  EXPECT_EQ(r.note, nullptr);
  EXPECT_EQ(r.downX, 300);
  EXPECT_EQ(r.downY, -20);
  EXPECT_EQ(r.x, 300);
  EXPECT_EQ(r.y, -20);
  r.MoveTo(310, 15);
  EXPECT_EQ(r.x, 310);
  EXPECT_EQ(r.y, 15);
  EXPECT_EQ(r.downX, 300) << "the start point stays";
}

TEST(PaPaTouchRecord, ATouchYoungerThanFiftyMsIsATap) {
  const struct {
    int32_t start, now;
    bool tap;
  } cases[] = {
      {1000, 1000, true}, {1000, 1049, true},  {1000, 1050, false}, {1000, 5000, false},
      {2000, 1000, true},  // a start later than now (the clock went back)
      {INT_MIN, INT_MAX, false},  // no wrap makes an old touch young
      {INT_MAX, INT_MIN, true},
  };
  for (const auto& c : cases) {
    const PaPaTouchRecord r(1, c.start, 0, 0);
    EXPECT_EQ(r.IsTap(c.now), c.tap) << c.start << " -> " << c.now;
  }
}

}  // namespace

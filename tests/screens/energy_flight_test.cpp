/*
 * Checks a flight that counts down from 1000 ms: Start sets the origin, target and time, and each
 * AdvanceEnergyFlight call takes off the elapsed milliseconds and returns a step with position,
 * scale and event flags. The position holds until 700 ms are left, runs straight to the target by
 * 400, then stays there. Callers advance while IsFlying() holds; a call after the end reports no
 * movement.
 */
#include "screens/kit/energy_flight.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ScreenKit::AdvanceEnergyFlight;
using ScreenKit::EnergyFlight;
using ScreenKit::EnergyFlightStep;

TEST(EnergyFlightTest, StartsFromTheBarUnitOfTheCount) {
  // The cases fit 449 + 42 x min(energy / 2, 3) in whole numbers: 5 gives 449 + 84 = 533, and 40
  // stops at 575.
  const struct {
    int32_t energy, x;
  } cases[] = {{1, 449}, {3, 491}, {5, 533}, {6, 575}, {7, 575}, {40, 575}};
  for (const auto& c : cases) {
    EnergyFlight f;
    f.Start(c.energy, 710, 510);
    EXPECT_EQ(f.fromX, c.x) << c.energy;
    EXPECT_EQ(f.fromY, 52);
    EXPECT_EQ(f.time, 1000);
  }
}

// 60 ms frames: 940, 880, ... The events each fall on exactly one frame.
TEST(EnergyFlightTest, SixtyMsFramesFireEachEventOnce) {
  EnergyFlight f;
  f.Start(3, 710, 510);
  std::vector<EnergyFlightStep> steps;
  while (f.IsFlying()) steps.push_back(AdvanceEnergyFlight(f, 60));
  ASSERT_EQ(steps.size(), 17u);  // 1000 - 17 x 60 = -20
  int firsts = 0, landings = 0, dones = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Each flag adds 0 or 1, so a total of 1 means it was set on a single frame.
    firsts += steps[i].firstFrame;
    landings += steps[i].landed;
    dones += steps[i].done;
  }
  EXPECT_EQ(firsts, 1);
  EXPECT_TRUE(steps[0].firstFrame);
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(steps[11].landed);  // 340 -> 280
  EXPECT_EQ(dones, 1);
  EXPECT_TRUE(steps.back().done);
  // Over: further frames neither move nor fire again.
  const EnergyFlightStep after = AdvanceEnergyFlight(f, 60);
  EXPECT_FALSE(after.moved);
  EXPECT_FALSE(after.done);
}

TEST(EnergyFlightTest, CurveAlongTheSecond) {
  const struct {
    int32_t left;  // ms left after the frame
    int32_t x, y;
    float scale;
  } cases[] = {
      {950, 491, 52, 1.5f},   // growing where it left the bar
      {900, 491, 52, 2.0f},   // holding
      {701, 491, 52, 2.0f},
      {700, 491, 52, 2.0f},   // travel begins
      {460, 666, 418, 1.2f},  // (219 x 240) / 300 = 175, (458 x 240) / 300 = 366
      {400, 710, 510, 1.0f},  // on the button
      {-20, 710, 510, 1.0f},
  };
  for (const auto& c : cases) {
    EnergyFlight f;
    f.Start(3, 710, 510);
    // One step from the start reaches the wanted time: 950 left takes a 50 ms frame, -20 takes
    // 1020.
    const EnergyFlightStep s = AdvanceEnergyFlight(f, 1000 - c.left);
    EXPECT_EQ(s.x, c.x) << c.left;
    EXPECT_EQ(s.y, c.y) << c.left;
    EXPECT_FLOAT_EQ(s.scale, c.scale) << c.left;
    // The offset grows with the scale: at 2.0, x 491 is drawn from 491 - 28 = 463.
    EXPECT_FLOAT_EQ(s.drawX(), c.x - 14.0f * c.scale) << c.left;
    EXPECT_FLOAT_EQ(s.drawY(), c.y - 17.0f * c.scale) << c.left;
  }
}

TEST(EnergyFlightTest, TravelTruncatesTowardZeroGoingBack) {
  EnergyFlight f;
  f.Start(6, 100, 10);  // from (575, 52) leftwards and up
  const EnergyFlightStep s = AdvanceEnergyFlight(f, 1000 - 699);
  // k = 1: -475 / 300 truncates to -1 (flooring would give -2), -42 / 300 to 0.
  EXPECT_EQ(s.x, 574);
  EXPECT_EQ(s.y, 52);
}

TEST(EnergyFlightTest, IdleFlightDoesNothing) {
  EnergyFlight f;
  const EnergyFlightStep s = AdvanceEnergyFlight(f, 60);
  EXPECT_FALSE(s.moved);
  EXPECT_EQ(f.time, EnergyFlight::kIdle);
}

}  // namespace

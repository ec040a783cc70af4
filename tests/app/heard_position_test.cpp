// The music's position between the device's reports: read at frames of
// every length against a device that moves it once a mixing period, the
// estimate comes within a couple of ms of what is truly heard where the
// raw reading lags by up to a whole period; a stalled device is seen to
// stand still, and a track moved back starts the estimate anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sound/heard_position.h"

namespace {

// OpenAL Soft's default mixing period at 44.1 kHz.
constexpr double kPeriodMs = 1024.0 * 1000.0 / 44100.0;

double Reported(double trueMs) { return std::floor(trueMs / kPeriodMs) * kPeriodMs; }

TEST(HeardPosition, RunsBetweenReportsWithinAFewMsOnFramesOfAnyLength) {
  const struct {
    const char* what;
    std::vector<double> frames;  // repeated
  } cases[] = {
      {"steady 60 Hz", {16.7}},
      {"uneven", {16.0, 17.0, 33.0, 9.0, 16.5}},
      {"loaded: every fourth frame 300 ms", {16.7, 16.7, 16.7, 300.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeardPosition heard;
    double now = 5000.0, worstRaw = 0, worst = 0;
    const double start = now + 3.0;  // the music starts between two frames
    for (size_t i = 0; now < start + 20000.0; ++i) {
      now += c.frames[i % c.frames.size()];
      const double truth = now - start;
      const double estimate = heard.Read(Reported(truth), now);
      if (truth < 2000.0) continue;  // the first reports settle it
      worstRaw = std::max(worstRaw, truth - Reported(truth));
      worst = std::max(worst, std::fabs(estimate - truth));
    }
    EXPECT_GT(worstRaw, 15.0) << "the raw reading lags by most of a period";
    EXPECT_LT(worst, 3.0);
  }
}

TEST(HeardPosition, AStalledDeviceStandsStillAndATrackMovedBackStartsAnew) {
  HeardPosition heard;
  double now = 0;
  for (; now < 1000.0; now += 16.0) heard.Read(Reported(now), now);
  const double last = Reported(now);
  double estimate = 0;
  for (int i = 0; i < 20; ++i, now += 16.0) estimate = heard.Read(last, now);
  EXPECT_LE(estimate, last + HeardPosition::kMaxLeadMs) << "no further than its lead past the last report";
  EXPECT_DOUBLE_EQ(heard.Read(100.0, now), 100.0) << "a track moved back is read as it is";
  EXPECT_DOUBLE_EQ(heard.Read(100.0, now + 10.0), 110.0);
}

}  // namespace

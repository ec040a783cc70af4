// The music's position between the device's reports: a simulated mixer
// that moves the position once a period, on time or starved, read at
// frames of every length. The estimate keeps within a couple of ms of what
// is truly heard where the raw reading lags by up to a period, runs on
// through a mixer that stood still and then caught up or ran late for
// seconds, follows a device that lost time for good (at once, or a short
// loss within its follow window), and starts anew on a track moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sound/heard_position.h"

namespace {

// OpenAL Soft's default mixing period at 44.1 kHz.
constexpr double kPeriodMs = 1024.0 * 1000.0 / 44100.0;

// A mixer that mixes a period whenever one is due, unless it is stalled.
// Once it runs again it mixes what it owes at once, as the wave writer
// does, so nothing heard was late; or, `dropped`, the device played
// silence meanwhile (an underrun) and the music goes on that much later.
// A loaded machine may also run every mix late, by `lateBy` ms from
// `lateFrom` for `lateFor` ms.
struct Mixer {
  double start = 0;
  double stalledFrom = -1, stalledTo = -1;
  bool dropped = false;
  double lateFrom = -1, lateFor = 0, lateBy = 0;
  double mixed = 0;  // the position the device reports

  double Heard(double now) const {
    double t = now - start;
    if (dropped && now >= stalledFrom) t -= std::min(now, stalledTo) - stalledFrom;
    return std::max(0.0, t);
  }
  double Report(double now) {
    if (now >= stalledFrom && now < stalledTo) return mixed;
    const bool late = now >= lateFrom && now < lateFrom + lateFor;
    mixed = std::max(mixed, std::floor(Heard(late ? now - lateBy : now) / kPeriodMs) * kPeriodMs);
    return mixed;
  }
};

TEST(HeardPosition, KeepsWithinAFewMsOfWhatIsHeard) {
  const struct {
    const char* what;
    std::vector<double> frames;  // repeated
    double stallFrom, stallMs;   // the mixer stands still this long, from this moment of the track
    double worst;
    double lateFrom = -1, lateFor = 0;  // every mix 20 ms late this long, from this moment of the track
  } cases[] = {
      {"steady 60 Hz", {16.7}, -1, 0, 2.0},
      {"uneven", {16.0, 17.0, 33.0, 9.0, 16.5}, -1, 0, 2.0},
      {"loaded: every fourth frame 300 ms", {16.7, 16.7, 16.7, 300.0}, -1, 0, 3.0},
      {"a mixer starved 400 ms, then caught up", {16.7}, 9000, 400, 2.0},
      {"a mixer starved 900 ms on a loaded machine", {16.7, 16.7, 16.7, 300.0}, 9000, 900, 3.0},
      // A few frames a second read no report right after a mix for seconds.
      {"every mix 20 ms late for 6 s on a loaded machine", {16.7, 16.7, 16.7, 300.0}, -1, 0, 3.0, 8000, 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeardPosition heard;
    Mixer mixer;
    double now = 5000.0, worstRaw = 0, worst = 0;
    mixer.start = now + 3.0;  // the music starts between two frames
    mixer.stalledFrom = mixer.start + c.stallFrom;
    mixer.stalledTo = mixer.stalledFrom + c.stallMs;
    mixer.lateFrom = mixer.start + c.lateFrom;
    mixer.lateFor = c.lateFor;
    mixer.lateBy = 20.0;
    for (size_t i = 0; now < mixer.start + 20000.0; ++i) {
      now += c.frames[i % c.frames.size()];
      const double truth = mixer.Heard(now);
      const double report = mixer.Report(now);
      const double estimate = heard.Read(report, now);
      EXPECT_GE(estimate, report) << "never behind the device's own report";
      if (truth < 2000.0) continue;  // the first reports settle it
      worstRaw = std::max(worstRaw, truth - report);
      worst = std::max(worst, std::fabs(estimate - truth));
    }
    EXPECT_GT(worstRaw, 15.0) << "the raw reading lags by most of a period";
    EXPECT_LT(worst, c.worst);
  }
}

TEST(HeardPosition, FollowsADeviceThatLostTimeAndStartsAnewOnATrackMoved) {
  HeardPosition heard;
  Mixer mixer;
  double now = 0;
  for (; now < 6000.0; now += 16.0) heard.Read(mixer.Report(now), now);
  // An underrun: 200 ms of silence, and the music goes on that much later.
  mixer.stalledFrom = now;
  mixer.stalledTo = now + 200.0;
  mixer.dropped = true;
  double estimate = 0;
  const double lostAt = mixer.stalledTo;
  for (; now < 6000.0 + HeardPosition::kMemoryMs + 500.0; now += 16.0) {
    estimate = heard.Read(mixer.Report(now), now);
    // Once the mixer runs again, the time lost is seen at its first report.
    if (now >= lostAt + 16.0) {
      EXPECT_NEAR(estimate, mixer.Heard(now), kPeriodMs + 1.0) << "at " << now;
    }
  }
  EXPECT_NEAR(estimate, mixer.Heard(now - 16.0), 2.0) << "followed whole";

  // A loss too short to tell from a late mix at once: followed within the
  // follow window. (The first loss goes into the start.)
  mixer.start += mixer.stalledTo - mixer.stalledFrom;
  const double shortFrom = now;
  mixer.stalledFrom = now;
  mixer.stalledTo = now + 50.0;
  for (; now < shortFrom + 50.0 + HeardPosition::kFollowWindowMs + 500.0; now += 16.0) {
    estimate = heard.Read(mixer.Report(now), now);
    if (now >= shortFrom + 50.0 + HeardPosition::kFollowWindowMs + 100.0) {
      EXPECT_NEAR(estimate, mixer.Heard(now), kPeriodMs + 1.0) << "at " << now;
    }
  }

  // A report a little behind the last one is no new start: the estimate
  // runs on where the earlier reports put it.
  const double before = heard.Read(mixer.Report(now), now);
  EXPECT_NEAR(heard.Read(mixer.Report(now) - kPeriodMs, now + 10.0), before + 10.0, 1e-6);
  now += 16.0;

  // A device whose position never moves is not run on.
  HeardPosition still;
  EXPECT_DOUBLE_EQ(still.Read(0.0, 100.0), 0.0);
  EXPECT_DOUBLE_EQ(still.Read(0.0, 900.0), 0.0);

  // A track moved back, or on further than a mix could carry it, is read
  // as it is and run on from there.
  const double last = estimate;
  EXPECT_DOUBLE_EQ(heard.Read(100.0, now), 100.0);
  EXPECT_NEAR(heard.Read(100.0 + kPeriodMs, now + 10.0), 100.0 + kPeriodMs, 1e-6);
  EXPECT_NEAR(heard.Read(100.0 + kPeriodMs, now + 15.0), 105.0 + kPeriodMs, 1e-6);
  EXPECT_DOUBLE_EQ(heard.Read(last + 5000.0, now + 20.0), last + 5000.0);
}

}  // namespace

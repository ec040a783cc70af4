// The play clock held to the music heard: frames of every length against a
// device that starts late, runs slow, jumps either way, stalls, or never
// reports, reported in its mixing periods. The clock never runs back and
// never steps more than the slew off the frame's time; where the device
// reports, the clock ends on the music; where it does not, on the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/music_clock.h"
#include "platform/log.h"

namespace {

// OpenAL Soft moves a source's offset once a mixing period (1024 frames at
// 44.1 kHz).
constexpr double kPeriodMs = 1024.0 * 1000.0 / 44100.0;
// The clock's value when the music is at its start.
constexpr int32_t kOrigin = 2165;

struct Played {
  int32_t clock = kOrigin;
  double realMs = 0;
  int32_t worstSlew = 0;  // largest |step - frame|
  bool wentBack = false;
  std::vector<double> gaps;  // per frame: clock - (origin + true music), over the last 10 s
  // Per frame from `watchFrom` (real ms) on: the real time and the gap.
  std::vector<std::pair<double, double>> watched;
};

// Frames of `pattern` (repeated) for `seconds`, one frame `stallMs` long
// when the real time reaches `stallAt` (ms); `music` gives the true
// position at a real time, or nothing; what the device reports is that in
// whole mixing periods.
Played Play(const std::vector<int32_t>& pattern, double seconds, const std::function<std::optional<double>(double)>& music,
            bool quantised = true, double stallAt = -1, int32_t stallMs = 0, double watchFrom = -1) {
  MusicClock clock;
  clock.Begin(kOrigin);
  Played run;
  bool stalled = false;
  for (size_t i = 0; run.realMs < seconds * 1000.0; ++i) {
    int32_t frame = pattern[i % pattern.size()];
    if (stallAt >= 0 && !stalled && run.realMs >= stallAt) {
      frame = stallMs;
      stalled = true;
    }
    run.realMs += frame;
    std::optional<double> heard = music(run.realMs);
    const std::optional<double> truth = heard;
    if (heard && quantised) heard = std::floor(*heard / kPeriodMs) * kPeriodMs;
    const int32_t step = clock.Step(run.clock, frame, heard);
    run.wentBack = run.wentBack || step < 0;
    run.worstSlew = std::max(run.worstSlew, std::abs(step - frame));
    run.clock += step;
    if (truth && run.realMs >= seconds * 1000.0 - 10000.0) run.gaps.push_back(run.clock - (kOrigin + *truth));
    if (truth && watchFrom >= 0 && run.realMs >= watchFrom) run.watched.emplace_back(run.realMs, run.clock - (kOrigin + *truth));
  }
  return run;
}

const std::vector<int32_t> kSteady = {16, 17, 17};
const std::vector<int32_t> kLongFrames = {16, 16, 16, 316};

std::optional<double> OnTime(double t) { return t; }

TEST(MusicClock, TheClockEndsOnTheMusicHoweverTheDeviceAndTheFramesRun) {
  // `movesAt`: when the music, after jumping, standing or running dry, moves
  // on as it will from then (-1 for drift alone); `behind`: how far behind
  // the clock it is then, which the clock can only wait out.
  const struct {
    const char* what;
    std::vector<int32_t> frames;
    std::function<std::optional<double>(double)> music;
    double movesAt;
    double behind;
    double stallAt;
    int32_t stallMs;
  } cases[] = {
      {"steady frames", kSteady, OnTime, -1, 0, -1, 0},
      {"every fourth frame 300 ms long", kLongFrames, OnTime, -1, 0, -1, 0},
      {"a device that starts 250 ms late", kSteady, [](double t) { return std::max(0.0, t - 250.0); }, 250, 250, -1,
       0},
      {"a starved mixer running 1 % slow", kSteady, [](double t) { return t * 0.99; }, -1, 0, -1, 0},
      {"a starved mixer, long frames", kLongFrames, [](double t) { return t * 0.99; }, -1, 0, -1, 0},
      {"a reset that jumps 500 ms ahead", kSteady, [](double t) { return t < 10000 ? t : t + 500; }, 10000, 0, -1, 0},
      {"an underrun that leaves it 400 ms behind", kSteady, [](double t) { return t < 10000 ? t : t - 400; }, 10000,
       400, -1, 0},
      {"a stall of 300 ms", kSteady, [](double t) { return t < 10000 ? t : t < 10300 ? 10000.0 : t - 300; }, 10300,
       300, -1, 0},
      // The game stops 1.6 s; the 1.5 s it had queued is heard, then the
      // music stands until the game runs again.
      {"a frame of 1.6 s that runs the music dry", kSteady,
       [](double t) { return t < 10000 ? t : t < 11500 ? t : t < 11600 ? 11500.0 : t - 100; }, 11600, 100, 10000,
       1600},
      {"a frame of 10 s that runs the music dry", kSteady,
       [](double t) { return t < 10000 ? t : t < 11500 ? t : t < 20000 ? 11500.0 : t - 8500; }, 20000, 8500, 10000,
       10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Played run = Play(c.frames, 40, c.music, true, c.stallAt, c.stallMs, c.movesAt);
    EXPECT_FALSE(run.wentBack);
    if (c.movesAt < 0) {
      // Drift is slewed: a frame's step is its time bent by the slew at
      // most (and the ms the fractions add up to).
      EXPECT_LE(run.worstSlew, static_cast<int32_t>(MusicClock::kMaxSlewMs) + 1);
    } else {
      // A jump is taken at once, not slewed: the clock is on the music
      // (within the device's mixing period) three frames after it moves
      // on, or, where it is behind, three frames after it caught up while
      // the clock waited; and the clock never leads it by more than it
      // did when it moved on.
      ASSERT_GT(run.watched.size(), 3u);
      const double settled = c.movesAt + c.behind + 3 * 17;
      for (const auto& [at, gap] : run.watched) {
        EXPECT_LE(gap, std::max(3.0, c.behind - (at - c.movesAt - 2 * 17)) + MusicClock::kMaxSlewMs) << "at " << at;
        if (at >= settled) {
          EXPECT_GE(gap, -kPeriodMs - 3 - MusicClock::kMaxSlewMs) << "at " << at;
          EXPECT_LE(gap, 3 + MusicClock::kMaxSlewMs) << "at " << at;
        }
        if (::testing::Test::HasFailure()) break;
      }
    }
    ASSERT_FALSE(run.gaps.empty());
    const auto [low, high] = std::minmax_element(run.gaps.begin(), run.gaps.end());
    // On the music as the device reports it (what it says lags what it
    // plays by up to a mixing period), and steady: the gap over the last
    // ten seconds moves by less than 10 ms.
    EXPECT_GE(*low, -kPeriodMs - 3) << "the clock lags the music";
    EXPECT_LE(*high, 3) << "the clock leads the music";
    EXPECT_LT(*high - *low, 10);
  }
}

TEST(MusicClock, WithoutAMovingPositionTheFramesKeepTheClock) {
  const struct {
    const char* what;
    std::function<std::optional<double>(double)> music;
    bool logged;
  } cases[] = {
      {"no device", [](double) { return std::nullopt; }, false},
      {"a device whose position never moves", [](double) { return 0.0; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const unsigned before = lb::LogLineCount();
    const bool muted = lb::SetLogMuted(true);
    const Played run = Play(kLongFrames, 20, c.music, false);
    lb::SetLogMuted(muted);
    EXPECT_EQ(run.worstSlew, 0);
    EXPECT_EQ(run.clock - kOrigin, static_cast<int32_t>(run.realMs));
    EXPECT_EQ(lb::LogLineCount() - before, c.logged ? 1u : 0u) << "said once";
  }
}

// A judgement offset set during a pause moves the clock and the music's
// place on it alike: nothing to catch up afterwards.
TEST(MusicClock, AShiftedClockKeepsItsPlaceOnTheMusic) {
  MusicClock clock;
  clock.Begin(kOrigin);
  int32_t c = kOrigin;
  double t = 0;
  for (int i = 0; i < 300; ++i) {
    t += 16;
    c += clock.Step(c, 16, t);
  }
  c -= 40;
  clock.Shift(-40);
  for (int i = 0; i < 300; ++i) {
    t += 16;
    const int32_t step = clock.Step(c, 16, t);
    EXPECT_EQ(step, 16) << "frame " << i;
    c += step;
  }
}

// Between frames the song's time reaches no further than the music heard
// once the clock follows it: the autoplay touches nothing the music has not
// reached, and nothing before where the clock stands.
TEST(MusicClock, BetweenFramesTheClockReachesNoFurtherThanTheMusic) {
  MusicClock clock;
  clock.Begin(kOrigin);
  int32_t c = kOrigin;
  double t = 0;
  EXPECT_EQ(clock.Reach(c, 40, 0.0), c + 40) << "a device not yet moving: the frames' time";
  for (int i = 0; i < 100; ++i) {
    t += 16;
    c += clock.Step(c, 16, t);
  }
  const struct {
    const char* what;
    std::optional<double> heard;
    int32_t reach;
  } cases[] = {
      {"no music heard", std::nullopt, c + 40},
      {"the music on time", t + 40, c + 40},
      {"the music 15 ms short", t + 25, c + 25},
      {"the music behind the clock: it waits", t - 100, c},
      {"the music ahead: the time since", t + 300, c + 40},
  };
  for (const auto& k : cases) EXPECT_NEAR(clock.Reach(c, 40, k.heard), k.reach, 1) << k.what;
}

}  // namespace

// What the player hears, recorded by OpenAL Soft's wave-file backend.
//
// The backend mixes in real time, so each test plays, pumps the frame
// loop's sound step until the player reports the position it waits for
// (with a generous deadline), closes the device so the recording is
// complete, and reads it back with the game's own WAV reader.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "app/sound/cwaves.h"
#include "app/sound/sound_engine.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRate = 44100;

struct Recording {
  std::vector<int16_t> samples;
  double Seconds(size_t i) const { return double(i) / kRate; }
  // Mean absolute level of [from, from + count).
  double Level(size_t from, size_t count) const {
    double sum = 0;
    size_t end = std::min(samples.size(), from + count);
    for (size_t i = from; i < end; ++i) sum += std::abs(int(samples[i]));
    return end > from ? sum / double(end - from) : 0;
  }
  // Pitch of [from, from + count) from its sign changes.
  double Pitch(size_t from, size_t count) const {
    int changes = 0;
    for (size_t i = from + 1; i < from + count && i < samples.size(); ++i)
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    return changes / 2.0 / (double(count) / kRate);
  }
  // First sample of sound at or after `from` (level over a 5 ms window).
  size_t NextSound(size_t from) const {
    for (size_t i = from; i + 220 < samples.size(); i += 44)
      if (Level(i, 220) > 300) return i;
    return samples.size();
  }
  size_t NextSilence(size_t from) const {
    for (size_t i = from; i + 220 < samples.size(); i += 44)
      if (Level(i, 220) < 30) return i;
    return samples.size();
  }
};

class Heard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Before the first OpenAL call of the process: it reads its settings once.
    static lbtest::TempDir* dir = new lbtest::TempDir();
    gOut = dir->path() + "/heard.wav";
    std::ofstream(dir->path() + "/alsoft.conf") << "[general]\ndrivers = wave\nfrequency = " << kRate
                                                << "\nchannels = mono\nsample-type = int16\n[wave]\nfile = " << gOut
                                                << "\n";
    setenv("ALSOFT_CONF", (dir->path() + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  void SetUp() override {
    lb::SetLogMuted(true);
    saved_ = lb::BundleDir();
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    engine_ = SoundEngine::GetInstance();
    engine_->Reopen();  // a new recording
    if (!engine_->IsOpen()) GTEST_SKIP() << "OpenAL Soft's wave backend is not available";
    SoundPlayer::Instance();
  }
  void TearDown() override {
    SoundPlayer::Instance()->Reset();
    lb::SetBundleDir(saved_);
    lb::SetLogMuted(false);
  }
  // Runs the sound step until `done`; false after the deadline.
  bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      SoundManager::GetInstance()->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
  }
  // Closes the device and reads what it recorded.
  Recording Finish() {
    engine_->Suspend();
    Recording r;
    CWaves waves;
    uint32_t id = 0, size = 0, got = 0;
    if (waves.LoadWave(gOut, &id) != WR_OK || waves.GetDataSize(id, &size) != WR_OK) return r;
    r.samples.resize(size / 2);
    waves.SeekData(id, 0);
    waves.ReadData(id, r.samples.data(), size & ~1u, &got);
    r.samples.resize(got / 2);
    return r;
  }

  static inline std::string gOut;
  SoundEngine* engine_ = nullptr;
  std::string saved_;
};

TEST_F(Heard, TheClick) {
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->LoadSounds();
  int channel = sounds->PlaySound(SoundManager::kButtonClick);
  ASSERT_GE(channel, 0);
  ASSERT_TRUE(PumpUntil([&] { return !engine_->IsChannelBusy(channel); }));
  Recording r = Finish();
  size_t start = r.NextSound(0);
  ASSERT_LT(start, r.samples.size()) << "the click was not heard";
  double length = r.Seconds(r.NextSilence(start) - start);
  EXPECT_GT(length, 0.03);
  EXPECT_LT(length, 0.12);
  EXPECT_NEAR(r.Pitch(start + 300, 1500), 1200, 60) << "past its fade-in";
}

TEST_F(Heard, ALoopingTrackGoesOnPastItsEnd) {
  SoundPlayer* player = SoundPlayer::Instance();
  player->SetBackSound(std::string(HEARD_TRACKS) + "/loop.mp3", 1, 1, 1, "");
  ASSERT_TRUE(player->HasTrack());
  player->play();
  int wraps = 0;
  double last = 0;
  ASSERT_TRUE(PumpUntil([&] {
    double t = player->CurrentTime();
    if (t + 0.1 < last) ++wraps;
    last = t;
    return wraps >= 2 && t > 0.2;
  }));
  EXPECT_TRUE(player->IsPlaying());
  Recording r = Finish();
  size_t start = r.NextSound(0);
  ASSERT_LT(start, r.samples.size());
  // The track is 0.6 s long; it sounds on through 1.4 s without a gap.
  for (double at = 0.05; at < 1.4; at += 0.05)
    EXPECT_GT(r.Level(start + size_t(at * kRate), kRate / 20), 300) << "silent at " << at << " s";
}

TEST_F(Heard, StopThenPlayGoesOnWhereItWasHeard) {
  SoundPlayer* player = SoundPlayer::Instance();
  player->SetBackSound(std::string(HEARD_TRACKS) + "/sweep.mp3", 0, 1, 1, "");
  ASSERT_TRUE(player->HasTrack());
  player->play();
  ASSERT_TRUE(PumpUntil([&] { return player->CurrentTime() >= 1.5; }));
  player->stop();
  const double stoppedAt = player->CurrentTime();
  EXPECT_GE(stoppedAt, 1.5);
  // A pause the recording shows as silence.
  auto resume = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() >= resume; }));
  player->play();
  ASSERT_TRUE(PumpUntil([&] { return player->CurrentTime() >= stoppedAt + 1.0; }));
  Recording r = Finish();

  size_t start = r.NextSound(0);
  size_t gap = r.NextSilence(start + kRate);
  size_t again = r.NextSound(gap);
  ASSERT_LT(again, r.samples.size()) << "the music did not come back";
  EXPECT_GT(r.Seconds(again - gap), 0.1) << "the stop is heard as a pause";
  const size_t window = kRate / 12;
  const double before = r.Pitch(gap - window - 600, window);
  const double after = r.Pitch(again + 600, window);
  // The sweep rises from 300 Hz by a factor of 5 over its 6 s: a restart a
  // queue of buffers later (about 0.75 s) would be some 100 Hz higher.
  EXPECT_NEAR(after, before, 30) << "before the stop " << before << " Hz, after " << after << " Hz";
  EXPECT_NEAR(before, 300 * std::pow(5.0, stoppedAt / 6), 30) << "the reported position is the one heard";
}

// A play clock stands for its frame's moment, which touches are judged
// from: the music heard at that moment is the same read at once or late in
// a frame a starved machine made long, where the music heard now has moved
// on.
TEST_F(Heard, TheMusicOfAFramesMomentIsTheSameHoweverLateItIsRead) {
  SoundPlayer* player = SoundPlayer::Instance();
  player->SetBackSound(std::string(HEARD_TRACKS) + "/sweep.mp3", 0, 1, 1, "");
  ASSERT_TRUE(player->HasTrack());
  player->play();
  // Read every few ms, as frames do, so the start is bounded tightly.
  ASSERT_TRUE(PumpUntil([&] { return player->HeardNowMs().value_or(0) >= 1000.0; }));
  const uint32_t moment = GetTimeMs();
  const std::optional<double> atOnce = player->HeardAtMs(moment);
  // A long frame: nothing read for 150 ms of the game's clock.
  while (lb::ElapsedMs(moment, GetTimeMs()) < 150) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::optional<double> late = player->HeardAtMs(moment);
  const std::optional<double> now = player->HeardNowMs();
  ASSERT_TRUE(atOnce && late && now);
  EXPECT_NEAR(*late, *atOnce, 5.0);
  EXPECT_GT(*now - *atOnce, 140.0);
}

}  // namespace

// The WAV reader, the effect engine, the sound manager and the music
// player on OpenAL Soft's null device (the tests' environment picks it).
// Sounds play in real time there: waits poll for the outcome with a
// generous deadline and never time the machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "app/sound/cwaves.h"
#include "app/sound/sound_engine.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/defaults.h"
#include "support/temp_dir.h"

namespace {

// [SECTION] WAV files made in the test

std::string Le16(uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Low half first, and Le16 puts the low byte first, so the whole is little-endian as RIFF wants
// it: 5000 (0x1388) becomes 88 13 00 00.
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// The size field holds the body's length without the pad byte: a 7-byte body says 7 but takes 8
// after its 8-byte head, so the next chunk starts on an even offset. `pad` false leaves that byte
// out. `id` must have at least four characters, since exactly four are read.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
  std::string c = std::string(id, 4) + Le32(uint32_t(body.size())) + body;
  if (pad && (body.size() & 1)) c += '\0';
  return c;
}
// The plain 16-byte fmt body. `block` is the bytes of one sample across all channels: stereo
// 16-bit gives 2 * 16 / 8 = 4, and at 22,050 Hz 88,200 bytes a second.
std::string PcmFmt(int channels, int bits, uint32_t rate = 22050) {
  int block = channels * bits / 8;
  return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}
// The 40-byte extensible body: 16 bytes as in PcmFmt, 2 for the length of what follows, then 2 + 4
// + 16 = 22 bytes of valid bits, speaker mask and sub-format. The sub-format here is only filler,
// so no expectation below may rest on it.
std::string ExtensibleFmt(int channels, uint32_t mask, int bits) {
  int block = channels * bits / 8;
  return Le16(0xFFFE) + Le16(channels) + Le32(44100) + Le32(44100 * block) + Le16(block) + Le16(bits) + Le16(22) +
         Le16(bits) + Le32(mask) + std::string(16, '\x01');
}
// The RIFF size counts the four bytes of "WAVE" and the chunks, but not the 8-byte head itself.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }
// `ms` of a 16-bit mono tone at 22,050 Hz.
std::string Tone16(int ms) {
  // A square wave of 50 samples a period, 441 Hz at this rate. Tone16(20) makes 441 samples, so
  // 882 bytes of data.
  std::string pcm;
  int n = 22050 * ms / 1000;
  for (int i = 0; i < n; ++i) pcm += Le16(uint16_t(int16_t((i % 50 < 25) ? 8000 : -8000)));
  return Riff(Chunk("fmt ", PcmFmt(1, 16)) + Chunk("data", pcm));
}

// Names as the lookup gives them back, so a test sees the format name.
std::vector<std::string> gNames;
// The name is stored before the count is returned, so the first name gives 1 and a known name
// never gives 0, the answer kept for an unknown one.
int32_t NameLookup(const char* name) {
  if (std::strcmp(name, "AL_FORMAT_UNKNOWN_TO_AL") == 0) return 0;
  gNames.push_back(name);
  return int32_t(gNames.size());
}

// Each test loads files made in memory through a directory of its own. The log is muted because
// refused files write to it; muted lines are still counted, which the refusal checks rely on.
class WavReader : public ::testing::Test {
 protected:
  void SetUp() override { lb::SetLogMuted(true); }
  void TearDown() override { lb::SetLogMuted(false); }
  int32_t Load(const std::string& bytes, uint32_t* id) { return waves.LoadWave(dir.Write("w.wav", bytes), id); }
  lbtest::TempDir dir;
  CWaves waves;
};

// A plain fmt is named by channels and bits, an extensible one by its speaker mask too: two
// channels with mask 0x30 are the rear pair, not stereo.
TEST_F(WavReader, FormatsByChannelsMaskAndBits) {
  struct Case {
    const char* what;
    std::string fmt;
    const char* name;  // null: no OpenAL format
  } cases[] = {
      {"mono 8-bit", PcmFmt(1, 8), "AL_FORMAT_MONO8"},
      {"stereo 16-bit", PcmFmt(2, 16), "AL_FORMAT_STEREO16"},
      {"4 channels 8-bit", PcmFmt(4, 8), nullptr},
      {"extensible 5.1 16-bit", ExtensibleFmt(6, 0x3F, 16), "AL_FORMAT_51CHN16"},
      {"extensible rear pair", ExtensibleFmt(2, 0x30, 16), "AL_FORMAT_REAR16"},
      {"extensible 5.1 8-bit", ExtensibleFmt(6, 0x3F, 8), nullptr},
  };
  for (const Case& c : cases) {
    uint32_t id = 0;
    // Loading succeeds even for the cases without an OpenAL format; only GetBufferFormat refuses
    // those, so the two results are checked apart.
    ASSERT_EQ(Load(Riff(Chunk("fmt ", c.fmt) + Chunk("data", std::string(64, 'x'))), &id), WR_OK) << c.what;
    int32_t format = 0;
    // Cleared for each case, so that one name in the list means exactly one lookup was made for
    // this wave.
    gNames.clear();
    int32_t rc = waves.GetBufferFormat(id, NameLookup, &format);
    if (c.name) {
      EXPECT_EQ(rc, WR_OK) << c.what;
      ASSERT_EQ(gNames.size(), 1u) << c.what;
      EXPECT_EQ(gNames[0], c.name) << c.what;
    } else {
      EXPECT_EQ(rc, WR_INVALIDWAVEFORMAT) << c.what;
    }
    waves.DeleteWave(id);
  }
}

// Each refused case breaks one rule of the chunk walk. The wrapping size, 0xFFFFFFF8, comes to 0
// in 32 bits once the 8-byte chunk head is added, so a sum made without a check would leave the
// walk where it was. The fmt cut to 18 bytes ends before its speaker mask.
TEST_F(WavReader, ChunksAreWalkedAndLyingSizesRefused) {
  const std::string fmt = Chunk("fmt ", PcmFmt(1, 16));
  const std::string data = Chunk("data", std::string(100, 'd'));
  struct Case {
    const char* what;
    std::string bytes;
    int32_t rc;
  } cases[] = {
      {"LIST between fmt and data, odd chunk padded", Riff(fmt + Chunk("LIST", std::string(7, 'l')) + data), WR_OK},
      {"odd last chunk without its pad byte", Riff(fmt + data + Chunk("note", "abc", false)), WR_OK},
      {"50-byte fmt is skipped, so nothing is recognised", Riff(Chunk("fmt ", PcmFmt(1, 16) + std::string(34, 0)) + data),
       WR_BADWAVEFILE},
      {"fmt under 16 bytes", Riff(Chunk("fmt ", PcmFmt(1, 16).substr(0, 12)) + data), WR_BADWAVEFILE},
      {"extensible fmt under 40 bytes", Riff(Chunk("fmt ", ExtensibleFmt(2, 3, 16).substr(0, 18)) + data),
       WR_BADWAVEFILE},
      {"data size beyond the file", Riff(fmt + "data" + Le32(5000) + std::string(100, 'd')), WR_BADWAVEFILE},
      {"chunk size that wraps", Riff(fmt + "junk" + Le32(0xFFFFFFF8u) + std::string(8, 'j') + data),
       WR_BADWAVEFILE},
      {"no data chunk", Riff(fmt), WR_BADWAVEFILE},
      {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), WR_BADWAVEFILE},
      {"shorter than a head", "RIFF", WR_BADWAVEFILE},
  };
  for (const Case& c : cases) {
    uint32_t id = 99;
    // Taken before the load, so that a rise can only come from this case.
    unsigned lines = lb::LogLineCount();
    EXPECT_EQ(Load(c.bytes, &id), c.rc) << c.what;
    if (c.rc == WR_OK) {
      uint32_t size = 0;
      waves.GetDataSize(id, &size);
      // The 100 bytes of the data chunk, whatever chunks stand before or after it.
      EXPECT_EQ(size, 100u) << c.what;
      waves.DeleteWave(id);
    } else {
      EXPECT_GT(lb::LogLineCount(), lines) << c.what << ": refused with a log line";
    }
  }
  uint32_t id = 0;
  // A file that cannot be found has its own code, apart from one that is found but malformed.
  EXPECT_EQ(waves.LoadWave(dir.path() + "/missing.wav", &id), WR_INVALIDFILENAME);
  // Every wave loaded above has been deleted by now, so 1024 names none; `id` only serves as a
  // place for the result.
  EXPECT_EQ(waves.GetDataSize(1024, &id), WR_INVALIDWAVEID);
}

// 100 bytes in pieces of 30 come as 30, 30, 30, 10 and then 0, still with WR_OK: the end is told
// by the count, not by an error. The byte values 0 to 99 all differ, so a lost or repeated piece
// shows, and a read past the data would bring in the T's of the next chunk.
TEST_F(WavReader, PiecewiseReadsStopAtTheEndOfTheData) {
  std::string body;
  for (int i = 0; i < 100; ++i) body += char(i);
  uint32_t id = 0;
  ASSERT_EQ(Load(Riff(Chunk("fmt ", PcmFmt(1, 8)) + Chunk("data", body) + Chunk("tail", std::string(50, 'T'))), &id),
            WR_OK);
  ASSERT_EQ(waves.SeekData(id, 0), WR_OK);
  std::string got;
  char piece[30];
  uint32_t n = 0;
  do {
    ASSERT_EQ(waves.ReadData(id, piece, sizeof piece, &n), WR_OK);
    got.append(piece, n);
  } while (n > 0);
  EXPECT_EQ(got, body);
}

// [SECTION] The engine, the manager and the player on the null device

bool WaitFor(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // `done` runs before the deadline is looked at, so it is tried at least once. It may do work as
  // well as look: callers pump the engine's or the manager's update in it.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The engine, manager and player are single instances that outlive a test, so SetUp brings them to
// a known state and TearDown undoes what a test changed.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    engine = SoundEngine::GetInstance();
    engine->Reopen();
    // TearDown still runs after a skip. The saved directories are empty then, which is why it
    // restores them only when they are not.
    if (!engine->IsOpen()) GTEST_SKIP() << "no OpenAL device";
    savedBundle = lb::BundleDir();
    savedData = lb::DataDir();
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    lb::SetDataDir(dir.path());
    SoundManager::SetPlayMusicQuery(&MusicSwitch);
    gMusicOn = true;
    SoundManager::GetInstance()->ResetForTesting();
  }
  void TearDown() override {
    if (engine && engine->IsOpen()) {
      // The player lets go of its track while the device is still open; closing and reopening the
      // engine then frees every channel for the next test.
      SoundPlayer::Instance()->Reset();
      engine->StopAll();
      engine->Suspend();
      engine->Reopen();
      engine->SetConnectedProbeForTesting(nullptr);
    }
    SoundManager::SetPlayMusicQuery(nullptr);
    if (!savedBundle.empty()) lb::SetBundleDir(savedBundle);
    if (!savedData.empty()) lb::SetDataDir(savedData);
    lb::SetLogMuted(false);
  }
  // Static, so it can be handed over without an object. The switch it reads is therefore static
  // too and keeps its value between tests until SetUp turns it on.
  static bool MusicSwitch() { return gMusicOn; }
  static inline bool gMusicOn = true;

  lbtest::TempDir dir;
  SoundEngine* engine = nullptr;
  std::string savedBundle, savedData;
};

// A play takes the lowest free channel: the short sound gets 0 and the long ones 1 to 15, which
// fills all sixteen. A play that finds none gives -1.
TEST_F(SoundTest, SixteenChannelsAndAChannelFreedOnlyByTheFrame) {
  ASSERT_TRUE(engine->LoadSound(30, dir.Write("long.wav", Tone16(500)), 1));
  ASSERT_TRUE(engine->LoadSound(31, dir.Write("short.wav", Tone16(20)), 1));
  EXPECT_EQ(engine->PlayEffect(31, false), 0);
  for (int ch = 1; ch < 16; ++ch) EXPECT_EQ(engine->PlayEffect(30, true), ch);
  EXPECT_EQ(engine->PlayEffect(30, true), -1) << "the 17th";
  // The short sound ends by itself, but its channel is only freed by the
  // frame's update.
  ASSERT_TRUE(WaitFor([&] {
    // The update belongs inside the wait: without it channel 0 would stay busy however long the
    // sound had ended.
    engine->Update();
    return !engine->IsChannelBusy(0);
  }));
  // The 500 ms sounds were played with `true`, which keeps them busy past their own length, so all
  // fifteen remain however long the wait took.
  EXPECT_EQ(engine->BusyChannelCount(), 15);
  EXPECT_EQ(engine->PlayEffect(30, true), 0);

  // Suspended and reopened: every channel free, the data still there.
  const int reads = engine->FileReads();
  engine->Suspend();
  EXPECT_FALSE(engine->IsOpen());
  EXPECT_EQ(engine->BusyChannelCount(), 0);
  EXPECT_EQ(engine->PlayEffect(30, false), -1) << "no device, no sound";
  ASSERT_TRUE(engine->Reopen());
  EXPECT_EQ(engine->PlayEffect(30, false), 0);
  EXPECT_EQ(engine->FileReads(), reads) << "nothing was read again";
}

// The table takes indices 0 to 39; -1 and 40 are refused both by loading and by playing. A last
// argument of 0 succeeds but leaves the entry unloaded, so it cannot be played yet.
TEST_F(SoundTest, IndicesOutsideTheTableAndUnloadedEntries) {
  const std::string path = dir.Write("t.wav", Tone16(50));
  EXPECT_TRUE(engine->LoadSound(32, path, 1));
  const int reads = engine->FileReads();
  EXPECT_TRUE(engine->LoadSound(32, path, 1));
  EXPECT_EQ(engine->FileReads(), reads) << "a loaded entry is not read again";

  EXPECT_FALSE(engine->LoadSound(-1, path, 1));
  EXPECT_FALSE(engine->LoadSound(40, path, 1));
  EXPECT_EQ(engine->PlayEffect(-1, false), -1);
  EXPECT_EQ(engine->PlayEffect(40, false), -1);
  EXPECT_TRUE(engine->LoadSound(33, path, 0));
  EXPECT_EQ(engine->PlayEffect(33, false), -1) << "prepared but not loaded";
  EXPECT_FALSE(engine->LoadSound(34, dir.Write("bad.wav", "RIFF...."), 1));
  EXPECT_FALSE(engine->IsLoaded(34));
  // PlayEffect's -1 may be passed straight on to the channel calls. Nothing is expected of these
  // two lines but that they return.
  engine->SetChannelVolume(-1, 0.5f);  // a sound that did not play: ignored
  SoundManager::GetInstance()->MuteChannel(-1);
}

TEST_F(SoundTest, OnFirstPlayAnEffectIsReadWhenFirstHeardAndAPlayReadsTheRest) {
  // The engine keeps loaded sounds between tests; without this the first click might need no read
  // and the counts below would be off.
  engine->ForgetSoundsForTesting();
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->LoadOnFirstPlay();
  const int reads = engine->FileReads();
  sounds->LoadSounds();
  EXPECT_EQ(engine->FileReads(), reads) << "nothing is read before a play";
  EXPECT_GE(sounds->PlaySound(SoundManager::kButtonClick), 0);
  EXPECT_EQ(engine->FileReads(), reads + 1);
  EXPECT_GE(sounds->PlaySound(SoundManager::kButtonClick), 0);
  EXPECT_EQ(engine->FileReads(), reads + 1) << "read once";
  sounds->LoadAllEffects();
  for (int id = 0; id < SoundManager::kSoundCount; ++id)
    EXPECT_EQ(engine->IsLoaded(id), SoundManager::EffectFile(id) != nullptr) << id;
  // Counted from before the click, so the 38 include its one read: LoadAllEffects read the other
  // 37 and not the click again.
  EXPECT_EQ(engine->FileReads(), reads + 38);
}

// Ids 15 and 16 go to the music player and take no effect channel, so PlaySound gives -1 even when
// the music starts; the outcome is read from the player. 15 obeys the music switch, 16 does not.
TEST_F(SoundTest, ManagerIdsAndTheMusicSwitch) {
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->LoadSounds();
  for (int id : {40, 255, -1}) EXPECT_EQ(sounds->PlaySound(id), -1) << id;
  EXPECT_GE(sounds->PlaySound(SoundManager::kButtonClick), 0) << "the bundle's click";

  SoundPlayer* player = SoundPlayer::Instance();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  ASSERT_TRUE(player->HasTrack());
  gMusicOn = false;
  // The switch silences effects as well: the same click played a moment ago.
  EXPECT_EQ(sounds->PlaySound(SoundManager::kButtonClick), -1);
  EXPECT_EQ(sounds->PlaySound(15), -1);
  EXPECT_FALSE(player->IsPlaying()) << "menu music follows the switch";
  EXPECT_EQ(sounds->PlaySound(16), -1);
  EXPECT_TRUE(player->IsPlaying()) << "the song of a play always sounds";
  EXPECT_EQ(sounds->currentMusicId(), 16);

  // Restarting concerns only the menu music, so with 16 current it neither stops the song nor
  // changes the current id, though the switch is off.
  sounds->RestartTitleMusic();  // after 16: nothing
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(sounds->currentMusicId(), 16);

  // OpenCount tells a track that was kept from one made anew under the same name, which the path
  // alone could not.
  const int opened = player->OpenCount();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  EXPECT_EQ(player->OpenCount(), opened) << "same name, force 0: kept";
  EXPECT_TRUE(player->IsPlaying());
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 1, "song");
  EXPECT_EQ(player->OpenCount(), opened + 1) << "force 1: made anew";
  EXPECT_FALSE(player->IsPlaying());
  // Without a name nothing is opened, even with force 1.
  sounds->SetBackgroundMusic(nullptr, 1, 0, 1, "song");
  EXPECT_EQ(player->OpenCount(), opened + 1);
  sounds->SetBackgroundMusic("no_such_piece", 1, 0, 0, "song");
  EXPECT_TRUE(player->HasTrack()) << "a missing file keeps the previous track";
  EXPECT_NE(player->TrackPath().find("title_bgm"), std::string::npos);

  // The switch turned on again while the menu music is current.
  gMusicOn = true;
  EXPECT_EQ(sounds->PlaySound(15), -1);
  EXPECT_TRUE(player->IsPlaying());
  gMusicOn = false;
  // A restart asks the switch again, so with 15 current it stops the music when the switch is off
  // and starts it when on.
  sounds->RestartTitleMusic();
  EXPECT_FALSE(player->IsPlaying());
  gMusicOn = true;
  sounds->RestartTitleMusic();
  EXPECT_TRUE(player->IsPlaying());
}

// IsPlaying holds the request and IsStreaming the real output. While the engine is closed only the
// first can be true; the manager's Reopen then starts the stream for a request already made.
TEST_F(SoundTest, MusicAskedForWhileSuspendedStartsWhenTheDeviceReturns) {
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 1, "song");
  SoundPlayer* player = SoundPlayer::Instance();
  sounds->StopAll();  // resigning active
  EXPECT_FALSE(engine->IsOpen());
  sounds->PlaySound(15);  // becoming active asks for the music first...
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsStreaming());
  sounds->LoadSounds();
  sounds->Reopen();  // ...and reopens the engine after
  EXPECT_TRUE(player->IsStreaming());
  // A position that advances shows that the music really runs, not just that a stream was set up.
  // The manager's update is called on each try, as a frame would.
  ASSERT_TRUE(WaitFor([&] {
    sounds->Update();
    return player->CurrentTime() > 0.05;
  }));
}

// The checks come only after play(), so they hold whichever of the two calls finds the piece
// unreadable. The player ends with no track at all, unlike after a missing file, which keeps the
// previous one.
TEST_F(SoundTest, ABrokenPieceStopsThePlayerWithALogLine) {
  SoundPlayer* player = SoundPlayer::Instance();
  const std::string path = dir.Write("broken.mp3", std::string(4000, '\x5A'));
  unsigned lines = lb::LogLineCount();
  player->SetBackSound(path, 1, 1, 1, "");
  player->play();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->HasTrack());
  EXPECT_GT(lb::LogLineCount(), lines);
}

TEST_F(SoundTest, ALostDeviceIsAnInterruptionUntilAReopenSucceeds) {
  SoundManager* sounds = SoundManager::GetInstance();
  SoundPlayer* player = SoundPlayer::Instance();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 1, "song");
  sounds->PlaySound(15);
  ASSERT_TRUE(player->IsStreaming());
  g_audioInterrupted = 0;
  // The probe stands in for the device's own answer; the manager's next update finds the loss,
  // stops the player and closes the engine.
  engine->SetConnectedProbeForTesting([] { return false; });
  sounds->Update();
  EXPECT_EQ(g_audioInterrupted, 1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(engine->IsOpen());
  // Reloaded before each look, so the check is on what was stored rather than on values held in
  // memory.
  lb::Defaults::Standard().Reload();
  EXPECT_TRUE(lb::Defaults::Standard().Contains("Interruption")) << "the heard time is kept";

  // The probe must answer yes again before the reopen. Once that succeeds, the stored interruption
  // is removed.
  engine->SetConnectedProbeForTesting([] { return true; });
  ASSERT_TRUE(engine->Reopen());
  lb::Defaults::Standard().Reload();
  EXPECT_FALSE(lb::Defaults::Standard().Contains("Interruption"));
  // The flag is a global that TearDown does not touch, so it is cleared here.
  g_audioInterrupted = 0;
}

}  // namespace

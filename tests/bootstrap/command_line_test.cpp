// The executable as scripts start it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "gameplay/chart/song_chart.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using Outcome = lbtest::CommandOutcome;
constexpr auto RunGame = lbtest::RunLanebeat;

TEST(CommandLine, HeadlessFramesHelpAndBadOptions) {
  lbtest::TempDir data;
  const std::string folders =
      std::string("--bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();

  Outcome frames = RunGame("--headless --frames 5 " + folders);
  EXPECT_EQ(frames.status, 0) << frames.out;
  EXPECT_NE(frames.out.find("Game::ChangeStage -1 -> 13"), std::string::npos) << frames.out;
  // One start-up line, at the first presented frame; the share after the
  // GL context is part of the whole. (How long either takes is for the
  // benchmarks, not for a test on a shared machine.)
  const std::string startUp = "start-up: first frame after ";
  const size_t at = frames.out.find(startUp);
  ASSERT_NE(at, std::string::npos) << frames.out;
  EXPECT_EQ(frames.out.find(startUp, at + 1), std::string::npos) << "one line only";
  long total = -1, ours = -1, cpu = -1;
  ASSERT_EQ(std::sscanf(frames.out.c_str() + at,
                        "start-up: first frame after %ld ms, %ld ms of it after the GL context, %ld ms of processor time",
                        &total, &ours, &cpu),
            3)
      << frames.out.substr(at);
  EXPECT_GE(ours, 0);
  EXPECT_GT(cpu, 0) << "the whole process's, every thread's";
  EXPECT_LE(ours, total + 10) << "the process start is read to the clock tick";

  Outcome help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--headless", "--frames", "--bundle-dir", "--data-dir", "--device", "--script", "--dev-draw-every", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  struct Bad {
    const char* args;
  } bad[] = {{"--frames"}, {"--frames 0"}, {"--frames 12x"}, {"--nope"}, {"--device 0"}, {"--device 7"}, {"--device x"},
             {"--dev-frame-step 0"}, {"--dev-frame-step 101"}, {"--dev-frame-paced --frames 1"},
             {"--dev-draw-every 0"}, {"--dev-draw-every 1001"}, {"--dev-draw-every 4 --frames 1"},
             {"--dev-platform 2 --frames 1"}, {"--dev-login me --dev-platform 5 --frames 1"},
             {"--dev-autoplay --dev-autoplay-skip 1 --frames 1"},
             {"--dev-autoplay --dev-autoplay-skip 1001 --frames 1"},
             {"--dev-autoplay --dev-autoplay-skip 3x --frames 1"}, {"--dev-autoplay-skip 3 --frames 1"},
             {"--frames 99999999999999999999"}, {"--device 99999999999999999999"}, {"--frames -5"},
             {"--dev-frame-step 16 --dev-slow-frames 0:5 --frames 1"},
             {"--dev-frame-step 16 --dev-slow-frames 3:501 --frames 1"},
             {"--dev-frame-step 16 --dev-slow-frames 3 --frames 1"},
             {"--dev-frame-step 16 --dev-slow-frames 3:5x --frames 1"}, {"--dev-play 1:4:0 --dev-trial 65536"},
             {"--dev-frame-step"}};
  for (const Bad& b : bad) EXPECT_NE(RunGame(b.args).status, 0) << b.args;

  // A platform login: 1 or 2 only, and only for a --dev-login identity.
  for (const char* args : {"--dev-login a --dev-platform 5", "--dev-login a --dev-platform 0",
                           "--dev-login a --dev-platform 12", "--dev-login a --dev-platform", "--dev-platform 1"}) {
    Outcome run = RunGame(std::string("--headless --frames 1 ") + args);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << args << "\n" << run.out;
    EXPECT_NE(run.out.find("Usage: lanebeat"), std::string::npos) << args;
  }
  EXPECT_NE(help.out.find("--dev-platform N"), std::string::npos);

  // The SDK calls: known names only, each with the argument it takes.
  for (const char* call : {"nope", "feedback", "nearby:x", ""}) {
    Outcome run = RunGame(std::string("--headless --frames 1 --dev-sdk '") + call + "'");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << call << "\n" << run.out;
    EXPECT_NE(run.out.find("Usage: lanebeat"), std::string::npos) << call;
  }
  for (const char* call :
       {"feedback:TEXT", "set-location", "nearby", "clear-location", "my-info", "friends", "notice-data:TYPE:SCENE"})
    EXPECT_NE(help.out.find(call), std::string::npos) << call;

  // The stand-in apps: known apps and modes only.
  for (const char* apps : {"nope", "nr=", "nr=maybe", "nr,", "lumo=deny,x"}) {
    Outcome run = RunGame(std::string("--headless --frames 1 --dev-apps '") + apps + "'");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << apps << "\n" << run.out;
  }
  EXPECT_NE(help.out.find("--dev-apps APP[=MODE]"), std::string::npos);

  Outcome noBundle = RunGame("--headless --frames 1 --bundle-dir " + data.path() + "/missing --data-dir " +
                             data.path());
  EXPECT_NE(noBundle.status, 0);
}

// Paced, the stepped clock never runs ahead of the real one: the game's
// waits for a server last at least as long in real time as they say. (Only
// a lower bound on real time, which load can only make longer.)
TEST(CommandLine, PacedFrameStepNeverRunsAheadOfTheRealClock) {
  lbtest::TempDir data;
  const std::string folders =
      std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  const auto start = std::chrono::steady_clock::now();
  Outcome run = RunGame("--headless --device 1 --frames 60 --dev-frame-step 17 --dev-frame-paced" + folders);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 60 * 17 - 1);
}

// Width and height of a PNG file from its header; 0 x 0 when unreadable.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = lbtest::ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// A chosen device type shows its whole screen: the game area and the frame
// around it.
TEST(CommandLine, DeviceTypesGiveTheirScreenSizes) {
  lbtest::TempDir data;
  const std::string folders =
      std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  struct Case {
    int device;
    std::pair<int, int> size;
  } cases[] = {{1, {480, 320}}, {3, {1024, 768}}, {5, {1136, 640}}, {6, {960, 640}}};
  for (const Case& c : cases) {
    const std::string shot = data.path() + "/device" + std::to_string(c.device) + ".png";
    Outcome run = RunGame("--headless --frames 2 --device " + std::to_string(c.device) + " --screenshot " + shot + folders);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PngSize(shot), c.size) << "device " << c.device;
  }
}

// The script drives the real game between frames: a screenshot after the
// first stage and quit end with 0; a wait that times out, a press with
// nothing visible and a bad script do not.
TEST(CommandLine, ScriptRunsBetweenFrames) {
  lbtest::TempDir data;
  const std::string folders =
      std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  const std::string ok = data.Write("ok.script", "wait-stage 13 5000\nwait 50\nscreenshot " + data.path() +
                                                   "/first.png\nquit\n");
  Outcome run = RunGame("--headless --script " + ok + folders);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(PngSize(data.path() + "/first.png"), std::make_pair(960, 640)) << run.out;

  const std::string late = data.Write("late.script", "wait-stage 25 300\n");
  run = RunGame("--headless --script " + late + folders);
  EXPECT_EQ(WEXITSTATUS(run.status), 3) << run.out;
  EXPECT_NE(run.out.find("stage 25 not reached in 300 ms"), std::string::npos) << run.out;

  const std::string none = data.Write("none.script", "press btnNowhere\n");
  run = RunGame("--headless --script " + none + folders);
  EXPECT_EQ(WEXITSTATUS(run.status), 3) << run.out;

  const std::string bad = data.Write("bad.script", "jump\n");
  run = RunGame("--headless --script " + bad + folders);
  EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.out;
  EXPECT_NE(run.out.find("line 1: unknown command"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// The development play with the automatic player, start to end of a song:
// every note of the chart judged at the centre of its windows, through the
// touch screen as fingers would.
TEST(CommandLine, DevPlayWithAutoplayJudgesEveryNotePerfectly) {
  // The song is fetched from the local server before the play.
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready());
  lbtest::TempDir data;
  data.Write("Documents/Upgrade/GameConfig.xml", server.GameConfigXml(LANEBEAT_BUNDLE_DIR));
  const std::string folders =
      std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  // Frames of 17 ms on the game's clock until the play (the song's
  // download runs in real time meanwhile) and on to its end, after which a
  // novice play goes to the login stage. The fixed step keeps a slow frame
  // on a loaded machine from landing a touch late; the frames run
  // unpaced, on the smallest screen (a quarter of the pixels, the same
  // touches in design space), and as the other roads' only every eighth
  // makes its pixels: what is judged here is the touches, not the drawing.
  const std::string script = data.Write("play.script", "wait-stage 2 120000\nwait-stage 0 120000\nquit\n");
  Outcome run = RunGame("--headless --device 1 --dev-frame-step 17 --dev-draw-every " +
                        std::string(lbtest::kDrawEvery) + " --dev-play 1:4:0 --dev-autoplay --script " + script +
                        folders);
  ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000);
  ASSERT_NE(run.out.find("Game::ChangeStage 1 -> 2"), std::string::npos) << run.out.substr(0, 2000);
  int judged = 0, perfect = 0, missed = 0;
  for (size_t at = run.out.find("judge ordinal="); at != std::string::npos;
       at = run.out.find("judge ordinal=", at + 1)) {
    int ordinal = 0, kind = 0, grade = 0, strictGrade = 0, finalGrade = 0, offset = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "judge ordinal=%d kind=%d grade=%d strict=%d final=%d offset=%d",
                          &ordinal, &kind, &grade, &strictGrade, &finalGrade, &offset),
              6);
    ++judged;
    perfect += finalGrade == 0;
    missed += finalGrade == 5;
  }
  // The chart's judge points, counted from its file.
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = 0;
  chart->difficulty = 0;
  chart->mirror = false;
  ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_4k_ez.imd"));
  EXPECT_EQ(judged, GamePlay::CountJudgePoints(*chart));
  EXPECT_EQ(perfect, judged);
  EXPECT_EQ(missed, 0);

  Outcome unknown = RunGame("--headless --frames 600 --dev-play 99:4:0" + folders);
  EXPECT_EQ(WEXITSTATUS(unknown.status), 3) << unknown.out.substr(0, 2000);
  EXPECT_NE(unknown.out.find("--dev-play: no song 99"), std::string::npos);
}

}  // namespace

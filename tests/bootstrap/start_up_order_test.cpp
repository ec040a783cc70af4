// The start-up puts the first frame first: the sound device, the sound
// effects, the push SDK and the game SDK (their databases, the device
// report) start only after the first frame is on screen, one a frame, each
// logged once with its cost; the HTTP library is loaded by the first
// transfer after it, even the configuration download the first frame asks
// for. FreeType and fontconfig (the launch picture has no text) open with
// the first text drawn, each logged once with its cost. What fails among them (no sound device, no network, a damaged SDK
// database) is logged when it starts, after a first frame drawn all the
// same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;

// The lines the game writes when each late service starts.
const char* const kLateLines[] = {
    "start-up: push SDK on frame",
    "HVPush: the push SDK started in",
    "start-up: game SDK on frame",
    "start-up: sound device on frame",
    "MyLQ: the game SDK started in",
    "Http: libcurl loaded in",
};


void ExpectLateAfterTheFirstFrame(const std::string& out) {
  const size_t first = out.find("start-up: first frame after ");
  ASSERT_NE(first, std::string::npos) << out;
  for (const char* line : kLateLines) {
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << out;
    EXPECT_GT(at, first) << line << " before the first frame";
    EXPECT_EQ(Count(out, line), 1u) << line;
  }
  // Nothing of the HTTP library nor of a transfer before the first frame.
  for (const char* early : {"Http::", "Http: ", "SoundEngine::OpenDevice", "SoundEngine: the sound device opened",
                            "SoundManager: ", "AnalyticsInterface: enabled", "Zeda: started", "HVPush", "Font: "}) {
    const size_t at = out.find(early);
    if (at != std::string::npos) {
      EXPECT_GT(at, first) << early << " before the first frame";
    }
  }
}

TEST(StartUpOrder, TheFirstFrameComesBeforeSoundAndTheSdks) {
  lbtest::TempDir dir;
  const std::string shot = dir.path() + "/first.png";
  {
    // The first frame alone: what it shows.
    lbtest::GameProcess game({"--frames", "1", "--screenshot", shot});
    ASSERT_TRUE(game.WaitForExit()) << game.Output();
    const std::string out = game.Output();
    ASSERT_NE(out.find("start-up: first frame after "), std::string::npos) << out;
    for (const char* line : kLateLines) EXPECT_EQ(out.find(line), std::string::npos) << line << " in one frame";
  }
  // The launch screen, as the window shows it: the dark field in the
  // corners and the white word mark across the middle, not a cleared or
  // half-drawn frame.
  lb::FrameImage first;
  ASSERT_TRUE(lb::ReadPng(shot, &first));
  ASSERT_EQ(first.width, 960);
  ASSERT_EQ(first.height, 640);
  auto brightness = [&](int x, int y) {
    const uint32_t p = first.PixelAt(x, y);
    return static_cast<int>((p >> 24) & 0xFF) + static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF);
  };
  for (const auto& corner : {std::pair{4, 4}, std::pair{955, 4}, std::pair{4, 635}, std::pair{955, 635}})
    EXPECT_LT(brightness(corner.first, corner.second), 3 * 64) << corner.first << "," << corner.second;
  int white = 0;
  for (int y = 220; y < 320; y += 2)
    for (int x = 260; x < 700; x += 2) white += brightness(x, y) > 3 * 220 ? 1 : 0;
  EXPECT_GT(white, 200) << "the word mark";

  lbtest::GameProcess game({"--frames", "16"});
  ASSERT_TRUE(game.WaitForExit()) << game.Output();
  ExpectLateAfterTheFirstFrame(game.Output());
}

// No sound device, no network (the SDK's server is a closed port), a
// damaged SDK database: the first frame all the same, each failure logged,
// those of the late services after it.
TEST(StartUpOrder, FailingServicesFailAfterTheFirstFrame) {
  lbtest::TempDir data;
  data.Write("Documents/.karvane_analysis.db", std::string(4096, '\x5A'));
  lbtest::ScopedEnv noSound("ALSOFT_DRIVERS", "no-such-driver");
  lbtest::GameProcess game({"--frames", "30"}, 0, 0, 0, data.path());
  ASSERT_TRUE(game.WaitForExit()) << game.Output();
  const std::string out = game.Output();
  ExpectLateAfterTheFirstFrame(out);
  const size_t first = out.find("start-up: first frame after ");
  for (const char* failure : {"SoundEngine::OpenDevice", "Http::Pump"}) {
    const size_t at = out.find(failure);
    ASSERT_NE(at, std::string::npos) << failure << "\n" << out;
    EXPECT_GT(at, first) << failure;
  }
  // The push SDK finds its store damaged when it starts: logged after the
  // first frame.
  const size_t damaged = out.find("file is not a database");
  ASSERT_NE(damaged, std::string::npos) << out;
  EXPECT_GT(damaged, first);
  EXPECT_EQ(Count(out, "the game runs without sound"), 1u) << "logged once";
}

// The first screen with text (the login stage behind the logo): FreeType,
// fontconfig and the faces open then, never before the first frame.
TEST(StartUpOrder, FontsOpenWithTheFirstTextAfterTheFirstFrame) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game({"--script", scripts.Write("login.script", "wait-stage 0 30000\nwait 3000\nquit\n")},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(90000)) << game.Output();
  const std::string out = game.Output();
  const size_t first = out.find("start-up: first frame after ");
  ASSERT_NE(first, std::string::npos) << out;
  for (const char* line : {"Font: FreeType opened in", "Font: fontconfig loaded in", "Font: face "}) {
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << out;
    EXPECT_GT(at, first) << line << " before the first frame";
  }
  EXPECT_EQ(Count(out, "Font: fontconfig loaded in"), 1u);
}

}  // namespace

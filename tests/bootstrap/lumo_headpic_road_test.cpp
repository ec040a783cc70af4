// The Lumo head-picture screen in the real game: logged in through the
// stand-in Lumo app, `--dev-sdk lumo-headpic:FILE` opens it over the main
// page; choosing uploads the square under the frame to the local server,
// whose success the screen shows before it closes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/picture_codec.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// Stripes and a disc, so that a person sees where the cut fell.
std::string PicturePng(int w, int h) {
  lb::picture::Rgba p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.pixels[(static_cast<size_t>(y) * w + x) * 4];
      const int dx = x - w / 2, dy = y - h / 2;
      const bool disc = dx * dx + dy * dy < (h / 4) * (h / 4);
      px[0] = disc ? 0xF0 : static_cast<uint8_t>((x / 100) % 2 ? 0x2F : 0x16);
      px[1] = disc ? 0xC4 : static_cast<uint8_t>((x / 100) % 2 ? 0x7D : 0x1B);
      px[2] = disc ? 0x19 : static_cast<uint8_t>((x / 100) % 2 ? 0xD1 : 0x22);
      px[3] = 0xFF;
    }
  }
  const std::vector<uint8_t> png = *lb::picture::EncodePng(p);
  return std::string(png.begin(), png.end());
}

// Taps through the launch, logs in through the stand-in app and waits on the
// main page with the head-picture screen open.
const char* kToTheScreen =
    "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
    "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnLumoLoginMask\nwait-stage 25 60000\n"
    "press btnSkip 10000\nwait 2500\n";

TEST(LumoHeadpicRoad, TheScreenOpensUploadsTheSquareAndCloses) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string picture = dir.Write("head.png", PicturePng(2000, 1500));
  const std::string shown = ScreenPath("lumo_headpic.png");
  const std::string done = ScreenPath("lumo_headpic_result.png");
  const std::string after = ScreenPath("lumo_headpic_closed.png");
  for (const std::string& s : {shown, done, after}) std::remove(s.c_str());
  const std::string script = dir.Write(
      "headpic.script",
      std::string(kToTheScreen) + "screenshot " + shown + "\npress BtnHeadSelect 10000\nwait 700\nscreenshot " + done +
          "\nwait 3000\nscreenshot " + after + "\nquit\n");
  lbtest::GameProcess game({"--dev-apps", "lumo", "--dev-sdk", "lumo-headpic:" + picture, "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const std::string said = server.Output();
  EXPECT_TRUE(Has(out, "--dev-sdk lumo-headpic")) << out;
  EXPECT_TRUE(Has(out, "the head-picture screen opened for a 2000x1500 picture")) << out;
  EXPECT_TRUE(Has(said, "lumo GET /lumo/user/get_simple_userinfo")) << said;
  EXPECT_TRUE(Has(said, "nickname lanebeat-player")) << said;
  EXPECT_TRUE(Has(said, "lumo POST /lumo/user/set_user_face picture png ")) << said;
  EXPECT_TRUE(Has(said, " 640x640\n")) << said;
  EXPECT_TRUE(Has(out, "the head-picture screen closed")) << out;
  for (const std::string& s : {shown, done, after}) {
    FILE* f = std::fopen(s.c_str(), "rb");
    EXPECT_NE(f, nullptr) << s;
    if (f) std::fclose(f);
  }
}

// The game ends while the upload is under way and the screen is still up:
// the screen's close report then goes out from the SDK's teardown at exit,
// which once wrote into the request registry after it was destroyed.
TEST(LumoHeadpicRoad, QuittingWhileTheUploadIsUnderWayEndsCleanly) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string picture = dir.Write("head.png", PicturePng(2000, 1500));
  const std::string script =
      dir.Write("quit.script", std::string(kToTheScreen) + "press BtnHeadSelect 10000\nwait 16\nquit\n");
  lbtest::GameProcess game({"--dev-apps", "lumo", "--dev-sdk", "lumo-headpic:" + picture, "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(150000)) << game.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_TRUE(Has(out, "the head-picture screen closed")) << out;
  EXPECT_LT(out.find("ULDelegate::applicationWillTerminate"), out.find("the head-picture screen closed")) << out;
}

}  // namespace

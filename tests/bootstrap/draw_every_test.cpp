// --dev-draw-every leaves the pixels out of most frames; a picture must
// still show the frame it is taken on, as a run that draws every frame
// shows it: the script's screenshots and the one written at exit.
#include <gtest/gtest.h>

#include <string>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

const char* const kShots[] = {"logo.png", "tutorial.png", "exit.png"};

// The logo a second in, the first tutorial page once it has settled, and
// the same page again at exit.
void Walk(const lbtest::LocalServerProcess& server, const std::string& dir, const char* drawing) {
  lbtest::TempDir scripts;
  const std::string script = scripts.Write(
      "shots.script", "wait-stage 13 10000\nwait 1000\nscreenshot " + dir + "/logo.png\nwait-stage 0 30000\n"
                      "wait 2000\nscreenshot " + dir + "/tutorial.png\nwait 100\nquit\n");
  std::vector<std::string> args = {"--script", script, "--screenshot", dir + "/exit.png"};
  if (std::string(drawing) == lbtest::kEveryFrame)
    args.push_back(drawing);
  else
    args.insert(args.end(), {"--dev-draw-every", drawing});
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(90000)) << game.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
}

int Lit(const lb::FrameImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4)
      if ((image.PixelAt(x, y) & 0xFFFFFF00u) != 0) ++lit;
  return lit;
}

TEST(DrawEvery, APictureShowsTheFrameItIsTakenOnAsEveryFrameDrawnWould) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir every, lazy;
  Walk(server, every.path(), lbtest::kEveryFrame);
  // 7: the pictures fall between drawn frames, and on both halves of the
  // menus' every other frame.
  Walk(server, lazy.path(), "7");
  for (const char* name : kShots) {
    lb::FrameImage a, b;
    ASSERT_TRUE(lb::ReadPng(every.path() + "/" + name, &a)) << name;
    ASSERT_TRUE(lb::ReadPng(lazy.path() + "/" + name, &b)) << name;
    ASSERT_EQ(a.width, b.width) << name;
    ASSERT_EQ(a.height, b.height) << name;
    EXPECT_GT(Lit(b), 1000) << name << ": a drawn picture, not an empty frame";
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (a.PixelAt(x, y) != b.PixelAt(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << name;
  }
}

}  // namespace

// Sharing a song's result in the real game against the real local server,
// logged in on a platform whose app counts as installed: the result's
// share button, the result card (stage 58) with the board over it, the
// session button (the card's picture written where a person can look at
// it, the activity event at the server, the platform's answer a frame
// later), and the close button back to the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

TEST(ShareRoad, TheResultSharedToTheZoneAndTheBoardClosed) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string board = ScreenPath("share_board_road.png"), shared = ScreenPath("share_board_road_shared.png");
  const std::string result = ScreenPath("share_result_road.png");
  std::remove(board.c_str());
  std::remove(result.c_str());
  std::remove(shared.c_str());
  const std::string script = scripts.Write(
      "share.script",
      "wait-stage 11 60000\npress btnSkip 10000\n"
      "wait-stage 2 60000\npress btnStart 20000\n"
      // The whole play passes players of the song's list: its rank change
      // first.
      "wait-stage 6 150000\nwait-stage 28 20000\nwait 1500\npress btnClose 5000\nwait-stage 6 10000\n"
      "wait 1500\nscreenshot " + result + "\npress Button3 20000\n"
      "wait-stage 58 5000\nwait-shown PanelShare 5000\nwait 1600\nscreenshot " +
          board +
          "\npress ButtonSession 5000\nwait 500\nscreenshot " +
          shared +
          "\npress ButtonClose 5000\nwait-stage 6 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "share-walker", "--dev-platform", "2", "--dev-play", "1:4:0",
                            "--dev-autoplay", "--dev-frame-step", "17", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 170000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();

  const size_t toShare = out.find("Game::ChangeStage 6 -> 58");
  ASSERT_NE(toShare, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 58 -> 6", toShare), std::string::npos) << out;

  // The picture: one line naming the file, a 960 x 640 PNG under the data
  // folder's caches, and the platform's answer after it.
  const std::string line = "share: 101 to session on platform 2: ";
  const size_t at = out.find(line);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string path = out.substr(at + line.size(), out.find('\n', at) - at - line.size());
  EXPECT_EQ(path, game.DataDir() + "/Library/Caches/shares/share-101-session-1.png");
  lb::FrameImage picture;
  ASSERT_TRUE(lb::ReadPng(path, &picture)) << path;
  EXPECT_EQ(picture.width, 960);
  EXPECT_EQ(picture.height, 640);
  EXPECT_NE(out.find("OnShareNotify flag=0", at), std::string::npos) << out;

  // The picture is the card, not the result screen under it.
  lb::FrameImage before;
  ASSERT_TRUE(lb::ReadPng(result, &before)) << result;
  ASSERT_EQ(before.rgba.size(), picture.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    differing += (std::abs(picture.rgba[i] - before.rgba[i]) + std::abs(picture.rgba[i + 1] - before.rgba[i + 1]) +
                  std::abs(picture.rgba[i + 2] - before.rgba[i + 2])) > 60;
  EXPECT_GT(differing, picture.rgba.size() / 4 / 4) << "the shared picture looks like the result screen";
  EXPECT_NE(out.find("Game::ChangeStage 58 -> 6"), std::string::npos);
  EXPECT_TRUE(Has(dump, "localserver: activity event kind 2 value 101 taken")) << dump;
  EXPECT_TRUE(Has(dump, "subId 355")) << dump;
  EXPECT_GT(lbtest::ReadFile(board).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(shared).size(), 1000u);
  // The picture that went out, for a person to look at.
  EXPECT_TRUE(lb::WritePng(ScreenPath("share_written.png"), picture));
}

}  // namespace

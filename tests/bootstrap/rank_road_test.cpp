// The song ranks in the real game against the real local server, walked by
// a script as a player would: a song's information, its rank button, the
// first tab's page, a row's detail and back, the global tab, and back to
// the song information.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// The dump's blocks of every received message with that id line, each up
// to the next message.
std::vector<std::string> AllReceived(const std::string& dump, const std::string& idLine) {
  std::vector<std::string> out;
  for (size_t at = dump.find(idLine); at != std::string::npos; at = dump.find(idLine, at + 1)) {
    const size_t end = dump.find("localserver: ", at);
    out.push_back(dump.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return out;
}

bool AskedFor(const std::string& dump, const std::string& kind) {
  for (const std::string& block : AllReceived(dump, "  msgId 111\n"))
    if (Has(block, "rankKind " + kind + "\n") && Has(block, "firstIndex 0\n") && Has(block, "count 25\n")) return true;
  return false;
}

// 25 -> 4 -> 7 -> 15 -> 9 -> 15. The ranks open for a song the player
// has a score on: this player played First Light's four-lane easy before.
TEST(RankRoad, ASongsRanksTheirDetailAndTheGlobalTab) {
  lbtest::TempDir data;
  const std::string server_data = data.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", server_data,
                        std::filesystem::copy_options::recursive);
  data.Write("server/songs.txt", lbtest::ReadFile(server_data + "/songs.txt") + "song 1 3 1:5:61000\n");
  lbtest::LocalServerProcess server({"--dump", "--data", server_data});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"rank_road_list.png", "rank_road_detail.png", "rank_road_global.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "ranks.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMore 20000\nwait-stage 4 5000\nwait 800\npress PanelMode0\nwait-stage 7 5000\nwait 1500\n"
      "press EditBoxSearch\ntext First Light\nkey Return\nwait 100\npress ButtonSearch\nwait 300\n"
      "press Button7\nwait 300\npress Button8\nwait 500\npress SelectBtn\nwait-stage 15 5000\nwait 1500\n"
      "press Button2\nwait-stage 9 5000\nwait 2500\nscreenshot " +
          ScreenPath("rank_road_list.png") + "\npress bgImg4\nwait 2000\nscreenshot " +
          ScreenPath("rank_road_detail.png") + "\npress Button4\nwait 800\npress ButtonGlobalRank\nwait 2000\n" +
          "screenshot " + ScreenPath("rank_road_global.png") + "\npress Button4\nwait-stage 15 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "rank-walker", "--dev-platform", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 15 -> 9", "Game::ChangeStage 9 -> 15"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(AskedFor(dump, "2")) << "the first tab\n" << dump;
  EXPECT_TRUE(Has(dump, "  msgId 118\n")) << "a row's detail\n" << dump;
  EXPECT_TRUE(Has(dump, "localserver: song rank detail of rank-player-1")) << dump;
  EXPECT_TRUE(AskedFor(dump, "0")) << "the global tab\n" << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace

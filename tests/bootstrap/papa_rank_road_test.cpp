// The PaPa ranking and the PaPa message list in the real game against the
// real local server, logged in on a platform (a guest sees no ranking):
// the song selection's rank button leads to the ranking, which asks for its
// first page of kind 16 and the champion; home goes back; the message
// button leads to the message list, which asks for the PaPa overview and
// the first page, and a message opens the rank stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

// From a fresh data folder: the main page's tutorial skipped, mode
// selection, the PaPa panel unlocked and chosen, its tutorial skipped.
const std::string kToThePaPaSongs = std::string(lbtest::kToThePaPaPanel) +
    "wait-stage 34 5000\n"
    "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n";

TEST(PaPaRankRoad, ThePlatformPlayerReachesTheRankingAndTheMessages) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string ranking = ScreenPath("walk_papa_rank.png");
  const std::string messages = ScreenPath("walk_papa_messages.png");
  for (const std::string& f : {ranking, messages}) std::remove(f.c_str());
  const std::string script = scripts.Write(
      "papa_rank.script", kToThePaPaSongs +
                              "press btnRank 5000\nwait-stage 40 5000\nwait 2500\n"
                              "screenshot " + ranking + "\n"
                              "press btnHome 5000\nwait-stage 34 5000\nwait 500\n"
                              "press btnMessageBox 5000\nwait-stage 39 5000\nwait 2500\n"
                              "screenshot " + messages + "\n"
                              "press SelectBtn 5000\nwait-stage 9 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-ranker", "--dev-platform", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const std::string said = server.Output();
  EXPECT_NE(said.find("localserver: game login of nr papa-ranker: token not issued by the platform"), std::string::npos) << said;
  const size_t rank = out.find("Game::ChangeStage 34 -> 40");
  ASSERT_NE(rank, std::string::npos) << out;
  const size_t back = out.find("Game::ChangeStage 40 -> 34", rank);
  ASSERT_NE(back, std::string::npos) << out;
  const size_t list = out.find("Game::ChangeStage 34 -> 39", back);
  ASSERT_NE(list, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 39 -> 9", list), std::string::npos) << out;

  // The ranking asked for its first page of kind 16 and the champion; a
  // player without a PaPa play is not among the 59 ranked.
  const size_t page = said.find("received MsgID_FetchRank_Request");
  ASSERT_NE(page, std::string::npos) << said;
  EXPECT_NE(said.find("rankKind 16", page), std::string::npos) << said.substr(page, 400);
  EXPECT_NE(said.find("localserver: PaPa ranking from 0: 25 of 59 players"), std::string::npos) << said;
  EXPECT_GE(Count(said, "received MsgID_FetchPaPaPlayer_Request"), 2u) << "the selection's and the ranking's";
  // The message list asked for the PaPa overview and the first page.
  EXPECT_NE(said.find("received MsgID_FetchMsgBox_Request"), std::string::npos) << said;
  EXPECT_NE(said.find("localserver: PaPa messages of kind 1 from 0: 25 of 30"), std::string::npos) << said;
  for (const std::string& f : {ranking, messages}) EXPECT_GT(lbtest::ReadFile(f).size(), 1000u) << f;
}

}  // namespace

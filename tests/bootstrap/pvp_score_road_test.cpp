// The versus score exchange of the real game against the real local
// server: from the room list's score shop to the exchange window (the item
// list asked for, the high-definition covers fetched over HTTP), an
// exchange confirmed and opened in the reward box, back, and a score offer
// bought in the offers' popup.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

TEST(PvpScoreRoad, AnExchangeIntoTheBoxAndAScoreOfferBought) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"pvp_score.png", "pvp_score_box.png", "pvp_score_buy.png", "pvp_score_bought.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "score.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress PictureShop 5000\nwait-stage 48 5000\nwait 4000\n"
      "screenshot " + ScreenPath("pvp_score.png") +
          "\npress BtnScore 5000\npress btnConfirm 5000\nwait-stage 24 5000\nwait 4000\nscreenshot " +
          ScreenPath("pvp_score_box.png") +
          "\npress btnOpenEx 20000\nwait-stage 48 5000\nwait 1500\npress ButtonGetScore 5000\nwait 3000\n"
          "screenshot " + ScreenPath("pvp_score_buy.png") +
          "\npress BtnScore 5000\npress btnConfirm 5000\nwait 1200\nscreenshot " + ScreenPath("pvp_score_bought.png") +
          "\npress ButtonClose 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "score-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 44", "Game::ChangeStage 44 -> 48", "Game::ChangeStage 48 -> 24",
                           "Game::ChangeStage 24 -> 48"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* received : {"subId 418\n", "subId 438\n", "subId 470\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  for (const char* said : {"localserver: versus score exchange 1: 300 spent, 1200 left",
                           "localserver: the versus score offer: 600 gold paid",
                           "localserver: versus score offer 1: 500 score and song 5 for 30 days, 1700 now"})
    EXPECT_TRUE(Has(dump, said)) << said << "\n" << dump;
  EXPECT_TRUE(Has(out, "PvpScoreUIImpl::OnFinish=festival_beat_cover_hd.png")) << out;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace

// Answers that go wrong on the way, through the real game and the real
// local server: a result code the error table does not know is named in
// its alert; a purchase answer that comes twice is acted on once; a
// versus match found that overtakes its entry answer is still played.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;

// Each test starts the server with a switch that disturbs one answer, plays a script against it
// and, once the game has logged its termination, compares what the two processes printed. The
// server's own line about the disturbance is an ASSERT ahead of the checks on how the game coped,
// so a run in which nothing went wrong on the way can't pass as a success. This shared opening
// leaves the game settled on stage 25, where each script goes on with its own presses.
constexpr const char* kSkipTutorial = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n";

// The alert has to carry the number itself, here 9999, since there is no table text to show for
// it. Pressing btnConfirm closes that alert before the script quits.
TEST(AnswerFailureRoad, AnUnknownErrorCodeIsNamedInItsAlert) {
  lbtest::LocalServerProcess server({"--answer", "308=9999"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  lbtest::GameProcess game({"--dev-login", "unknown-code", "--script",
                            dir.Write("floor.script", std::string(kSkipTutorial) +
                                                          "press BtnFloor 20000\npress btnConfirm 20000\nwait 300\nquit\n")},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  ASSERT_TRUE(Has(server.Output(), "localserver: answering with result 9999")) << server.Output();
  EXPECT_TRUE(Has(out, "Alert: [] The server refused this (error 9999).")) << out;
  // The two spaces are what an empty message would leave between the title and the bracketed code.
  EXPECT_FALSE(Has(out, "Alert: []  (")) << "an alert without a message\n" << out;
}

// 322 is the purchase request and 323 its answer, which the server sends twice. The first copy
// uses up the waiting request, so the second finds none and is dropped.
TEST(AnswerFailureRoad, ARepeatedPurchaseAnswerCompletesOnePurchase) {
  lbtest::LocalServerProcess server({"--twice", "322"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  // btnConfirm is pressed twice for two boxes: the first agrees to the purchase, the second closes
  // the completion message. The last 3000 ms leave time for a second completion alert to show up
  // in the log.
  const std::string script = dir.Write("energy.script", std::string(kSkipTutorial) +
                                                            "press btnAddEnergy 5000\nwait-shown lstBuyEnergy 5000\n"
                                                            "wait 800\npress btnBuy 5000\nwait-shown btnConfirm 5000\n"
                                                            "wait 500\npress btnConfirm 5000\nwait-shown btnConfirm 5000\n"
                                                            "wait 500\npress btnConfirm 5000\nwait 3000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "twice-buyer", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_TRUE(Has(said, "localserver: MsgID_BuyGoods_Response sent twice")) << said;
  EXPECT_EQ(Count(out, "Alert: [] Purchase complete."), 1u) << out;
  EXPECT_TRUE(Has(out, "a second copy of answer 323 (no request waits for it): ignored")) << out;
}

// The match must carry the game from 44 through 46 and 1 to the play on 2, although the entry
// answer arrives after it.
TEST(AnswerFailureRoad, AMatchFoundAheadOfItsEntryAnswerIsPlayed) {
  lbtest::LocalServerProcess server({"--pvp-found-first", "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script =
      dir.Write("pvp.script", std::string(kSkipTutorial) +
                                  "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress btnEnter\n"
                                  "wait-stage 1 30000\nwait-stage 2 60000\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pvp-early-match", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_TRUE(Has(said, "the match found goes ahead of the entry answer")) << said;
  EXPECT_TRUE(Has(out, "the entry answer of room type")) << out;
  // The script waits just for stages 1 and 2, so the step through 46 is proved from the log.
  for (const char* step : {"Game::ChangeStage 44 -> 46", "Game::ChangeStage 46 -> 1", "Game::ChangeStage 1 -> 2"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_FALSE(Has(out, "No opponent was found")) << out;
}

}  // namespace

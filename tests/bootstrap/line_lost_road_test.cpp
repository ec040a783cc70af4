// A lost line in the real game against the real local server: the server
// is killed and started again on the same ports while the player is on the
// item page, on the song selection or in the mail box. The reconnect
// prompt comes before the loading watchdog's message could, Retry logs in
// again, the screen goes on, and the account holds what the player
// confirmed, once. A purchase whose answer never comes ends in the
// time-out message; a versus entry answered five times enters the wait
// once.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::kSkipTutorial;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

constexpr const char* kPrompt = lbtest::kReconnectPrompt;
constexpr const char* kTooSlow = "The server is taking too long to answer.";

// [SECTION] the server killed and started again

struct LostLine {
  const char* name;
  std::vector<std::string> serverArgs;
  std::vector<std::string> gameArgs;
  // To the screen, then one confirmed request; the game (or, with
  // `serverSide`, the server) logs `ready` once its answer came.
  std::string before;
  const char* ready;
  bool serverSide;
  // After Retry: the same request again, then quit.
  std::string after;
  const char* request;  // as the server's dump names it when it arrives
  size_t requestsBefore;  // how often it came before the restart
  const char* answered;   // the game's (or the server's) line for each answer to it
  const char* shot;
  // With `serverSide`: the game's line once it took the answer. A game held
  // still before that loses the answer with its line, and the request's
  // screen never comes.
  const char* gameReady = nullptr;
};

// The bound is only there so a broken server fails the test.
bool WaitForServer(const lbtest::LocalServerProcess& server, const std::string& text, int boundMs) {
  for (int waited = 0; waited < boundMs; waited += 10) {
    if (Has(server.Output(), text)) return true;
    ::usleep(10000);
  }
  return false;
}

void RunLostLine(const LostLine& c) {
  const std::string shot = ScreenPath(c.shot);
  std::remove(shot.c_str());
  lbtest::LocalServerProcess server(c.serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  // The prompt replaces whatever box the first request left; its Retry is
  // pressed once the line is lost.
  const std::string script = dir.Write(
      "line.script", c.before + "wait-shown btnCancel 60000\nwait 500\nscreenshot " + shot +
                         "\npress btnOK 5000\nwait-quiet 20 30000\n" + c.after + "quit\n");
  std::vector<std::string> args = {"--dev-login", std::string("line-") + c.name, "--script", script};
  args.insert(args.end(), c.gameArgs.begin(), c.gameArgs.end());
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  if (c.serverSide) {
    ASSERT_TRUE(WaitForServer(server, c.ready, 120000)) << game.Output() << server.Output();
    if (c.gameReady != nullptr) {
      ASSERT_TRUE(game.WaitFor(c.gameReady, 120000)) << game.Output() << server.Output();
    }
  } else {
    ASSERT_TRUE(game.WaitFor(c.ready, 120000)) << game.Output() << server.Output();
  }
  // The server dies and a new one listens on its ports before the game
  // runs on: held still meanwhile, the game finds its line closed when it
  // goes on, and the new server is there for its Retry.
  ::kill(game.Pid(), SIGSTOP);
  const bool restarted = server.Restart();
  ::kill(game.Pid(), SIGCONT);
  ASSERT_TRUE(restarted) << server.Output();
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), before = server.Earlier(), after = server.Output();
  const size_t lost = out.find("m_bCloseConnect1"), prompted = out.find(kPrompt, lost);
  ASSERT_NE(lost, std::string::npos) << out;
  ASSERT_NE(prompted, std::string::npos) << "the reconnect prompt\n" << out;
  EXPECT_EQ(out.find(kTooSlow, lost), std::string::npos) << "the prompt, not the watchdog's message\n" << out;
  EXPECT_TRUE(Has(out.substr(prompted), "UpdateReconnect m_LoginResponseSuccess")) << "Retry logs in again\n" << out;
  EXPECT_TRUE(Has(after, "relogin 1")) << after;
  // The request as often as the player asked, each answered once.
  EXPECT_EQ(Count(before, c.request), c.requestsBefore) << before;
  EXPECT_EQ(Count(after, c.request), 1u) << "the request after Retry reached the new server\n" << after;
  EXPECT_EQ(Count(c.serverSide ? before + after : out, c.answered), c.requestsBefore + 1) << out << before << after;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

TEST(LineLostRoad, OnTheItemPageRetryLogsInAndTheNextBuyIsAnswered) {
  RunLostLine({"item", {"--dump", "--noble", "2:90000"}, {"--dev-play", "1:4:0"},
               "wait-stage 2 90000\nwait-shown lstItem 20000\nwait 2000\npress btnBuy\n",
               "FloorRewardBoxImpl::UpdateItemCount goods", false, "press btnBuy\nwait-quiet 20 30000\n",
               "received MsgID_BuyGoods_Request", 1, "FloorRewardBoxImpl::UpdateItemCount goods",
               "line_lost_item_page.png"});
}

TEST(LineLostRoad, OnTheSongSelectionRetryLogsInAndTheSongsRanksCome) {
  RunLostLine({"songs", {"--dump"}, {},
               "wait-stage 25 60000\nwait 1500\npress BtnMore 20000\nwait-stage 4 5000\nwait 800\n"
               "press PanelMode0\nwait-stage 7 5000\n",
               "Game::ChangeStage 4 -> 7", false, "press SelectBtn 5000\nwait-stage 15 10000\nwait-quiet 20 30000\n",
               "received MsgID_FetchRank_Request", 0, "Game::ChangeStage 7 -> 15", "line_lost_song_selection.png"});
}

TEST(LineLostRoad, InTheMailBoxRetryLogsInAndTheNextPrizeIsReceived) {
  // On the system tab: the first mail's prize, and after Retry the next's
  // (its confirmation waits for the server's answer, slow on a loaded machine).
  const std::string receive =
      "wait-shown btnReceivePrize 20000\nwait 1000\npress btnReceivePrize 5000\n"
      "wait-shown btnConfirm 20000\npress btnConfirm 5000\n";
  RunLostLine({"mail", {"--dump"}, {},
               "wait-stage 25 60000\nwait 1500\npress BtnMsg 5000\nwait-stage 43 5000\npress picUnSelect1 5000\n" +
                   receive,
               "localserver: sent MsgID_MailOperate_Response", true, receive + "wait-quiet 20 30000\n", "subId 371\n", 1,
               "localserver: mail ", "line_lost_mail.png", "ScriptRunner: press btnConfirm"});
}

// [SECTION] an answer that never comes, an answer that comes five times

// The energy purchase's answer (323) is never sent: the wait box goes with
// the time-out message, and nothing says the purchase was made.
TEST(LineLostRoad, AnEnergyPurchaseWithoutAnswerEndsInTheTimeOutMessage) {
  lbtest::LocalServerProcess server({"--dump", "--ignore", "322"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("line_lost_energy_time_out.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write(
      "energy.script", "wait-stage 25 60000\nwait 1500\npress btnAddEnergy 5000\nwait-shown lstBuyEnergy 5000\n"
                       "wait 500\npress btnBuy 5000\nwait-shown btnConfirm 5000\npress btnConfirm 5000\n"
                       "wait 30000\nscreenshot " + shot + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "energy-waiter", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "localserver: ignoring 322")) << said;
  const size_t bought = out.find("BuyEnergyStage: buying goods");
  ASSERT_NE(bought, std::string::npos) << out;
  EXPECT_NE(out.find(kTooSlow, bought), std::string::npos) << "the time-out message\n" << out;
  EXPECT_FALSE(Has(out, "Purchase complete.")) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// The versus entry's answer (435) comes five times: the wait stage is
// entered once, the copies are dropped.
TEST(LineLostRoad, AVersusEntryAnsweredFiveTimesEntersTheWaitOnce) {
  lbtest::LocalServerProcess server({"--dump", "--times", "434=5", "--pvp-no-opponent"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "pvp.script", "wait-stage 25 60000\nwait 1500\npress BtnPvp 20000\nwait-stage 44 5000\nwait 1000\n"
                    "press btnEnter 5000\nwait-stage 46 10000\nwait 2000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "entry-repeated", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "localserver: MsgID_PvpEnter_Response sent 5 times")) << said;
  EXPECT_EQ(Count(out, "Game::ChangeStage 44 -> 46"), 1u) << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 46 -> 46"), 0u) << out;
  EXPECT_EQ(Count(out, "a second copy of answer 435 (no request waits for it): ignored"), 4u) << out;
}

}  // namespace

// A versus match held to its rules and its records, in the real game
// against the real local server and its account file: a match's play can
// be neither left nor restarted and its game over goes back to the rooms
// with what was played recorded; an entry lost with its line is paid once
// for one match; the room list shows the versus score the account holds
// after a win, a loss and a draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/account_parts.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::LastNumberAfter;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

constexpr const char* kToTheRooms = "wait-stage 25 60000\nwait 1500\npress BtnPvp 20000\nwait-stage 44 5000\nwait 1500\n";
constexpr const char* kPrompt = lbtest::kReconnectPrompt;

// pvp.txt as built, each line of `changes` replaced by its other (a
// whole line, or nothing).
std::string PvpData(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string pvp = lbtest::BuiltServerFile("pvp.txt");
  for (const auto& [from, to] : changes) {
    const size_t at = pvp.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) pvp.replace(at, from.size(), to);
  }
  return pvp;
}

using Account = std::map<std::string, nlohmann::json>;

// A balance of the account; `fresh` while the wallet holds none.
long long Balance(const Account& account, int kind, long long fresh) {
  if (!account.count("wallet")) return fresh;
  for (const auto& pair : account.at("wallet").at("balances"))
    if (pair.at(0).get<int>() == kind) return pair.at(1).get<long long>();
  return fresh;
}

// The free tickets of room 1 the account holds.
long long Tickets(const Account& account) {
  if (!account.count("items")) return -1;
  for (const auto& pair : account.at("items").at("items"))
    if (pair.at(0).get<int>() == 404) return pair.at(1).get<long long>();
  return 0;
}

struct Walked {
  std::string out, said;
};

// One game run of `script` (with `gameArg`) against a server of
// `serverArgs`; the game's data folder is kept in `gameData` for the next
// run.
Walked Walk(const std::vector<std::string>& serverArgs, const std::string& player, const std::string& gameArg,
         const std::string& script, std::string& gameData, lbtest::TempDir& dir) {
  Walked run;
  lbtest::LocalServerProcess server(serverArgs);
  EXPECT_TRUE(server.Ready()) << server.Output();
  if (!server.Ready()) return run;
  lbtest::GameProcess game({"--dev-login", player, gameArg, "--dev-frame-step", "33", "--script",
                            dir.Write("walk.script", script + "quit\n")},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), gameData);
  EXPECT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 300000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  run.out = game.Output();
  run.said = server.Output();
  gameData = game.DataDir();
  return run;
}

// [SECTION] a match's play

// Untouched, the match's song runs out of life. On the way, the pause's
// back and restart are refused with their texts while the popup stays over
// the paused play; the revive is given up, and the game over offers no
// play-again: its way back goes to the room list. The notes judged up to
// the game over go to the server ahead of the failed result, and the match
// is recorded lost with them.
TEST(PvpRulesRoad, AMatchsPlayCanBeNeitherLeftNorRestartedAndItsGameOverGoesBackToTheRooms) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "versus-quitter";
  lbtest::LocalServerProcess server({"--dump", "--state", state, "--match-wait", "800", "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string refused = ScreenPath("pvp_pause_refused.png"), over = ScreenPath("pvp_game_over.png");
  for (const std::string& shot : {refused, over}) std::remove(shot.c_str());
  const std::string script = dir.Write(
      "quitter.script",
      std::string(kToTheRooms) +
          "press btnEnter 5000\nwait-stage 46 10000\nwait-stage 1 30000\nwait-stage 2 60000\npress btnStart 20000\n"
          "wait 5000\nkey Escape\nwait-shown Button1 3000\nwait 300\npress Button2 3000\nwait-shown btnConfirm 3000\n"
          "wait 500\nscreenshot " + refused + "\npress btnConfirm 3000\nwait 300\npress Button3 3000\n"
          "wait-shown btnConfirm 3000\nwait 300\npress btnConfirm 3000\nwait 300\npress Button1 3000\n"
          "wait-shown Button2 180000\nwait 500\npress Button1 5000\nwait-stage 5 5000\nwait 3000\nscreenshot " +
          over + "\npress Button3 5000\nwait-stage 44 5000\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--dev-frame-step", "33", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 300000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_TRUE(Has(out, "You cannot leave during a match")) << out;
  EXPECT_TRUE(Has(out, "You cannot restart during a match")) << out;
  for (const char* away : {"Game::ChangeStage 2 -> 7", "Game::ChangeStage 2 -> 1", "Game::ChangeStage 5 -> 1",
                           "Game::ChangeStage 5 -> 7"})
    EXPECT_FALSE(Has(out, away)) << away << "\n" << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 2 -> 5")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 5 -> 44")) << out;
  // A match lost brings no score; the room list shows the account's, told
  // again after the match.
  EXPECT_EQ(Count(said, "localserver: sent MsgID_PlayerValue_Notify"), 2u) << "after the login and the match\n" << said;
  // The play's notes, then its failed result; the match lost with them.
  const size_t result = said.find("msgId 214\n");
  ASSERT_NE(result, std::string::npos) << said;
  EXPECT_NE(said.rfind("msgId 109\n", result), std::string::npos) << "a report ahead of the result\n" << said;
  EXPECT_TRUE(Has(said, "(a game over)")) << said;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("versus")) << said;
  const auto& match = account.at("versus").at("matches").at(0);
  EXPECT_EQ(match.at("state").get<int>(), 2) << "lost";
  const auto& own = match.at("own");
  EXPECT_GT(own.at(4).get<int>(), 0) << "the misses the play judged: " << own.dump();
  EXPECT_EQ(LastNumberAfter(out, "PvpMainUIImpl: the versus score shows "),
            account.at("versus").at("score").get<long long>())
      << out;
  for (const std::string& shot : {refused, over}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// [SECTION] an entry lost with its line

// The server takes the entry (a ticket of room 1) and the line goes before
// its answer: Retry logs in again and the ticket is back; entered again,
// one ticket pays for the one match that comes.
TEST(PvpRulesRoad, AnEntryLostWithItsLineIsPaidOnce) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "versus-cut-entry";
  lbtest::LocalServerProcess server(
      {"--dump", "--state", state, "--match-wait", "800", "--cut-answer", "434"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string prompt = ScreenPath("pvp_entry_cut_prompt.png");
  std::remove(prompt.c_str());
  const std::string script = dir.Write(
      "cut.script", std::string(kToTheRooms) + "press btnEnter 5000\nwait-shown btnOK 30000\nwait 500\nscreenshot " +
                        prompt + "\npress btnOK 5000\nwait-quiet 20 30000\nwait 1500\npress btnEnter 5000\n"
                        "wait-stage 46 10000\nwait-stage 1 30000\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_EQ(Count(out, kPrompt), 1u) << out;
  EXPECT_TRUE(Has(said, "ticket 404 given back")) << said;
  EXPECT_EQ(Count(said, "localserver: versus room 1: opponent "), 1u) << said;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 46 -> 1")) << out;
  const auto account = lbtest::AccountOf(state, player);
  EXPECT_NE(account.at("items").dump().find("[404,2]"), std::string::npos) << "three tickets, one spent\n"
                                                                          << account.at("items");
  EXPECT_EQ(Balance(account, 0, 1200), 1200);
  EXPECT_EQ(account.at("versus").at("entries").get<int>(), 2);
  EXPECT_GT(lbtest::ReadFile(prompt).size(), 1000u);
}

// [SECTION] the score the room list shows

// A won and a drawn match on the short song, one after the other on the
// same account (the autoplay's every note perfect is never beaten; a lost
// match is the game over's above): back on the room list, the versus score
// shown is the account's, and a draw gives back the ticket its entry took,
// shown as a ticket on the match screen and in the result list, whose
// reward summary counts both matches and only what the win brought.
TEST(PvpRulesRoad, TheRoomListShowsTheAccountsScoreAfterAWinAndADraw) {
  lbtest::TempDir dir, data;
  // Room 1 plays the short song; without a rank step the result shows on
  // the match screen at once.
  lbtest::ServerDataWith(data, "pvp.txt", PvpData({{"song 1 1 1\n", "song 1 90 1\n"}, {"rank-step win +1\n", ""}}));
  const std::string state = dir.path() + "/state", player = "versus-figures";
  std::string gameData = TutorialSeen(dir);
  const std::string summary = ScreenPath("pvp_figures_draw_summary.png"), list = ScreenPath("pvp_figures_draw_list.png");
  // After the draw: the result list, its reward summary over it, then the
  // list alone.
  const std::string toTheList = "press btnPvpList 5000\nwait-stage 45 5000\nwait-shown picMask 5000\nwait 1000\n"
                                "screenshot " + summary + "\npress btnClose 5000\nwait 1000\nscreenshot " + list + "\n";
  const struct {
    const char* outcome;
    const char* picture;  // the outcome's own on the match screen
    long long scoreChange;
    std::string after;  // the script's end
  } matches[] = {{"win", "Picture21", 110, ""}, {"draw", "Picture22", 0, toTheList}};
  long long score = 1500;
  for (const auto& m : matches) {
    SCOPED_TRACE(m.outcome);
    const auto before = lbtest::AccountOf(state, player);
    const Walked run = Walk({"--dump", "--data", data.path(), "--state", state, "--short-song", "--match-wait", "800",
                          "--pvp-outcome", m.outcome},
                         player,
                         "--dev-autoplay",
                         std::string(kToTheRooms) +
                             "press btnEnter 5000\nwait-stage 46 10000\nwait-stage 1 30000\nwait-stage 2 60000\n"
                             "press btnStart 20000\nwait-stage 46 120000\nwait-shown " + m.picture +
                             " 60000\nwait 1500\nscreenshot " + ScreenPath(std::string("pvp_figures_") + m.outcome +
                                                                           ".png") +
                             "\npress btnHome 5000\nwait-stage 44 5000\nwait 1500\n" + m.after,
                         gameData, dir);
    score += m.scoreChange;
    const auto account = lbtest::AccountOf(state, player);
    EXPECT_EQ(account.at("versus").at("score").get<long long>(), score) << run.said;
    EXPECT_EQ(LastNumberAfter(run.out, "PvpMainUIImpl: the versus score shows "), score) << run.out;
    EXPECT_EQ(Count(run.said, "localserver: sent MsgID_PlayerValue_Notify"), 2u) << "after the login and the match\n"
                                                                                 << run.said;
    if (std::string(m.outcome) == "draw") {
      EXPECT_EQ(Tickets(account), Tickets(before)) << "the ticket back" << account.at("items");
      EXPECT_EQ(Balance(account, 0, 1200), Balance(before, 0, 1200)) << "no gold for it";
      EXPECT_TRUE(Has(run.out, "PvpStateUIImpl: the result shows a draw: 1 of reward type 5 back")) << run.out;
      // Room 1's win: its stake of 5 diamonds and the score; the draw: a
      // ticket back, no reward.
      EXPECT_TRUE(Has(run.out, "PvpRewardUIImpl: shows 0 gold, 5 diamonds, 110 score from 2 matches")) << run.out;
    }
  }
  for (const auto& m : matches)
    EXPECT_GT(lbtest::ReadFile(ScreenPath(std::string("pvp_figures_") + m.outcome + ".png")).size(), 1000u);
  for (const std::string& shot : {summary, list}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

}  // namespace

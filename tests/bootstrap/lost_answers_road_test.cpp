// Answers of a play that the line loses, in the real game against the real
// local server: a result request cut by the line, a play start's and a
// result's answers lost after the server acted on them, a PaPa song whose
// server dies under it, a comparison's answer that comes again late or
// only after its time-out, and a versus match's result cut or lost. Each time the player meets the reconnect
// prompt or a message, Retry logs in again, and the server counts the play
// once: a start or a result sent again carries the play's serial and gets
// the first answer back.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/account_parts.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

constexpr const char* kPrompt = lbtest::kReconnectPrompt;

// The first number after `prefix` in `text`, or `fallback`.
int NumberAfter(const std::string& text, const std::string& prefix, int fallback = -1) {
  const size_t at = text.find(prefix);
  int n = fallback;
  if (at == std::string::npos || std::sscanf(text.c_str() + at + prefix.size(), "%d", &n) != 1) return fallback;
  return n;
}

// [SECTION] a key-mode play's start and result

struct LostKeyAnswer {
  const char* name;
  std::vector<std::string> serverArgs;
  // The script from the play stage to the prompt on the result screen.
  const char* toResultPrompt;
  size_t prompts;
  const char* shot;
};

// The short song, played to its result by the autoplay; the server's line
// trouble asks for Retry on the result screen. Then: logged in again, the
// result shown with the play's own score and its new best, and the account
// holding one play, one step of the daily task and one of the quest that
// count songs.
void PlayThroughLostAnswers(const LostKeyAnswer& c) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = std::string("lost-") + c.name;
  std::vector<std::string> serverArgs = {"--dump", "--short-song", "--state", state};
  serverArgs.insert(serverArgs.end(), c.serverArgs.begin(), c.serverArgs.end());
  lbtest::LocalServerProcess server(serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string prompt = ScreenPath(std::string(c.shot) + "_prompt.png"), result = ScreenPath(std::string(c.shot) + ".png");
  std::remove(prompt.c_str());
  std::remove(result.c_str());
  const std::string script = dir.Write(
      "play.script", std::string("wait-stage 2 90000\npress btnStart 20000\n") + c.toResultPrompt +
                         "wait-shown btnOK 60000\nwait 500\nscreenshot " + prompt +
                         "\npress btnOK 5000\nwait-quiet 20 30000\nwait 2500\nscreenshot " + result + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--dev-play", "90:4:0", "--dev-autoplay", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_EQ(Count(out, kPrompt), c.prompts) << out;
  EXPECT_EQ(Count(out, "UpdateReconnect m_LoginResponseSuccess"), c.prompts) << "each Retry logs in again\n" << out;
  // The play's one energy, its one score.
  EXPECT_EQ(Count(said, "the play start spends one energy"), 1u) << said;
  EXPECT_EQ(Count(said, "localserver: result of song 90 chart 1: "), 1u) << said;
  const int played = NumberAfter(out, "PlayResult score=");
  EXPECT_GT(played, 0) << out;
  EXPECT_EQ(NumberAfter(out, "SummarizeStage::ShowResult score="), played) << out;
  EXPECT_TRUE(Has(out, "newBest=1")) << "the first answer's best, from before the play\n" << out;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("songs") && account.count("rewards")) << said;
  // The plays by song, as [song, count] pairs.
  int plays = -1;
  for (const auto& pair : account.at("songs").at("plays"))
    if (pair.at(0) == 90) plays = pair.at(1);
  EXPECT_EQ(plays, 1) << account.at("songs");
  EXPECT_EQ(account.at("rewards").at("tasks").at("1").at(0), 1) << "the daily task of songs played";
  EXPECT_EQ(account.at("rewards").at("quests").at("9999").at(0), 1) << "the quest of songs played";
  EXPECT_GT(lbtest::ReadFile(prompt).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(result).size(), 1000u);
}

// The server closes the line as the result request arrives, before it
// scores: Retry logs in again from the result screen and sends the reports
// and the result again.
TEST(LostAnswersRoad, AResultRequestCutByTheLineIsScoredOnceAfterRetry) {
  PlayThroughLostAnswers({"cut", {"--close-after", "214"}, "wait-stage 6 120000\n", 1, "lost_result_cut"});
}

// The server takes the energy and scores the play, but neither answer
// arrives: the start is sent again after Retry and plays, and the result
// is sent again after the second Retry and shows the first answer's
// figures.
TEST(LostAnswersRoad, ALostStartAndALostResultCountOnceAfterRetry) {
  PlayThroughLostAnswers({"dropped",
                          {"--drop-answer", "107", "--drop-answer", "214"},
                          "wait-shown btnOK 60000\nwait 500\npress btnOK 5000\nwait-stage 6 120000\n",
                          2,
                          "lost_start_and_result"});
}

// [SECTION] a PaPa song whose server dies under it

// The server is killed once the song has begun and another listens on its
// ports: the song plays on, the prompt comes after it, and Retry sends the
// play's report and result to the new server, which keeps one result.
TEST(LostAnswersRoad, APaPaSongWhoseServerDiesShowsThePromptAfterItAndKeepsOneResult) {
  lbtest::TempDir dir;
  lbtest::LocalServerProcess server({"--dump", "--short-song", "--state", dir.path() + "/state"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string prompt = ScreenPath("lost_papa_prompt.png"), summary = ScreenPath("lost_papa_summary.png");
  std::remove(prompt.c_str());
  std::remove(summary.c_str());
  const std::string script = dir.Write(
      "papa.script", "wait-stage 33 60000\npress btnStart 20000\nwait-shown btnOK 120000\nwait 500\nscreenshot " +
                         prompt + "\npress btnOK 5000\nwait-stage 37 60000\nwait 1500\nscreenshot " + summary +
                         "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "lost-papa", "--dev-play", "papa:90:1", "--dev-autoplay", "--script",
                            script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  // The first note judged: the song runs.
  ASSERT_TRUE(game.WaitFor("papa judge index=0 ", 120000)) << game.Output() << server.Output();
  ::kill(game.Pid(), SIGSTOP);
  const bool restarted = server.Restart();
  ::kill(game.Pid(), SIGCONT);
  ASSERT_TRUE(restarted) << server.Output();
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), before = server.Earlier(), after = server.Output();
  const size_t played = out.find("PlayResult score=");
  ASSERT_NE(played, std::string::npos) << out;
  EXPECT_EQ(out.find(kPrompt), out.find(kPrompt, played)) << "no prompt during the song\n" << out;
  EXPECT_NE(out.find(kPrompt, played), std::string::npos) << "the prompt after the song\n" << out;
  EXPECT_TRUE(Has(out, "UpdateReconnect m_LoginResponseSuccess")) << out;
  EXPECT_FALSE(Has(before, "localserver: PaPa result of song 90")) << before;
  EXPECT_EQ(Count(after, "localserver: PaPa result of song 90 difficulty 1: "), 1u) << after;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 33 -> 37")) << out;
  EXPECT_GT(lbtest::ReadFile(prompt).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(summary).size(), 1000u);
}

// [SECTION] versus

// The comparison's answer comes again three seconds later, when the player
// has gone back to the result list: the list stays. Real time is what the
// copy waits for. A new player lists only its own matches: a history of
// four, one not seen yet (its reward summary opens over the list), gives
// the list rows to compare.
TEST(LostAnswersRoad, ALateCopyOfAComparisonLeavesThePlayerWhereTheyWent) {
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "pvp.txt",
                         lbtest::BuiltServerFile("pvp.txt") +
                             "result 1 1 0 Rival 3 82400 41200\nresult 2 0 1 Drummer 2 0 0\n"
                             "result 3 2 1 Rival 4 460 640\nresult 4 4 1 Keymaster 5 70000 70000\n");
  lbtest::LocalServerProcess server({"--dump", "--data", data.path(), "--late-copy", "442=3000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("lost_late_comparison.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write(
      "pvp.script", "wait-stage 25 60000\nwait 1500\npress BtnPvp 20000\nwait-stage 44 5000\nwait 1500\n"
                    "press btnPvpList 5000\nwait-stage 45 5000\nwait 1500\npress btnClose 5000\nwait 800\n"
                    "press btnResult 5000\nwait-stage 47 5000\nwait 500\npress Button4 5000\nwait-stage 45 5000\n"
                    "wait 6000\nscreenshot " + shot + "\nquit\n");
  lbtest::GameProcess game({lbtest::kRealClock, "--dev-login", "late-copy", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_EQ(Count(said, "localserver: sent MsgID_FetchPvpResult_Response"), 2u) << said;
  EXPECT_TRUE(Has(out, "a second copy of answer 443 (no request waits for it): ignored")) << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 45 -> 47"), 1u) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// A comparison asked for whose answer comes only after the wait box's
// time-out (20 s) told the player the server is too slow: the player went
// back to the room list meanwhile and stays there. Real time is what the
// answer waits for.
TEST(LostAnswersRoad, AComparisonLaterThanItsTimeOutMovesNoOne) {
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "pvp.txt",
                         lbtest::BuiltServerFile("pvp.txt") + "result 1 1 1 Rival 3 82400 41200\n");
  lbtest::LocalServerProcess server({"--dump", "--data", data.path(), "--drop-answer", "442", "--late-copy",
                                     "442=25000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("lost_late_comparison_rooms.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write(
      "late.script", "wait-stage 25 60000\nwait 1500\npress BtnPvp 20000\nwait-stage 44 5000\nwait 1500\n"
                     "press btnPvpList 5000\nwait-stage 45 5000\nwait 1500\npress btnResult 5000\n"
                     "wait-shown btnConfirm 30000\nwait 300\npress btnConfirm 5000\nwait 800\npress btnClose 5000\n"
                     "wait-stage 44 5000\nwait 8000\nscreenshot " + shot + "\nquit\n");
  lbtest::GameProcess game({lbtest::kRealClock, "--dev-login", "late-comparison", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_TRUE(Has(said, "localserver: sent MsgID_FetchPvpResult_Response")) << "the late answer went\n" << said;
  EXPECT_TRUE(Has(out, "The server is taking too long to answer.")) << out;
  EXPECT_TRUE(Has(out, "AnswerLedger: the wait for answer 443 timed out")) << out;
  EXPECT_TRUE(Has(out, "a second copy of answer 443 (no request waits for it): ignored")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 45 -> 47")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 44 -> 47")) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// A versus match on the short song (room 1) whose result the line loses:
// the match screen brings the reconnect prompt, Retry logs in again and
// sends the play's reports and result again with its serial, and the
// result shows. The match is scored and credited once, listed, and the
// room list shows the versus score the account holds.
void PlayMatchThroughALostResult(const char* name, const std::vector<std::string>& trouble) {
  lbtest::TempDir data, dir;
  std::string pvp = lbtest::BuiltServerFile("pvp.txt");
  const size_t song = pvp.find("song 1 1 1\n");
  ASSERT_NE(song, std::string::npos) << pvp;
  pvp.replace(song, 11, "song 1 90 1\n");
  lbtest::ServerDataWith(data, "pvp.txt", pvp);
  const std::string state = dir.path() + "/state", player = std::string("lost-versus-") + name;
  std::vector<std::string> serverArgs = {"--dump", "--data", data.path(), "--state", state, "--short-song",
                                         "--match-wait", "300", "--pvp-outcome", "win"};
  serverArgs.insert(serverArgs.end(), trouble.begin(), trouble.end());
  lbtest::LocalServerProcess server(serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string prompt = ScreenPath(std::string("lost_versus_") + name + "_prompt.png"),
                    shown = ScreenPath(std::string("lost_versus_") + name + ".png");
  for (const std::string& shot : {prompt, shown}) std::remove(shot.c_str());
  const std::string script = dir.Write(
      "pvp.script", "wait-stage 25 60000\nwait 1500\npress BtnPvp 20000\nwait-stage 44 5000\nwait 1500\n"
                    "press btnEnter 5000\nwait-stage 46 10000\nwait-stage 1 30000\nwait-stage 2 60000\n"
                    "press btnStart 20000\nwait-stage 46 120000\nwait-shown btnOK 60000\nwait 500\nscreenshot " +
                        prompt + "\npress btnOK 5000\nwait-stage 54 60000\nwait 2000\npress btnRet 5000\n"
                        "wait-stage 46 5000\nwait 2000\nscreenshot " + shown +
                        "\npress btnHome 5000\nwait-stage 44 5000\nwait 1500\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--dev-autoplay", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_EQ(Count(out, kPrompt), 1u) << out;
  EXPECT_TRUE(Has(out, "UpdateReconnect m_LoginResponseSuccess")) << out;
  EXPECT_FALSE(Has(out, "the match ends without one")) << out;
  EXPECT_TRUE(Has(out, "PvpStateUIImpl: the result shows a win")) << out;
  EXPECT_EQ(Count(said, "localserver: versus result of room "), 1u) << "scored once\n" << said;
  EXPECT_EQ(Count(said, "localserver: versus room 1 outcome 1"), 1u) << "credited once\n" << said;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("versus")) << said;
  EXPECT_EQ(account.at("versus").at("matches").size(), 1u) << "listed";
  const long long score = account.at("versus").at("score").get<long long>();
  EXPECT_EQ(score, 1500 + 110);
  EXPECT_EQ(lbtest::LastNumberAfter(out, "PvpMainUIImpl: the versus score shows "), score) << out;
  for (const std::string& shot : {prompt, shown}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// The server closes the line as the match's play result arrives, before
// it scores: the result goes again on the new line and is scored there.
TEST(LostAnswersRoad, AVersusResultCutByTheLineIsScoredOnceAfterRetry) {
  PlayMatchThroughALostResult("cut", {"--close-after", "214"});
}

// The server scores the match, but its answer and the match's result never
// arrive: the wait after the song runs out into the prompt, and the result
// sent again gets its first answer, the match's result included.
TEST(LostAnswersRoad, ALostVersusResultShowsAfterRetryAndCreditsOnce) {
  PlayMatchThroughALostResult("dropped", {"--drop-answer", "214"});
}

}  // namespace

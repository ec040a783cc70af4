// A normal song's road with the server, the real game against the real
// local server: the item page's start, the play start (107 -> 108), the
// reports (109 -> 110), the result stage; the result's level-up and its
// way back, drawn by the headless run's own screenshot; and a song whose
// life runs out, the revive offer and the server's revive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/picture_codec.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::kSkipTutorial;

// Pixels of a saved screen tinted green (green well above red and blue),
// as the revive's life glow tints the whole play.
int GreenPixels(const std::string& png) {
  const std::string bytes = lbtest::ReadFile(png);
  DecodedPicture p;
  if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &p, png)) return -1;
  int n = 0;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    const int r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
    if (g > r + 40 && g > b + 25) ++n;
  }
  return n;
}

TEST(PlayRoad, ANormalSongFromTheItemPageToTheResult) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write("play.script",
                                       std::string(kSkipTutorial) +
                                       "wait-stage 2 60000\n"
                                       "press btnStart 20000\n"
                                       "wait-stage 6 120000\n"
                                       // The whole hard chart passes players of
                                       // the song's list: its rank change first.
                                       "wait-stage 28 20000\n"
                                       "wait 1500\n"
                                       "press btnClose 5000\n"
                                       "wait-stage 6 10000\n"
                                       "wait 1000\n"
                                       "screenshot " + std::string(LANEBEAT_BINARY_DIR) + "/screens/result_road.png\n"
                                       "press Button2 5000\n"
                                       "wait-stage 7 10000\n"
                                       "quit\n");
  // Every frame is 17 ms of the game's clock, so a slow frame on a loaded
  // machine cannot land an automatic touch late; while the game waits for
  // the server its frames take real time, so those waits are never shorter
  // than they promise. The smallest screen costs a third of the drawing.
  // On a platform: the song's list is the friends', and a guest has none.
  lbtest::GameProcess game({"--dev-login", "road-tester", "--dev-platform", "2", "--dev-play", "2:4:2",
                            "--dev-autoplay", "--dev-frame-step", "17", "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  // About 60 s on a quiet machine; the bound only stops a game that hangs.
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 2 -> 6", 150000)) << game.Output() << server.Output();
  // The final report leaves with the change to the result; the result's
  // own button goes back to song selection.
  server.WaitFor("localserver: result of song");
  const std::string said = server.Output();
  EXPECT_TRUE(game.WaitFor("Game::ChangeStage 6 -> 7", 20000)) << game.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  // The start waited for the item page and the server's answer.
  const size_t start = said.find("MsgID_Play_Request");
  ASSERT_NE(start, std::string::npos) << said;
  EXPECT_LT(out.find("ScriptRunner: press btnStart"), out.find("MessageManager:send play msg!!!"));
  // 527 judge points: a report at the 501st judgement, the rest at the end.
  EXPECT_NE(said.find("localserver: report 1 with 500 notes"), std::string::npos) << said;
  EXPECT_NE(said.find("localserver: report 2 with 27 notes"), std::string::npos) << said;
  EXPECT_EQ(Count(said, "localserver: report "), 2u);
  EXPECT_EQ(Count(out, "judge ordinal="), 527u);
  // The result stage logs the play once, as the game judged it: every
  // touch on its note's frame, all perfect, the maximum score.
  EXPECT_EQ(Count(out, "PlayResult score="), 1u);
  int score = -1, maxScore = -2, g[6] = {};
  const size_t logged = out.find("PlayResult score=");
  ASSERT_NE(logged, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + logged, "PlayResult score=%d maxScore=%d grades=%d,%d,%d,%d,%d,%d", &score,
                        &maxScore, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5]),
            8);
  EXPECT_EQ(g[0], 527) << "grades " << g[1] << "," << g[2] << "," << g[3] << "," << g[4] << "," << g[5];
  EXPECT_GT(score, 0);
  EXPECT_EQ(score, maxScore);
  EXPECT_NE(said.find("MsgID_GameScore_Request"), std::string::npos) << said;
}

TEST(PlayRoad, OutOfLifeTheReviveOfferAndItsAnswer) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  // Nothing touched: the life runs out on the normal chart. The server's
  // terms grant one free revive.
  // First a pause once the play has begun (the start panel's 3 s and the
  // start answer): the offset up twice, then resume.
  const std::string script = dir.Write("revive.script",
                                       std::string(kSkipTutorial) +
                                       "wait-stage 2 60000\n"
                                       "press btnStart 20000\n"
                                       "wait 5000\n"
                                       "press ButtonPause 5000\n"
                                       "press ButtonUp 5000\n"
                                       "press ButtonUp\n"
                                       "screenshot " + std::string(LANEBEAT_BINARY_DIR) + "/screens/pause_road.png\n"
                                       "press Button1\n"
                                       "wait-shown pnlRevive 90000\n"
                                       "wait 500\n"
                                       "screenshot " + std::string(LANEBEAT_BINARY_DIR) + "/screens/revive_road.png\n"
                                       "press Button2 5000\n"
                                       "wait 5000\n"
                                       "screenshot " + std::string(LANEBEAT_BINARY_DIR) + "/screens/after_revive.png\n"
                                       "quit\n");
  lbtest::GameProcess game({"--dev-login", "road-tester", "--dev-play", "2:4:1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 110000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_NE(lbtest::ReadFile(game.DataDir() + "/Documents/publicconfig.xml").find("20"), std::string::npos)
      << "the offset kept as JudgeOffsetTime";
  const std::string said = server.Output();
  const size_t revive = said.find("subId 385");
  ASSERT_NE(revive, std::string::npos) << said;
  EXPECT_NE(said.find("localserver: sent MsgID_Revive_Response", revive), std::string::npos) << said;
  // The play paused for the offer and goes on after the answer.
  EXPECT_LT(said.find("localserver: the play paused"), revive);
  EXPECT_NE(said.find("localserver: the play resumed", revive), std::string::npos) << said;
  EXPECT_EQ(game.Output().find("Game::ChangeStage 2 -> 5"), std::string::npos);
  // The revive's full-screen glow is gone once its shield (3 s here) has
  // run out. A green note may be passing (a few thousand pixels); the glow
  // would tint most of the screen.
  const int green = GreenPixels(std::string(LANEBEAT_BINARY_DIR) + "/screens/after_revive.png");
  EXPECT_GE(green, 0);
  EXPECT_LT(green, 960 * 640 / 20);
}

// The server scores the reports by the game's own rules: the result's
// score is the one the play counted, and the result screen shows it, with
// the experience the server's terms give a song played to its end.
TEST(PlayRoad, TheServersScoreIsTheOneThePlayCounted) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write("score.script", std::string(kSkipTutorial) +
                                                           "wait-stage 2 60000\n"
                                                           "press btnStart 20000\n"
                                                           "wait-stage 6 150000\n"
                                                           "wait-shown btnExp 10000\n"
                                                           "wait 3000\n"
                                                           "screenshot " + std::string(LANEBEAT_BINARY_DIR) +
                                                           "/screens/result_score.png\n"
                                                           "quit\n");
  lbtest::GameProcess game({"--dev-login", "score-tester", "--dev-play", "1:4:1", "--dev-autoplay",
                            "--dev-frame-step", "17", "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  int played = -1, maxScore = -2, scored = -3, shown = -4;
  const size_t logged = out.find("PlayResult score=");
  ASSERT_NE(logged, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + logged, "PlayResult score=%d maxScore=%d", &played, &maxScore), 2);
  const size_t answered = said.find("localserver: result of song 1 chart 2: ");
  ASSERT_NE(answered, std::string::npos) << said;
  ASSERT_EQ(std::sscanf(said.c_str() + answered, "localserver: result of song 1 chart 2: %d points", &scored), 1);
  const size_t screen = out.find("SummarizeStage::ShowResult score=");
  ASSERT_NE(screen, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + screen, "SummarizeStage::ShowResult score=%d", &shown), 1);
  EXPECT_EQ(played, 129060) << "every note perfect on song 1, four lanes, normal";
  EXPECT_EQ(played, maxScore);
  EXPECT_EQ(scored, played);
  EXPECT_EQ(shown, played);
  // play.txt's parts 20, 8 and 4: the screen shows their sum.
  const size_t told = said.find(", experience ", answered);
  ASSERT_NE(told, std::string::npos) << said;
  EXPECT_EQ(said.substr(told, said.find('\n', told) - told), ", experience 20+8+4");
  const size_t summed = out.find(" experience=", screen);
  ASSERT_NE(summed, std::string::npos) << out;
  EXPECT_EQ(out.substr(summed, out.find('\n', summed) - summed), " experience=32");
}

// The headless form: the run ends on the settled result, and the
// screenshot at exit shows it. The server announces a level-up and a rank
// change with the result; the level-up popup comes first (its picture
// taken once the intro has played) and its continue button returns to the
// result, which runs no further checks, so the rank change never shows.
TEST(PlayRoad, ALevelUpAfterTheResultAndTheHeadlessScreenshot) {
  // The built server folder, with a level-up in its play terms and a rank
  // list the play passes.
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, {{"play.txt", lbtest::BuiltServerFile("play.txt") + "level-up 5 -3 200 2 250\n"},
                                {"ranks.txt", lbtest::RanksAPlayPasses()}});
  lbtest::LocalServerProcess server({"--data", data.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string popup = std::string(LANEBEAT_BINARY_DIR) + "/screens/level_up_road.png";
  std::remove(popup.c_str());
  const std::string script = dir.Write("result.script",
                                       std::string(kSkipTutorial) +
                                       "wait-stage 2 60000\n"
                                       "press btnStart 20000\n"
                                       "wait-stage 29 150000\n"
                                       "wait 2500\n"
                                       "screenshot " + popup + "\n"
                                       "press btnShare 5000\n"
                                       "wait-stage 6 10000\n"
                                       "wait 1500\n"
                                       "quit\n");
  const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/result_headless.png";
  std::remove(shot.c_str());
  // On a platform: a guest has no friends to pass.
  lbtest::GameProcess game({"--dev-login", "road-tester", "--dev-platform", "2", "--dev-play", "1:4:0",
                            "--dev-autoplay", "--dev-frame-step", "17", "--script", script, "--frames", "30000",
                            "--screenshot", shot},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const size_t up = out.find("Game::ChangeStage 6 -> 29");
  ASSERT_NE(up, std::string::npos) << out;
  const size_t back = out.find("Game::ChangeStage 29 -> 6", up);
  ASSERT_NE(back, std::string::npos) << out;
  EXPECT_LT(out.find("ScriptRunner: press btnShare", up), back) << "the popup waits for continue";
  EXPECT_GT(lbtest::ReadFile(popup).size(), 1000u) << "the popup's picture";
  EXPECT_EQ(out.find("-> 28"), std::string::npos) << "the rank change is not shown after a level-up";
  const std::string png = lbtest::ReadFile(shot);
  ASSERT_GT(png.size(), 8u) << "no screenshot at exit";
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace

// `--dev-play papa:SONG_ID:DIFFICULTY`, the real game against the real
// local server: from the main page through the PaPa loading (the song's
// audio, large cover and chart package fetched over HTTP) to the PaPa play
// stage, which loads the chart, says what it holds and plays its notes
// under the moving camera, with the play screen over it: the item page,
// the role panel that comes and goes, the pause popup and its way back to
// the PaPa songs; and the ways the option is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/play_result_line.h"
#include "support/road_text.h"
#include "support/temp_dir.h"
#include "tools/chartpack/papa_text.h"

namespace {

using lbtest::kSkipTutorial;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PaPaDevPlay, FromTheMainPageThroughTheLoadingToThePlayStage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script =
      dir.Write("papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\nwait 200\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-tester", "--dev-play", "papa:1:1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("PaPaGameStage: chart", 90000)) << game.Output() << server.Output();
  EXPECT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 10000));
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  const size_t loading = out.find("Game::ChangeStage 25 -> 35");
  ASSERT_NE(loading, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 35 -> 33", loading), std::string::npos) << out;

  // The package was fetched, with the audio and the large cover.
  const std::string said = server.Output();
  for (const char* file : {"first_light.mp3", "first_light_ipad.jpg", "first_light_Papa_Easy.zip"})
    EXPECT_NE(said.find(std::string("localserver: http GET /res/song/first_light/") + file + " 20"),
              std::string::npos)
        << file << "\n" << said;

  // The chart's counts, as its text gives them.
  chartpack::PaPaChart text;
  std::string error;
  ASSERT_TRUE(chartpack::ParsePaPaText(
      Slurp(std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/first_light/first_light_Papa_Easy.papa"), text, error))
      << error;
  int taps = 0, slides = 0, holds = 0, holdSlides = 0, last = 0;
  for (const chartpack::PaPaNote& n : text.notes) {
    taps += n.type == "CNoteSingle";
    slides += n.type == "CNoteSlide";
    holds += n.type == "CNoteLong";
    holdSlides += n.type == "CNoteLongSlide";
    last = std::max(last, n.IsHold() ? n.endTick : n.tick);
  }
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "PaPaGameStage: chart first_light_Papa_Easy.mde: %zu notes (taps %d, slides %d, holds %d, hold "
                "slides %d), last tick %d, tempo entries %zu, camera keys %zu",
                text.notes.size(), taps, slides, holds, holdSlides, last, text.tempos.size(), text.cameras.size());
  EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out.substr(out.find("PaPaGameStage: chart"));
}

// Two pictures of the play 1.5 s apart, once the server let it start,
// differ (the notes fly, the camera glides), and neither is the main page (a second run on the same folder).
TEST(PaPaDevPlay, ThePlayMovesUnderTheCamera) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  auto shot = [](const char* name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; };
  const std::string first = shot("walk_papa_play_1.png"), second = shot("walk_papa_play_2.png"),
                    main = shot("walk_papa_main.png");
  for (const std::string& file : {first, second, main}) std::remove(file.c_str());
  const std::string script = dir.Write(
      "papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\npress btnStart 20000\nwait 5000\nscreenshot " + first +
                         "\nwait 1500\nscreenshot " + second + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-tester", "--dev-play", "papa:1:1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string mainScript = dir.Write("main.script", "wait-stage 25 60000\nwait 1500\nscreenshot " + main + "\nquit\n");
  lbtest::GameProcess again({"--dev-login", "papa-tester", "--script", mainScript}, server.GamePort(),
                            server.NotifyPort(), server.HttpPort(), game.DataDir());
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << again.Output();
  EXPECT_EQ(again.Stop(), 0);

  const std::string a = Slurp(first), b = Slurp(second), m = Slurp(main);
  ASSERT_GT(a.size(), 1000u) << game.Output();
  ASSERT_GT(b.size(), 1000u);
  ASSERT_GT(m.size(), 1000u) << again.Output();
  EXPECT_NE(a, b);
  EXPECT_NE(a, m);
  EXPECT_NE(b, m);
}

// The play screen over the scene, as a player meets it: the item page's
// start, the role panel in and out again, the HUD, the pause popup (a
// picture of its own) and its quit button back to the PaPa song list.
TEST(PaPaDevPlay, TheHudItsRolePanelAndThePausePopup) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  auto shot = [](const char* name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; };
  const std::string panel = shot("walk_papa_role_panel.png"), hud = shot("walk_papa_hud.png"),
                    paused = shot("walk_papa_pause.png");
  for (const std::string& file : {panel, hud, paused}) std::remove(file.c_str());
  const std::string script = dir.Write(
      "papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\npress btnStart 20000\nwait 1200\nscreenshot " +
                         panel + "\nwait 4500\nscreenshot " + hud + "\npress BtnPause\nwait 300\nscreenshot " + paused +
                         "\npress Button2\nwait-stage 34 10000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-tester", "--dev-play", "papa:1:1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("Game::ChangeStage 33 -> 34"), std::string::npos) << out;
  EXPECT_EQ(out.find("the PaPa play layer's saved-judgement effects is not built"), std::string::npos);
  // The item slots' icons come from the song resource server.
  const std::string a = Slurp(panel), b = Slurp(hud), c = Slurp(paused);
  ASSERT_GT(a.size(), 1000u) << out;
  ASSERT_GT(b.size(), 1000u);
  ASSERT_GT(c.size(), 1000u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c) << "the pause popup shows over the HUD";
}

// A whole song played by `--dev-autoplay` on fixed frames against the
// local server: the play starts with the server (387), every note is
// touched where the scene shows it and judged best, the report and result
// go out (389, 391) and the result screen follows with the server's answer
// (392) and rank (414): the whole play tops the song's list, so the rank
// change comes first; the result's button leads back to the PaPa songs.
// Pictures mid-song and of the result.
TEST(PaPaDevPlay, AutoplayScoresTheChartsMaximum) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/papa_play.png";
  const std::string result = std::string(LANEBEAT_BINARY_DIR) + "/screens/walk_papa_result.png";
  for (const std::string& file : {shot, result}) std::remove(file.c_str());
  const std::string script = dir.Write(
      "papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\npress btnStart 20000\nwait 9000\n"
                                                  "screenshot " + shot + "\nwait-stage 37 120000\n"
                                                  "wait-stage 28 20000\nwait 1500\npress btnClose 5000\n"
                                                  "wait-stage 37 10000\nwait 3000\n"
                                                  "screenshot " + result + "\npress Button2 5000\n"
                                                  "wait-stage 34 10000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-tester", "--dev-play", "papa:1:1", "--dev-autoplay",
                            "--dev-frame-step", "17", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("send play msg!!!"), std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 33 -> 37"), std::string::npos) << out;

  // One result line; the score equals the maximum, every judgement best.
  lbtest::PlayResultLine played;
  ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &played)) << out;
  EXPECT_EQ(out.find("PlayResult score=", out.find("PlayResult score=") + 1), std::string::npos);
  const int score = played.score, maxScore = played.maxScore;
  EXPECT_GT(maxScore, 0);
  EXPECT_EQ(score, maxScore);
  EXPECT_GT(played.grades[0], 0);
  EXPECT_EQ(played.grades[1] + played.grades[2] + played.grades[3], 0);
  size_t judged = 0;
  for (size_t p = out.find("papa judge index="); p != std::string::npos; p = out.find("papa judge index=", p + 1)) {
    ++judged;
    const std::string line = out.substr(p, out.find('\n', p) - p);
    EXPECT_NE(line.find(" grade=0 final=0 "), std::string::npos) << line;
  }
  EXPECT_EQ(judged, static_cast<size_t>(played.grades[0]));

  const std::string said = server.Output();
  for (const char* line : {"localserver: PaPa play of song 1 difficulty 1", "localserver: PaPa report of ",
                           "localserver: PaPa result of song 1 difficulty 1", "received MsgID_PaPaResult_Request",
                           "sent MsgID_PaPaResult_Response", "sent MsgID_PaPaPlayerInfo_Notify"})
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  ASSERT_GT(Slurp(shot).size(), 1000u);

  // The result screen stands on the play's score, then the songs' list.
  const size_t entered = out.find("PaPaSummarizeStage::Enter score=");
  ASSERT_NE(entered, std::string::npos) << out;
  int shown = -1;
  ASSERT_EQ(std::sscanf(out.c_str() + entered, "PaPaSummarizeStage::Enter score=%d", &shown), 1);
  EXPECT_GT(shown, 0);
  EXPECT_NE(said.find("localserver: PaPa result of song 1 difficulty 1: score " + std::to_string(shown)),
            std::string::npos)
      << shown << "\n" << said;
  EXPECT_NE(said.find("localserver: PaPa rank 1 (was 0), past friend-mira"), std::string::npos) << said;
  EXPECT_NE(out.find("Game::ChangeStage 37 -> 28"), std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 37 -> 34"), std::string::npos) << out;
  EXPECT_GT(Slurp(result).size(), 1000u);
}

// A play with misses (the autoplay leaves every third note): the score and
// the counts by grade the play made are the server's in its answer 392 and
// the result screen's, whose figures come from that answer.
TEST(PaPaDevPlay, AutoplayScoresAPlayWithMissesAsTheServerAndTheResultDo) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/papa_result_misses.png";
  std::remove(shot.c_str());
  const std::string script = dir.Write(
      "papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\npress btnStart 20000\n"
                                                  "wait-stage 37 150000\nwait 3000\nscreenshot " + shot + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-misser", "--dev-play", "papa:1:1", "--dev-autoplay",
                            "--dev-autoplay-skip", "3", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_NE(out.find("PaPaAutoplay: note 2 left untouched"), std::string::npos) << out;
  EXPECT_EQ(out.find("PaPaAutoplay: note 0 left untouched"), std::string::npos);

  lbtest::PlayResultLine result;
  ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &result)) << out;
  const int score = result.score, maxScore = result.maxScore;
  EXPECT_GT(score, 0);
  EXPECT_LT(score, maxScore);
  EXPECT_GT(result.grades[3], 0) << "the notes left untouched are missed";
  const std::string grades = result.Grades();

  const size_t answered = said.find("localserver: PaPa result of song 1 difficulty 1: score ");
  ASSERT_NE(answered, std::string::npos) << said;
  int scored = -3;
  char serverGrades[64] = {};
  ASSERT_EQ(std::sscanf(said.c_str() + answered, "localserver: PaPa result of song 1 difficulty 1: score %d stars %*d "
                                                 "grades %63s",
                        &scored, serverGrades),
            2)
      << said.substr(answered, 120);
  EXPECT_EQ(scored, score);
  EXPECT_EQ(serverGrades, grades);

  const size_t entered = out.find("PaPaSummarizeStage::Enter score=");
  ASSERT_NE(entered, std::string::npos) << out;
  int shown = -4;
  char shownGrades[64] = {};
  ASSERT_EQ(std::sscanf(out.c_str() + entered, "PaPaSummarizeStage::Enter score=%d best=%*d stars=%*d newBest=%*d "
                                               "from=%*d grades=%63s",
                        &shown, shownGrades),
            2)
      << out.substr(entered, 160);
  EXPECT_EQ(shown, score);
  EXPECT_EQ(shownGrades, grades);
  EXPECT_GT(Slurp(shot).size(), 1000u);
}

TEST(PaPaDevPlay, RefusedWithoutALoginOrWithoutATableRow) {
  lbtest::TempDir data;
  const std::string folders = std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  const auto run = [](const std::string& args) {
    const lbtest::CommandOutcome ran = lbtest::RunLanebeat(args);
    return std::pair{WIFEXITED(ran.status) ? WEXITSTATUS(ran.status) : -1, ran.out};
  };
  for (const char* bad : {"--dev-play papa:1:1", "--dev-play papa:1:0 --dev-login x", "--dev-play papa:1:4 --dev-login x",
                          "--dev-play papa:0:1 --dev-login x", "--dev-play papa:1 --dev-login x"}) {
    const auto [status, out] = run(std::string("--headless --frames 1 ") + bad + folders);
    EXPECT_EQ(status, 2) << bad << "\n" << out;
  }
  EXPECT_NE(run("--headless --frames 1 --dev-play papa:1:1" + folders).second.find("needs --dev-login"),
            std::string::npos);

  // Logged in, a song without a row of table 17 ends the run.
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write("papa.script", std::string(kSkipTutorial) + "wait 30000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-tester", "--dev-play", "papa:9:2", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("no PaPa song 9 of difficulty 2", 90000)) << game.Output();
  for (int waited = 0; waited < 10000 && game.Running(); waited += 20) ::usleep(20000);
  EXPECT_EQ(game.Stop(), 3);
  EXPECT_EQ(game.Output().find("-> 35"), std::string::npos);
}

}  // namespace

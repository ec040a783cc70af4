// A first clear in the real game against the real local server: First
// Light's normal chart played to its end opens its hard chart, and the
// notice saying so comes up while the result's score still rolls. The
// screenshot's drawn-text check (every road screenshot runs it) holds the
// notice's text whole over the rolling digits; the run would stop on a
// fault.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::kSkipTutorial;
using lbtest::ScreenPath;

TEST(ResultAlertRoad, TheFirstClearsNoticeStandsWholeOverTheRollingScore) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script =
      dir.Write("clear.script", std::string(kSkipTutorial) +
                                    "wait-stage 2 60000\npress btnStart 20000\nwait-stage 6 150000\n"
                                    "wait-shown btnConfirm 20000\nwait 200\nscreenshot " +
                                    ScreenPath("result_first_clear.png") +
                                    "\nkey Return\nwait 3000\nscreenshot " + ScreenPath("result_first_clear_rolled.png") +
                                    "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "first-clear", "--dev-play", "1:4:1", "--dev-autoplay",
                            "--dev-frame-step", "17", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(240000)) << server.Output();
  const std::string out = game.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_FALSE(Has(out, "lanebeat: text check of")) << out;
  // The notice came with the result, while the score rolled, and Return
  // answered it.
  const size_t shown = out.find("SummarizeStage::ShowResult");
  ASSERT_NE(shown, std::string::npos) << out;
  EXPECT_TRUE(Has(out.substr(shown), "The hard chart of this song is open now")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Return presses btnConfirm on stage 6")) << out;
  EXPECT_GT(lbtest::ReadFile(ScreenPath("result_first_clear.png")).size(), 1000u);
}

}  // namespace

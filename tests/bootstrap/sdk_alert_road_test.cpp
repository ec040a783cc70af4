// The SDK's own alerts over the real game's main page: the text alert,
// closed by its cancel button (its block runs, then the dismissal is
// posted), a notice alert of the white style and the failed loading
// overlay, each pictured.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;
using lbtest::kSkipTutorial;

// One round of the test. The kind goes into both the login name and the --dev-sdk argument; the
// close name is first waited for, then pressed.
struct Kind {
  const char* kind;
  const char* shot;
  const char* close;  // the button the script presses
};

// One server serves all rounds, while each round starts a new game with its own login, such as
// alert-text.
TEST(SdkAlertRoad, EachAlertKindComesUpOverTheMainPageAndItsButtonClosesIt) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  for (const Kind k : {Kind{"text", "sdk_alert_text_game.png", "AHAlertCancel"},
                       Kind{"notice", "sdk_alert_notice_game.png", "btnNoticeClose"},
                       Kind{"loading", "sdk_alert_loading_game.png", "AHAlertCancel"}}) {
    SCOPED_TRACE(k.kind);
    const std::string shot = ScreenPath(k.shot), after = ScreenPath(std::string("closed_") + k.shot);
    // Pictures of an earlier run are removed first, so the size checks below cannot pass on old
    // files. The result is ignored, since on a first run there is nothing to remove.
    std::remove(shot.c_str());
    std::remove(after.c_str());
    lbtest::TempDir dir;
    const std::string script =
        dir.Write("alert.script", std::string(kSkipTutorial) + "wait-stage 25 60000\nwait-shown " + k.close +
                                      " 10000\nwait 800\nscreenshot " + shot + "\npress " + k.close +
                                      "\nwait 800\nscreenshot " + after + "\nquit\n");
    lbtest::GameProcess game({"--dev-login", std::string("alert-") + k.kind, "--script", script, "--dev-sdk",
                              std::string("show-alert:") + k.kind},
                             server.GamePort(), server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output();
    // The opening bracket matters: it tells the line of the call from the "show-alert: the cancel
    // block ran" line looked for below.
    const size_t call = out.find("lanebeat: --dev-sdk show-alert (");
    ASSERT_NE(call, std::string::npos) << out;
    // " -> true" is 8 characters long, so the cut compares exactly the result printed after the
    // call; " -> false" would be cut to " -> fals" and fail.
    EXPECT_EQ(out.substr(out.find(" -> ", call), 8), " -> true") << out;
    const size_t ran = out.find("lanebeat: --dev-sdk show-alert: the cancel block ran");
    const size_t posted = out.find("AHAlertView: nAHAlertViewDismissed posted");
    ASSERT_NE(ran, std::string::npos) << out;
    ASSERT_NE(posted, std::string::npos) << out;
    // Both are offsets of a first occurrence in the same output, so the smaller one was printed
    // earlier.
    EXPECT_LT(ran, posted) << "the block runs before the dismissal is posted";
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
    EXPECT_GT(lbtest::ReadFile(after).size(), 1000u) << after;
  }
}

}  // namespace

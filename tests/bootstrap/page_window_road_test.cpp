// The SDK's page window and pause advertisement, through real programs: a
// first guest run opens the local server's front page in the page window,
// opens and cancels its share sheet, closes it, and stores the SDK server's
// ads; the second shows the pause advertisement, whose gallery moves on by
// itself, and whose button reaches the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;

// The SDK's own notices stay away: only one SDK window is up at a time.
const char* kNoNotices = "<key>NeedNotice</key><false/>";

TEST(PageWindowRoad, ThePageWindowItsShareSheetAndThePauseAdvertisement) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string page = ScreenPath("web_view.png"), sheet = ScreenPath("share_sheet.png"),
                    ad = ScreenPath("pause_ad.png"), adNext = ScreenPath("pause_ad_next.png");
  for (const std::string& shot : {page, sheet, ad, adNext}) ::unlink(shot.c_str());
  const std::string front = "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/";
  lbtest::GameProcess first({"--script", scripts.Write("first.script",
                                                       "wait-stage 0 30000\n"
                                                       "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
                                                       "tap 480 320\nwait 600\ntap 480 320\n"
                                                       "wait 900\npress Click\nwait 1500\npress BtnGuestMask\n"
                                                       "wait-stage 11 60000\npress btnSkip 10000\n"
                                                       "wait-stage 25 30000\nwait-shown btnClose 10000\nwait 1500\n"
                                                       "screenshot " + page + "\n"
                                                       "press btnShare\nwait 800\nscreenshot " + sheet + "\n"
                                                       "press shareCancel\nwait 800\npress btnBrowser\nwait 300\n"
                                                       "press btnClose\nwait 5000\nquit\n"),
                             "--dev-sdk", "open-page:" + front},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), "", kNoNotices);
  ASSERT_TRUE(first.WaitForExit(150000)) << first.Output();
  EXPECT_EQ(first.Stop(), 0) << first.Output();
  const std::string out = first.Output();
  EXPECT_NE(out.find("lanebeat: --dev-sdk open-page"), std::string::npos) << out;
  EXPECT_NE(server.Output().find("http GET / 200"), std::string::npos) << server.Output();
  // The page's address goes to the desktop, which headless runs refuse.
  EXPECT_NE(out.find("OpenUrl no desktop to open " + front), std::string::npos) << out;
  EXPECT_NE(server.Output().find("ads 3 positions 2"), std::string::npos) << server.Output();

  lbtest::GameProcess again({"--script", scripts.Write("second.script",
                                                       "wait-stage 0 30000\nwait 1500\npress BtnGuestMask\n"
                                                       "wait-stage 25 60000\nwait-shown AD_RESUME 10000\n"
                                                       "wait 500\nscreenshot " + ad + "\n"
                                                       "wait 3500\nscreenshot " + adNext + "\n"
                                                       "press AD_RESUME\nwait 1000\nquit\n"),
                             "--dev-sdk", "show-ad"},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), first.DataDir(), kNoNotices);
  ASSERT_TRUE(again.WaitForExit(120000)) << again.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  const std::string second = again.Output();
  EXPECT_NE(second.find("LQPlatform::LQShowAD: 3 pause advertisements"), std::string::npos) << second;
  EXPECT_NE(second.find("lanebeat: --dev-sdk show-ad (0 bytes) -> true"), std::string::npos) << second;
  EXPECT_NE(second.find("MyLQObserver: ad button AD_RESUME"), std::string::npos) << second;
  for (const std::string& shot : {page, sheet, ad, adNext}) EXPECT_TRUE(lb::IsRegularFile(shot)) << shot;
}

}  // namespace

// The SDK's notices on screen, through real programs: a first guest run
// stores the SDK server's notices; the second reaches the main page, where
// the game asks for its alert notices: they come one after another, each
// closed by its close button, while the banner notice runs across the top.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

bool Stored(const std::string& server) {
  return server.find("sdk /notice/gather_data/ sig ok body ok notices 6") != std::string::npos;
}

TEST(NoticeRoad, StoredNoticesComeOneAfterAnotherOnTheMainPageWithTheBannerAbove) {
  lbtest::LocalServerProcess server({"--sdk-notices"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess first({"--script", scripts.Write("first.script",
                                                       "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\n"
                                                       "tap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
                                                       "wait 900\npress Click\nwait 1500\npress BtnGuestMask\n"
                                                       "wait-stage 11 60000\nwait 20000\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(first.WaitFor("Game::ChangeStage 0 -> 25", 90000)) << first.Output() << server.Output();
  // The notices come with the answer to a device report, soon after the
  // login; the game stores the answer on its next frames and runs on for
  // twenty seconds of its clock before it quits.
  ASSERT_TRUE(first.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << first.Output() << server.Output();
  ASSERT_TRUE(Stored(server.Output())) << first.Output() << server.Output();
  first.Stop();

  const std::string alert = ScreenPath("notice_alert.png"), next = ScreenPath("notice_alert_next.png"),
                    banner = ScreenPath("notice_banner.png"), picture = ScreenPath("notice_alert_picture.png");
  ::unlink(alert.c_str());
  ::unlink(next.c_str());
  ::unlink(banner.c_str());
  ::unlink(picture.c_str());
  lbtest::GameProcess again({"--script", scripts.Write("second.script",
                                                       "wait-stage 0 30000\nwait 1500\npress BtnGuestMask\n"
                                                       "wait-stage 25 60000\nwait-shown btnNoticeClose 10000\n"
                                                       "wait 500\nscreenshot " + alert + "\n"
                                                       "press btnNoticeClose\nwait 600\nwait-shown btnNoticeClose 5000\n"
                                                       "screenshot " + next + "\n"
                                                       "press btnNoticeClose\nwait 600\nwait-shown btnNoticeClose 5000\n"
                                                       "screenshot " + picture + "\n"
                                                       "press btnNoticeClose\nwait 1500\n"
                                                       "screenshot " + banner + "\nquit\n"),
                             "--dev-sdk", "show-notices:1:12"},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), first.DataDir());
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << again.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  const std::string out = again.Output();
  // The game's own call, then the banner call; the alerts in the store's
  // order, the next one only once the one before is closed.
  EXPECT_NE(out.find("LQPlatform::LQShowNotice type=0 scene=12: 3 notices"), std::string::npos) << out;
  EXPECT_NE(out.find("AnnouncementManager: notice n_welcome style 3 (0 waiting)"), std::string::npos) << out;
  EXPECT_NE(out.find("AnnouncementManager: notice n_maintenance style 3 (1 waiting)"), std::string::npos) << out;
  EXPECT_NE(out.find("AnnouncementManager: notice n_picture style 3 (0 waiting)"), std::string::npos) << out;
  EXPECT_NE(out.find("AnnouncementManager: banner style 3 (1 texts)"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "AnnouncementManager: notice "), 3u) << out;
  EXPECT_EQ(out.find("has no layout"), std::string::npos) << out;
  for (const std::string& shot : {alert, next, picture, banner}) EXPECT_TRUE(lb::IsRegularFile(shot)) << shot;
}

}  // namespace

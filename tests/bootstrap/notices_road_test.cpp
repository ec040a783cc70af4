// The operator's notices and the in-game notices in the real game against
// the real local server. With the shipped notices a fresh start asks for
// the list (1501), fetches the picture notice's picture from the server's
// notice/ folder and shows the popup over the login screen, without the
// race invitation; closing it lets the login go on. The main page's notice
// button opens the in-game notices of table 9.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

TEST(NoticesRoad, TheNoticesBeforeTheLoginThenTheInGameNotices) {
  const std::string notices = std::string(LANEBEAT_BINARY_DIR) + "/server/notices.txt";
  lbtest::LocalServerProcess server({"--dump", "--notices", notices});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  // Named apart from the notice screen tests' own pictures.
  const auto shots = {"notices_road_public_notice.png", "notices_road_public_notice_next.png",
                      "notices_road_inner_notice.png", "notices_road_inner_notice_picture.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "notices.script",
      "wait-shown btnClose 30000\nwait 1000\nscreenshot " + ScreenPath("notices_road_public_notice.png") +
          // The popup's own next arrow: a text page's link button is a "Button2" too.
          "\npress Button3\nwait 800\nscreenshot " + ScreenPath("notices_road_public_notice_next.png") +
          "\npress btnClose\nwait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
          "press BtnNotice 10000\nwait-shown btnClose 5000\nwait 1000\nscreenshot " +
          ScreenPath("notices_road_inner_notice.png") +
          "\npress Button3\nwait 1500\nscreenshot " + ScreenPath("notices_road_inner_notice_picture.png") +
          "\npress btnClose\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "notice-reader", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 170000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(dump, "msgId 1501\n")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: sent MsgID_YARN_FetchPost_Response")) << dump;
  EXPECT_TRUE(Has(dump, "http GET /notice/welcome.png 20")) << dump;
  EXPECT_TRUE(Has(dump, "http GET /res/notice/weekend.png 20")) << dump;
  EXPECT_TRUE(Has(out, "PublicNotify: MsgID_YARN_FetchPost_Response")) << out;
  // The login goes out only once the notices were closed.
  const size_t closed = out.find("ScriptRunner: press btnClose");
  const size_t login = out.find("send login msg");
  ASSERT_NE(closed, std::string::npos) << out;
  ASSERT_NE(login, std::string::npos) << out;
  EXPECT_GT(login, closed) << out;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace

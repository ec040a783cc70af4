// Pages drawn in the SDK's page windows, through real programs: the main
// page's activity button opens the local server's activity page in the
// SDK browser (its title in the bar, its text and picture on the page, the
// answer the game gave its script, its share picture, its bars hidden by
// a drag), a tap on its second link loads the next page and Back returns;
// a short page brings hidden bars back and Escape closes the window;
// with `--lumo-page page` the player signs in on the Lumo login page's
// form, whose code comes back through the redirect the login watches; a
// notice of the web-page kind shows its page over the main page, hands
// its store link on and closes itself through the alert's bridge; and
// the token a Lumo login stores in the Lumo site is read back by that
// site's front page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;

// Pixels near a colour inside a rectangle of the shot.
int Near(const lb::FrameImage& shot, int left, int top, int right, int bottom, uint32_t rgb, int tolerance) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t p = shot.PixelAt(x, y);
      const int dr = int(p >> 24) - int(rgb >> 16), dg = int(p >> 16 & 0xFF) - int(rgb >> 8 & 0xFF),
                db = int(p >> 8 & 0xFF) - int(rgb & 0xFF);
      n += std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance ? 1 : 0;
    }
  return n;
}

TEST(PageRoad, TheActivityPageIsDrawnItsSecondLinkLoadsTheNextPageAndBackReturns) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("page_activity.png"), next = ScreenPath("page_activity_next.png"),
                    scrolled = ScreenPath("page_activity_scrolled.png");
  for (const std::string& s : {shot, next, scrolled}) std::remove(s.c_str());
  const std::string script = dir.Write("page.script",
                                       "wait-stage 11 60000\npress btnSkip 10000\n"
                                       "wait-stage 25 60000\nwait 1000\npress ButtonActivity 10000\nwait 500\npress BtnFete 10000\n"
                                       "wait-shown pageHref:activity2.html 20000\nwait 1500\n"
                                       "screenshot " + shot + "\n"
                                       "press btnShare\nwait 800\npress shareCell0\nwait 800\n"
                                       "drag 480 500 480 200 400\nwait 800\nscreenshot " + scrolled + "\n"
                                       "drag 480 200 480 560 400\nwait 800\n"
                                       "press pageLink2\nwait-shown pageHref:activity.html 20000\nwait 300\n"
                                       "screenshot " + next + "\n"
                                       "press btnBack\nwait-shown pageHref:activity2.html 20000\n"
                                       "press btnClose\nwait 800\nquit\n");
  lbtest::GameProcess game({"--dev-login", "page-reader", "--dev-frame-step", "16", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "http GET /fete/gac/da_gclumo.html 200")) << said;
  EXPECT_TRUE(Has(said, "http GET /fete/gac/banner.png 200")) << said;
  EXPECT_TRUE(Has(said, "http GET /fete/gac/activity2.html 200")) << said;
  EXPECT_EQ(Count(out, "LQGameWebViewController: page \"Spring Rhythm Challenge\" loaded"), 2u) << out;
  EXPECT_EQ(Count(out, "LQGameWebViewController: page \"Ranking rewards\" loaded"), 1u) << out;
  // The page's script asked the window's handler and shows its answer.
  EXPECT_TRUE(Has(out, "activity page: the game answered \"Response from testObjcCallback\"")) << out;
  // The share picture is the page as drawn: far more than one colour.
  std::smatch colours;
  ASSERT_TRUE(std::regex_search(out, colours, std::regex("share picture of the page 960x528, (over )?([0-9]+) colours")))
      << out;
  EXPECT_GT(std::stoi(colours[2]), 50) << out;

  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  // The page's own colours: its blue head band, its cream ground and the
  // banner's lanes (pixels of the picture's left end).
  EXPECT_GT(Near(page, 0, 56, 960, 140, 0x24375A, 6), 20000) << "the page's head band";
  EXPECT_GT(Near(page, 0, 140, 960, 584, 0xF4F1EA, 6), 20000) << "the page's ground";
  EXPECT_GT(Near(page, 0, 140, 960, 584, 0x2F7DD1, 30), 300) << "the banner picture";
  // The banner (480 x 120) at its own size where the page puts it: its box
  // starts 42 px in (margin 24, border 2, padding 16). Its row of yellow
  // note marks (24 px wide, every 48 px, rows 92 to 103) gives its place
  // and size on the shot.
  int left = 960, right = -1, top = 640, bottom = -1;
  for (int y = 56; y < 584; ++y)
    for (int x = 0; x < 960; ++x)
      if (Near(page, x, y, x + 1, y + 1, 0xFFD640, 24) == 1) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(left, 42) << "the banner's left edge";
  EXPECT_EQ(right, 42 + 455) << "the banner's last note mark: drawn at its own width";
  EXPECT_EQ(bottom - top, 11) << "the marks' rows: drawn at its own height";
  const int bannerTop = top - 92;
  EXPECT_EQ(Near(page, 44, bannerTop + 1, 64, bannerTop + 118, 0xFFFFFF, 8), 0) << "the banner fills its box";
  EXPECT_GT(Near(page, 44, bannerTop - 6, 520, bannerTop - 1, 0xFFFFFF, 8), 1800) << "white above the banner";
  EXPECT_EQ(Near(page, 523, bannerTop + 1, 900, bannerTop + 118, 0x2F7DD1, 40), 0) << "nothing of it right of its box";
  EXPECT_GT(Near(page, 0, 140, 960, 584, 0x2B2B2B, 40), 300) << "the page's text";
  EXPECT_GT(Near(page, 300, 0, 660, 56, 0xFFFFFF, 40), 60) << "the title in the bar";
  lb::FrameImage second;
  ASSERT_TRUE(lb::ReadPng(next, &second)) << out;
  EXPECT_GT(Near(second, 0, 56, 960, 140, 0x5A2436, 6), 20000) << "the next page's head band";
  // The game's answer is for the page's log only: nothing in the prize
  // colour under the links (the page's own prize words stand above them).
  EXPECT_LT(Near(page, 0, 440, 960, 584, 0xB8461B, 40), 20) << "the bridge's answer is never shown to the player";
  // Dragged down the page in landscape: the bars are gone, the page fills
  // the window (its cream ground where the tool bar was).
  lb::FrameImage moved;
  ASSERT_TRUE(lb::ReadPng(scrolled, &moved)) << out;
  EXPECT_LT(Near(page, 0, 600, 960, 640, 0xF4F1EA, 6), 1000) << "the tool bar before";
  EXPECT_GT(Near(moved, 0, 600, 960, 640, 0xF4F1EA, 6) + Near(moved, 0, 600, 960, 640, 0xFFFFFF, 6), 20000)
      << "the page where the tool bar was";
}

// No page window traps the player: a drag down a tall page hides the bars,
// its link to a short page that cannot scroll brings them back (the close
// button on screen again), Escape closes the window as that button does,
// and the next Escape is the main page's.
TEST(PageRoad, TheBarsComeBackOnAShortPageAndEscapeClosesTheWindow) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string hidden = ScreenPath("page_bars_hidden.png"), back = ScreenPath("page_bars_back.png");
  for (const std::string& s : {hidden, back}) std::remove(s.c_str());
  const std::string notes = "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/pages/song_notes.html";
  const std::string script = dir.Write("bars.script",
                                       "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\n"
                                       "wait-shown pageHref:brief.html 20000\nwait 1500\n"
                                       "drag 480 500 480 150 400\nwait 800\nscreenshot " + hidden + "\n"
                                       "press pageHref:brief.html 10000\n"
                                       "wait-shown pageHref:song_notes.html 20000\nwait-shown btnClose 5000\nwait 800\n"
                                       "screenshot " + back + "\n"
                                       "key Escape\nwait 800\nkey Escape\nwait 800\nquit\n");
  lbtest::GameProcess game({"--dev-login", "bar-reader", "--dev-frame-step", "16", "--dev-sdk", "open-page:" + notes,
                            "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "http GET /pages/brief.html 200")) << said;
  EXPECT_TRUE(Has(out, "LQGameWebViewController: page \"The short version\" loaded")) << out;
  const size_t closes = out.find("keyboard: Escape closes the SDK window in front");
  ASSERT_NE(closes, std::string::npos) << out;
  EXPECT_NE(out.find("keyboard: Escape on stage 25: nothing to go back with", closes), std::string::npos)
      << "the main page has the next Escape\n" << out;

  lb::FrameImage dragged, shortPage;
  ASSERT_TRUE(lb::ReadPng(hidden, &dragged)) << out;
  ASSERT_TRUE(lb::ReadPng(back, &shortPage)) << out;
  // The window's title band across the top, or the page's white ground.
  EXPECT_LT(Near(dragged, 0, 0, 960, 50, 0x24375A, 6), 5000) << "the bars hidden";
  EXPECT_GT(Near(dragged, 0, 0, 960, 50, 0xFFFFFF, 6), 20000) << "the page where the title bar was";
  EXPECT_GT(Near(shortPage, 0, 0, 960, 50, 0x24375A, 6), 20000) << "the bars back";
  EXPECT_GT(Near(shortPage, 0, 600, 960, 640, 0x24375A, 30), 5000) << "the tool bar back";
}

// A notice of the web-page kind: a first guest run stores the SDK server's
// one notice (its server switch keeps the other notice tests' lists as they
// are); the second run shows it over the main page with its page drawn;
// its store link is handed to the desktop, never loaded; its "Close" link
// asks the alert to close through the bridge ("closeAlert"), and the main
// page is usable again.
TEST(PageRoad, AWebPageNoticeShowsItsPageAndItsCloseLinkClosesItThroughTheBridge) {
  lbtest::LocalServerProcess server({"--sdk-notice-page"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  lbtest::GameProcess first({"--dev-frame-step", "16", "--script",
                             dir.Write("first.script", "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\n"
                                                       "tap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
                                                       "wait 900\npress Click\nwait 1500\npress BtnGuestMask\n"
                                                       "wait-stage 11 60000\nwait 20000\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(first.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << first.Output() << server.Output();
  first.Stop();
  ASSERT_TRUE(Has(server.Output(), "sdk /notice/gather_data/ sig ok body ok notices 1")) << server.Output();

  const std::string shown = ScreenPath("page_notice.png"), closed = ScreenPath("page_notice_closed.png");
  for (const std::string& s : {shown, closed}) std::remove(s.c_str());
  const std::string store = "https://store.lanebeat.example/app/id1234567890";
  lbtest::GameProcess again({"--dev-frame-step", "16", "--dev-sdk", "show-notices:1:12", "--script",
                             dir.Write("second.script", "wait-stage 0 30000\nwait 1500\npress BtnGuestMask\n"
                                                        "wait-stage 25 60000\nwait-shown btnNoticeClose 10000\n"
                                                        "wait-shown pageHref:javascript:closeNotice() 20000\nwait 500\n"
                                                        "screenshot " + shown + "\n"
                                                        "press pageHref:" + store + "\nwait 500\n"
                                                        "press pageHref:javascript:closeNotice()\nwait 1000\n"
                                                        "screenshot " + closed + "\n"
                                                        "press ButtonActivity 10000\nwait 500\npress BtnFete 10000\n"
                                                        "wait-shown pageHref:activity2.html 20000\n"
                                                        "press btnClose\nwait 500\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), first.DataDir());
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << again.Output() << server.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  const std::string out = again.Output(), said = server.Output();
  EXPECT_TRUE(Has(out, "AnnouncementManager: notice n_page style 3 (0 waiting)")) << out;
  EXPECT_TRUE(Has(said, "http GET /pages/web_notice.html 200")) << said;
  EXPECT_FALSE(Has(out, "CustomizeView: the notice's page did not load")) << out;
  // The store link: refused by the page's hook, handed to the desktop
  // (none headless), never fetched.
  EXPECT_TRUE(Has(out, "WebView: a https address on store.lanebeat.example was not followed")) << out;
  EXPECT_TRUE(Has(out, "CustomizeView: an application store link is handed to the desktop, not loaded")) << out;
  EXPECT_TRUE(Has(out, "OpenUrl no desktop to open " + store)) << out;
  // "Close" on the page: the bridge message, the cancel button's way out.
  EXPECT_TRUE(Has(out, "AHAlertView: the page asked to close the alert")) << out;
  EXPECT_EQ(Count(out, "LQGameWebViewController: page \"Spring Rhythm Challenge\" loaded"), 1u)
      << "the main page answers again\n" << out;

  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shown, &page)) << out;
  // The page's white ground, its dark-blue heading and its blue words.
  EXPECT_GT(Near(page, 0, 0, 960, 640, 0xFFFFFF, 4), 40000) << "the page's ground";
  EXPECT_GT(Near(page, 0, 0, 960, 640, 0x24375A, 40), 150) << "the page's heading";
  EXPECT_GT(Near(page, 0, 0, 960, 640, 0x2F7DD1, 40), 60) << "the page's blue words";
  lb::FrameImage after;
  ASSERT_TRUE(lb::ReadPng(closed, &after)) << out;
  EXPECT_LT(Near(after, 0, 0, 960, 640, 0xFFFFFF, 4), 4000) << "the notice is gone";
}

// The in-game notice's "Continue" opens the page its table row names, a
// page of the game's page host: the local server serves it.
TEST(PageRoad, TheInGameNoticesContinueOpensItsPage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("page_notice_continue.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write("continue.script",
                                       "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
                                       "press BtnNotice 10000\nwait-shown btnClose 5000\nwait 1000\n"
                                       "tap 480 456\nwait-shown pageHref:../index.html 20000\nwait 500\n"
                                       "screenshot " + shot + "\npress btnClose\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "notice-reader", "--dev-frame-step", "16", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "http GET /pages/season_two.html 200")) << said;
  EXPECT_TRUE(Has(out, "LQGameWebViewController: page \"Season two is live\" loaded")) << out;
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0, 56, 960, 140, 0x5A2436, 6), 20000) << "the season page's head band";
}

// The tutorial's pages first, then the Lumo button.
const char* kToLumo = "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
                      "wait 600\ntap 480 320\nwait 900\npress Click\nwait 1500\npress BtnLumoLoginMask\n";

TEST(PageRoad, ThePlayerSignsInOnTheLumoLoginPageAndTheGameLogsIn) {
  lbtest::LocalServerProcess server({"--lumo-page", "page"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("page_lumo_login.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write("lumo.script", std::string(kToLumo) +
                                                          "wait-shown pageField3 20000\n"
                                                          "press pageField1\ntext second-player\n"
                                                          "press pageField2\ntext hunter2-secret\nwait 300\n"
                                                          "screenshot " + shot + "\n"
                                                          "press pageField3\n"
                                                          "wait-stage 25 60000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--script", script}, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "the page waits for the player -> 200")) << said;
  EXPECT_TRUE(Has(said, "m_login account \"second-player\" allows: code 24 bytes -> 303")) << said;
  EXPECT_TRUE(Has(said, "account second-player openid")) << said;
  EXPECT_TRUE(Has(out, "RWLoginViewKit: the page's redirect carries a token")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  for (const std::string* text : {&out, &said}) EXPECT_FALSE(Has(*text, "hunter2")) << "the password is never logged";
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0, 56, 960, 120, 0x1AAD6E, 8), 10000) << "the login page's head band";
}

// The Lumo login through the stand-in app hands its encrypted token to
// the Lumo site: the site's front page is loaded out of sight and the
// login's script stores the token in that origin's storage. Opened in the
// SDK's page window afterwards, the front page's own script reads it back
// and shows its length (never the token).
TEST(PageRoad, TheTokenALumoLoginStoresInTheLumoSiteIsReadBackByItsFrontPage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("page_lumo_site_token.png");
  std::remove(shot.c_str());
  const std::string front = "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/";
  lbtest::GameProcess game({"--dev-apps", "lumo", "--dev-sdk", "open-page:" + front, "--script",
                            dir.Write("lumo.script", std::string(kToLumo) +
                                                         "wait-stage 25 60000\npress btnSkip 10000\n"
                                                         "wait-shown pageHref:pages/season_two.html 20000\nwait 1000\n"
                                                         // Read again, in case the window was quicker than the
                                                         // page out of sight.
                                                         "press btnRefresh\nwait 500\n"
                                                         "wait-shown pageHref:pages/season_two.html 20000\nwait 1500\n"
                                                         "screenshot " + shot + "\npress btnClose\nwait 500\nquit\n")},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(out, "RWWebViewLoadJs::loadJS: hands a token of")) << out;
  // The hidden page and then the window: the front page twice.
  EXPECT_GE(Count(said, "http GET / 200"), 2u) << said;
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(out, kept, std::regex("events page: Lumo sign-in kept for (lumo[0-9a-f]{16})_100000001: "
                                                      "([0-9]+) characters")))
      << out;
  EXPECT_GT(std::stoi(kept[2]), 0);
  EXPECT_TRUE(Has(said, "account " + kept[1].str()) || Has(said, kept[1].str())) << said;
  for (const char* prefix : {"lumoat_", "lumoet_"}) EXPECT_FALSE(Has(out, prefix)) << "no token in the log";
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0, 56, 960, 140, 0x2F7DD1, 6), 10000) << "the front page's head band";
}

}  // namespace

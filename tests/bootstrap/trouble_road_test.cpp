// When something goes wrong the player sees it and can go on, in the real
// game against the real local server: the reconnect prompt after a dropped
// line and both of its answers, the game SDK's failed guest logins shown on
// the login screen, and a way back from every screen the main page and the
// mode selection lead to.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/picture_codec.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

// Pixels of a saved screen that are nearly white inside a rectangle.
int WhitePixels(const std::string& png, int x0, int y0, int x1, int y1) {
  const std::string bytes = lbtest::ReadFile(png);
  DecodedPicture p;
  if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &p, png)) return -1;
  int n = 0;
  for (int y = y0; y < y1 && y < p.height; ++y)
    for (int x = x0; x < x1 && x < p.width; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      if (px[0] > 0xE0 && px[1] > 0xE0 && px[2] > 0xE0) ++n;
    }
  return n;
}

// [SECTION] the reconnect prompt

// The server drops the line when the song list request (105) that leaving
// the login stage sends arrives: the main page gets the prompt, whose two
// buttons are the only way to answer it.
TEST(TroubleRoad, TheReconnectPromptRetriesOrLogsOut) {
  const std::string shot = ScreenPath("reconnect_prompt.png");
  std::remove(shot.c_str());
  {
    lbtest::LocalServerProcess server({"--dump", "--close-after", "105"});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir dir;
    const std::string script = dir.Write("retry.script",
                                         "wait-stage 25 60000\nwait 1500\nscreenshot " + shot +
                                             "\npress btnOK 5000\nwait 2000\n"
                                             // The main page goes on: a button of it leads on.
                                             "press BtnMap 5000\nwait-stage 56 5000\nquit\n");
    lbtest::GameProcess game({"--dev-login", "prompt-tester", "--script", script}, server.GamePort(),
                             server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output(), said = server.Output();
    EXPECT_TRUE(Has(out, "MessageBox: title 520 message 519 buttons 521 522")) << out;
    EXPECT_TRUE(Has(out, "UpdateReconnect m_LoginResponseSuccess")) << out;
    const size_t again = said.find("relogin 1");
    EXPECT_NE(again, std::string::npos) << "the retry logs in again\n" << said;
    EXPECT_LT(said.find("relogin 0"), again);
    // Both captions on the picture: Log out on the left, Retry on the right.
    EXPECT_GT(WhitePixels(shot, 280, 410, 440, 446), 40) << "log out";
    EXPECT_GT(WhitePixels(shot, 520, 410, 680, 446), 40) << "retry";
    EXPECT_GT(WhitePixels(shot, 230, 176, 730, 206), 40) << "the title";
  }
  lbtest::LocalServerProcess server({"--close-after", "105"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script =
      dir.Write("logout.script", "wait-stage 25 60000\nwait 1500\npress btnCancel 5000\nwait-stage 0 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "prompt-tester", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_TRUE(Has(game.Output(), "Game::ChangeStage 25 -> 0")) << game.Output();
}

// [SECTION] failed guest logins

// A fresh data folder shows the tutorial pages on the login screen first;
// then the guest button, whose failure the game SDK reports. Its message
// is still up 2 s later and its OK answers.
TEST(TroubleRoad, AFailedGuestLoginStaysOnScreenUntilAnswered) {
  struct Case {
    const char* answer;
    const char* text;
    const char* shot;
  } cases[] = {
      {"/auth/guest_register/=500",
       "Alert: [] The sign-in server did not answer, so no guest account was made. Clear the guest account and "
       "try again? (Cancel | OK)",
       "guest_register_failed.png"},
      {"/auth/getlogin_info/=500", "Alert: [] The connection to the server was lost. (OK)", "guest_login_failed.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    lbtest::LocalServerProcess server({"--sdk-answer", c.answer});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir dir;
    const std::string script = dir.Write(
        "guest.script", std::string("wait-stage 0 30000\n") +
                            "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
                            "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnGuestMask\nwait 2000\n"
                            "screenshot " + ScreenPath(c.shot) + "\npress btnConfirm\nwait 500\nquit\n");
    lbtest::GameProcess game({"--script", script}, server.GamePort(), server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << "the alert's OK was there to press\n" << game.Output();
    const std::string out = game.Output();
    const size_t shown = out.find(c.text);
    ASSERT_NE(shown, std::string::npos) << out;
    EXPECT_NE(out.find("OnMsgBoxClick", shown), std::string::npos) << "answered by its button\n" << out;
    EXPECT_GT(WhitePixels(ScreenPath(c.shot), 240, 270, 720, 340), 100) << "the message on the picture";
  }
}

// [SECTION] a way back from everywhere

// What each button of the main page does for a guest at level 1, and the
// way back from where it leads. Every button of the layout is here, walked
// or named as a marker that takes no touch.
struct Walk {
  const char* press;
  int stage;         // the stage it leads to; -1: it stays on the page
  const char* back;  // the control that answers or leads back
};

const Walk kMainPage[] = {
    {"BtnMore", 4, "btnBack"},
    {"BtnFloor", 16, "btnBack"},
    {"BtnMap", 56, "btnHome"},
    {"ButtonGuild", 60, "ButtonBack"},
    {"BtnMsg", 43, "btnBack"},
    {"BtnPvp", 44, "btnBack"},
    {"BtnInvite", -1, "btnConfirm"},  // guests cannot invite
    {"BtnNotice", -1, "btnClose"},  // the in-game notices of table 9
    {"BtnSetting", -1, "BtnBack"},
    {"BtnDailyActivity", -1, "ButtonClose"},  // the daily stars popup: closed again
    {"ButtonActivity", -1, "ButtonActivity"},  // the panel holds the race notices button: closed again
    {"BtnWeekRankTab", -1, nullptr},
    {"BtnTotalRankTab", -1, nullptr},
};
// Markers and badges over other buttons, and buttons a guest at level 1
// is not shown (the activity panel's, the noble's, the role's).
const std::set<std::string> kNotWalked = {
    "Button1",          "Button2",         "Button4",     "ModeNew",     "BtnItemNum", "ButtonNobleRed",
    "ButtonActivityRed", "ButtonQuestNum", "NoticeNew",   "BtnMsgNum",   "ButtonNoble", "ButtonRole",
    "BtnWheelFortune",  "ButtonSurvive",   "BtnMatch",    "BtnFete"};

const Walk kModes[] = {
    {"PanelMode0", 7, "Button1"}, {"PanelMode1", 7, "Button1"}, {"PanelMode2", 7, "Button1"},
    {"PanelMode3", -1, "Button5"},  // locked below its level: the unlock panel
    {"PanelMode4", 32, "btnHome"},  {"PanelMode5", -1, nullptr},
};

TEST(TroubleRoad, EveryButtonOfTheMainPageAndEveryModeLeadsSomewhereWithAWayBack) {
  // The walk covers every button the layout has.
  const std::string layout = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/MainPage.uilayout");
  std::set<std::string> walked(kNotWalked);
  for (const Walk& w : kMainPage) walked.insert(w.press);
  const std::regex button("<Button Name=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(layout.begin(), layout.end(), button); it != std::sregex_iterator(); ++it)
    EXPECT_EQ(walked.count((*it)[1].str()), 1u) << (*it)[1].str() << " is not walked";

  // One run: after each button, the way back; after each stay on the page,
  // a stage change proves the page still takes touches.
  std::string script = "wait-stage 25 60000\nwait 1500\n";
  auto proveAlive = [&](int home, const char* via, int to, const char* back) {
    script += std::string("press ") + via + " 5000\nwait-stage " + std::to_string(to) + " 5000\npress " + back +
              " 5000\nwait-stage " + std::to_string(home) + " 5000\nwait 300\n";
  };
  for (const Walk& w : kMainPage) {
    if (std::string(w.press) == "BtnMore") continue;  // walked with the modes below
    script += std::string("# step ") + w.press + "\npress " + w.press + " 5000\n";
    if (w.stage >= 0) {
      script += "wait-stage " + std::to_string(w.stage) + " 5000\n";
      // The guilds' rows come with the server's answer: pictured once one shows.
      if (std::string(w.press) == "ButtonGuild") script += "wait-shown LabelName 10000\n";
      script += "wait 500\nscreenshot " +
                ScreenPath(std::string("way_back_") + w.press + ".png") + "\npress " + w.back +
                " 5000\nwait-stage 25 5000\nwait 300\n";
    } else {
      script += "wait 500\n";
      if (w.back) script += std::string("press ") + w.back + " 5000\nwait 300\n";
      proveAlive(25, "BtnMore", 4, "btnBack");
    }
  }
  script += "press BtnMore 5000\nwait-stage 4 5000\nwait 500\n";
  for (const Walk& m : kModes) {
    script += std::string("# step ") + m.press + "\npress " + m.press + " 5000\n";
    if (m.stage >= 0) {
      script += "wait-stage " + std::to_string(m.stage) + " 5000\nwait 800\npress " + m.back +
                " 5000\nwait-stage 4 5000\nwait 500\n";
    } else {
      script += "wait 800\n";
      if (m.back) script += std::string("press ") + m.back + " 5000\nwait 300\n";
      proveAlive(4, "PanelMode0", 7, "Button1");
    }
  }
  script += "press btnBack 5000\nwait-stage 25 5000\nquit\n";

  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  lbtest::GameProcess game({"--dev-login", "walker", "--script", dir.Write("walk.script", script)}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output();
  EXPECT_EQ(game.Stop(), 0) << "a press found nothing to press, or a stage was not reached\n" << game.Output();
  const std::string out = game.Output();
  for (int stage : {16, 56, 60, 43, 7, 32})
    EXPECT_TRUE(Has(out, "Game::ChangeStage " + std::to_string(stage) + " -> ")) << stage;
  EXPECT_GT(WhitePixels(ScreenPath("way_back_ButtonGuild.png"), 30, 130, 290, 540), 50) << "the guilds' names";
}

}  // namespace

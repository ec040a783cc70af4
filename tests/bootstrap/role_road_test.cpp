// The player's roles with the real game against the real local server: the
// role list asked for once after the login, the current role's picture on
// the main page fetched over HTTP into the caches folder, and a play whose
// start panel and skill slots show the role's skills.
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
using lbtest::kSkipTutorial;

// The script drives the game to stage 25 and waits until PictureRole is visible before it takes
// the picture. What happened on the way is then judged from the outside: from the server's output,
// and from the files the game left behind.
TEST(RoleRoad, TheMainPageShowsTheCurrentRolesPicture) {
  // Declared before the game, so it is destroyed after it: locals go in reverse order, and the
  // game never outlives the server it talks to.
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/main_page_role.png";
  // The leading std::string makes the + signs string joins. The literals that follow each other
  // are merged by the compiler first, so each script command still needs its own \n.
  const std::string script = dir.Write("role.script", std::string(kSkipTutorial) +
                                                          "wait-stage 25 60000\n"
                                                          "wait-shown PictureRole 20000\n"
                                                          "wait 1800\n"
                                                          "screenshot " + shot + "\n"
                                                          "quit\n");
  lbtest::GameProcess game({"--dev-login", "role-tester", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  // The script's quit ends the game, and this line in its output marks the end. The 90000 leaves
  // room above the script's own bounds, 60000 + 20000 + 1800 = 81800. On a timeout the ASSERT
  // leaves the test, so the checks below do not run on half a run.
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  // Copied only after the game has stopped, so the count below covers the whole run and a late
  // second request would be seen.
  const std::string said = server.Output();
  // One list request for the login; the role's picture of the default role.
  EXPECT_EQ(Count(said, "game received MsgID_FetchRoleData_Request"), 1u) << said;
  EXPECT_NE(said.find("localserver: sent MsgID_FetchRoleData_Response"), std::string::npos) << said;
  // The closing 2 is matched as a prefix of what follows the path: 200 passes, 404 does not. A
  // request that was merely made is therefore not enough.
  EXPECT_NE(said.find("http GET /res/icon/role/1_hd.png 2"), std::string::npos) << said;
  // The server's line shows that the picture was answered; this shows that the game also stored
  // it, under the same path as in the request.
  EXPECT_TRUE(lb::IsRegularFile(game.DataDir() + "/Library/Caches/res/icon/role/1_hd.png"));
  EXPECT_TRUE(lb::IsRegularFile(shot));
}

// Two pictures are taken of one play. The first comes 900 ms after btnStart is pressed, the second
// 4000 ms later, so 4900 ms after the press, when the 3 s panel should have left the skill slots
// in view.
TEST(RoleRoad, APlayShowsTheRolesSkills) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shots = std::string(LANEBEAT_BINARY_DIR) + "/screens/";
  // The start panel slides in with the play and out after its 3 s.
  const std::string script = dir.Write("skills.script", std::string(kSkipTutorial) +
                                                            "wait-stage 2 60000\n"
                                                            "press btnStart 20000\n"
                                                            "wait 900\n"
                                                            "screenshot " + shots + "play_role_start.png\n"
                                                            "wait 4000\n"
                                                            "screenshot " + shots + "play_role_skills.png\n"
                                                            "quit\n");
  // The script picks no song itself: it only waits for stage 2 and presses btnStart, so the way
  // there has to come from the --dev options.
  lbtest::GameProcess game({"--dev-login", "role-tester", "--dev-play", "1:4:0", "--dev-autoplay", "--dev-frame-step",
                            "17", "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  // The slot lines are looked for in the game's own output, not the server's. Each slot has its
  // own check, so a failure tells which one is absent, and their order does not matter.
  const std::string out = game.Output();
  EXPECT_NE(out.find("GamingUI skill slot 8"), std::string::npos) << out;
  EXPECT_NE(out.find("GamingUI skill slot 9"), std::string::npos) << out;
}

// The script walks from stage 25 to the list (50) and a role's detail (51), buys there, goes back
// the same way and opens the profile card. Every wait-stage guards the next press: btnBack is
// pressed on both 51 and 50, and without the wait the second press could still hit the first
// screen.
TEST(RoleRoad, TheRoleScreensAndTheProfileCard) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shots = std::string(LANEBEAT_BINARY_DIR) + "/screens/";
  // The third card (Juniper, on sale for gold) is the first with a buy
  // button; buying it asks first.
  const std::string script = dir.Write("roles.script", std::string(kSkipTutorial) +
                                                           "wait-stage 25 60000\n"
                                                           "press ButtonRole 20000\n"
                                                           "wait-stage 50 10000\n"
                                                           "wait 1500\n"
                                                           "screenshot " + shots + "role_list.png\n"
                                                           "press ButtonBuy 10000\n"
                                                           "wait-stage 51 10000\n"
                                                           "wait 1500\n"
                                                           "screenshot " + shots + "role_detail.png\n"
                                                           "press ButtonBuy 5000\n"
                                                           "wait-shown btnConfirm 5000\n"
                                                           "press btnConfirm 5000\n"
                                                           "wait-shown BtnUpgrade 10000\n"
                                                           "wait 800\n"
                                                           "screenshot " + shots + "role_bought.png\n"
                                                           "press btnBack 5000\n"
                                                           "wait-stage 50 10000\n"
                                                           "press btnBack 5000\n"
                                                           "wait-stage 25 10000\n"
                                                           "press pnlPlayer 10000\n"
                                                           "wait-shown btnClose 10000\n"
                                                           "wait 2500\n"
                                                           "screenshot " + shots + "profile.png\n"
                                                           "press btnClose 5000\n"
                                                           "wait 300\n"
                                                           "quit\n");
  // This test logs in under a name of its own, because it buys a role and the grey honour check
  // below needs an account that has earned nothing.
  lbtest::GameProcess game({"--dev-login", "role-buyer", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  // The script's separate bounds add up to more than 120000, so a run in which many steps are slow
  // can end here before any single step has timed out.
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string said = server.Output();
  // Exactly one, although the run enters stage 50 twice and buys a role in between: a repeated
  // request on the way back would fail here.
  EXPECT_EQ(Count(said, "game received MsgID_RoleInfo_Request"), 1u) << said;
  EXPECT_NE(said.find("localserver: sent MsgID_RoleInfo_Response"), std::string::npos) << said;
  // The server's side of the purchase. On the game's side it is the script's wait for BtnUpgrade
  // after the confirmation that has to succeed.
  EXPECT_NE(said.find("localserver: role 3 bought: result 0"), std::string::npos) << said;
  EXPECT_NE(said.find("game received MsgID_FetchPersonalInfo_Request"), std::string::npos) << said;
  EXPECT_NE(said.find("localserver: sent MsgID_FetchPersonalInfo_Response"), std::string::npos) << said;
  // A new account has earned no honour yet: its card asks for the grey ones.
  EXPECT_NE(said.find("http GET /res/icon/honor/honor_1_gray.png"), std::string::npos) << said;
  // EXPECT keeps the loop going after a failure, so one run names every picture that is absent.
  for (const char* shot : {"role_list.png", "role_detail.png", "role_bought.png", "profile.png"})
    EXPECT_TRUE(lb::IsRegularFile(shots + shot)) << shot;
}

}  // namespace

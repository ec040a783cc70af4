// Energy with the real game against the real local server: a player who
// logs in with three points and 590 s to the next sees three units and a
// countdown that runs on the top bar, opens the energy packages with the
// bar's "+", buys the first one through its confirmation, and the server
// takes the purchase; once the popup is closed the bar shows four units.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;
using lbtest::kSkipTutorial;

bool IsEnergyGreen(uint32_t rgba) {
  const int r = rgba >> 24, g = rgba >> 16 & 0xFF, b = rgba >> 8 & 0xFF;
  return g > 140 && r < 110 && b < 130;
}

// The top bar's energy units, by the centre of each of the five places.
int UnitsShown(const lb::FrameImage& shot) {
  int shown = 0;
  for (int k = 0; k < 5; ++k)
    if (IsEnergyGreen(shot.PixelAt(421 + 26 * k, 40))) ++shown;
  return shown;
}

// Pixels of the countdown's label that differ between two shots.
int CountdownChange(const lb::FrameImage& a, const lb::FrameImage& b) {
  int changed = 0;
  for (int y = 18; y < 62; ++y)
    for (int x = 542; x < 620; ++x)
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) ++changed;
  return changed;
}

TEST(BuyEnergyRoad, TheTopBarsPlusSellsAnEnergyPackage) {
  // The built server folder with the player's energy below full.
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "player.txt", lbtest::BuiltServerFile("player.txt") + "energy 3 590\n");
  lbtest::LocalServerProcess server({"--data", data.path(), "--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();

  const std::string first = ScreenPath("buy_energy_bar_1.png"), second = ScreenPath("buy_energy_bar_2.png"),
                    popup = ScreenPath("buy_energy.png"), confirm = ScreenPath("buy_energy_confirm.png"),
                    bought = ScreenPath("buy_energy_bought.png"), closed = ScreenPath("buy_energy_closed.png");
  for (const std::string& shot : {first, second, popup, confirm, bought, closed}) std::remove(shot.c_str());
  lbtest::TempDir dir;
  const std::string script = dir.Write("energy.script", std::string(kSkipTutorial) +
                                                            "wait-stage 25 60000\n"
                                                            "wait 1500\n"
                                                            "screenshot " + first + "\n"
                                                            "wait 2200\n"
                                                            "screenshot " + second + "\n"
                                                            "press btnAddEnergy 5000\n"
                                                            "wait-shown lstBuyEnergy 5000\n"
                                                            "wait 800\n"
                                                            "screenshot " + popup + "\n"
                                                            "press btnBuy 5000\n"
                                                            "wait-shown btnConfirm 5000\n"
                                                            "wait 500\n"
                                                            "screenshot " + confirm + "\n"
                                                            "press btnConfirm 5000\n"
                                                            "wait-shown btnConfirm 5000\n"
                                                            "wait 500\n"
                                                            "screenshot " + bought + "\n"
                                                            "press btnConfirm 5000\n"
                                                            "wait 800\n"
                                                            "press btnClose 5000\n"
                                                            "wait 800\n"
                                                            "screenshot " + closed + "\n"
                                                            "quit\n");
  lbtest::GameProcess game({"--dev-login", "energy-buyer", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();

  lb::FrameImage a, b, after;
  ASSERT_TRUE(lb::ReadPng(first, &a)) << out;
  ASSERT_TRUE(lb::ReadPng(second, &b)) << out;
  EXPECT_EQ(UnitsShown(a), 3);
  EXPECT_GT(CountdownChange(a, b), 20) << "the countdown runs";
  EXPECT_GT(lbtest::ReadFile(popup).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(confirm).size(), 1000u);

  EXPECT_NE(out.find("BuyEnergyStage: buying goods 101"), std::string::npos) << out;
  EXPECT_NE(said.find("game received MsgID_BuyGoods_Request"), std::string::npos) << said;
  EXPECT_NE(said.find("localserver: bought 1 energy for 100 gold (now 4)"), std::string::npos) << said;
  EXPECT_NE(said.find("localserver: sent MsgID_BuyGoods_Response"), std::string::npos) << said;
  EXPECT_NE(out.find("Purchase complete."), std::string::npos) << out;
  ASSERT_TRUE(lb::ReadPng(closed, &after)) << out;
  EXPECT_EQ(UnitsShown(after), 4) << "the server's new count on the bar";
}

}  // namespace

// The mail box in the real game against the real local server: the main
// page's mail button, the energy presents the simulated friends sent,
// received all at once, the system tab with its table and prize mails, one
// received, and the friends' messages. The after-login file announces a
// present and a mail as the server would. The first system mail gives
// gold, energy and diamonds: each prize shows the icon of what receiving
// it grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/picture_codec.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// The kind of currency an icon of a saved screen shows, by its colours in
// the design rectangle (x, y, w, h): "gold", "energy", "diamonds" or "?".
std::string CurrencyShown(const std::string& png, int x, int y, int w, int h) {
  const std::string bytes = lbtest::ReadFile(png);
  DecodedPicture p;
  if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &p, png)) return "unreadable";
  const double s = p.width / 960.0;
  int gold = 0, energy = 0, diamonds = 0;
  for (int py = int(y * s); py < int((y + h) * s) && py < p.height; ++py)
    for (int px = int(x * s); px < int((x + w) * s) && px < p.width; ++px) {
      const uint8_t* c = &p.rgba[(size_t(py) * p.width + px) * 4];
      const int r = c[0], g = c[1], b = c[2];
      if (r > 180 && g > 140 && b < 100) ++gold;
      else if (g > r + 60 && g > b + 40) ++energy;
      else if (b > r + 80 && g > r + 60 && b > 160) ++diamonds;
    }
  const int most = std::max({gold, energy, diamonds});
  if (most < w * h / 8) return "?";
  return most == gold ? "gold" : most == energy ? "energy" : "diamonds";
}

// 25 -> 43 (energy, system, friends).
TEST(MailRoad, PresentsMailsAndMessagesOfTheSimulatedFriends) {
  lbtest::TempDir scripts;
  const std::string after = scripts.Write("after.txt", "gift friend-04\nrefuse friend-03\nmail 6\n");
  lbtest::LocalServerProcess server({"--dump", "--after-login", after});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const auto shots = {"mail_energy.png", "mail_energy_received.png", "mail_system.png", "mail_friends.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "mail.script",
      // The new-mail question of the after-login mail comes first: later.
      "wait-stage 11 60000\npress btnCancel 10000\nwait 300\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMsg 5000\nwait-stage 43 5000\nwait-shown btnReceiveEnergy 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_energy.png") +
          "\npress btnReceiveAll 5000\nwait 1500\nscreenshot " + ScreenPath("mail_energy_received.png") +
          "\npress picUnSelect1 5000\nwait-shown btnReceivePrize 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_system.png") +
          "\npress btnReceivePrize 5000\nwait-shown btnConfirm 5000\npress btnConfirm 5000\nwait 500\n"
          "press picUnSelect2 5000\nwait-shown btnBGBlue 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_friends.png") + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "mail-reader", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "Game::ChangeStage 25 -> 43")) << out;
  for (const char* received : {"subId 347\n", "subId 368\n", "subId 427\n", "subId 332\n", "subId 371\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  // Friend 1, Friend 5 (two) and Friend 2 from friends.txt, Friend 4 from
  // the after-login present.
  EXPECT_TRUE(Has(dump, "localserver: 5 energy received from every friend")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: sent MsgID_MailAction_Response")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: mail 1 received")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;

  // The first system mail (table 11's mail 1: 500 gold, 20 energy, 5
  // diamonds) in its row's three prize panels, the icons 36 px at each
  // panel's left (the list at 30, 214; panels at 20, 200 and 380 of the row,
  // 52 down).
  const std::string system = ScreenPath("mail_system.png");
  EXPECT_EQ(CurrencyShown(system, 52, 270, 36, 36), "gold");
  EXPECT_EQ(CurrencyShown(system, 232, 270, 36, 36), "energy");
  EXPECT_EQ(CurrencyShown(system, 412, 270, 36, 36), "diamonds");
  for (const char* grant : {"reward type 1 id 0 count 500 granted", "reward type 2 id 0 count 20 granted",
                            "reward type 7 id 0 count 5 granted"})
    EXPECT_TRUE(Has(dump, std::string("localserver: ") + grant)) << grant << "\n" << dump;
}

}  // namespace

// The figures a player sees against what the account holds, in the real
// game against the real local server: every grant and spend walked as a
// player walks it, each figure read in the account file before and after,
// on the screen (the game's own log of what it shows), and again after both
// the server and the game started anew on the same files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/account_parts.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::LastNumberAfter;
using lbtest::kSkipTutorial;
using lbtest::ScreenPath;

using Json = nlohmann::json;

using lbtest::AccountOf;

// A figure of the account: the value at a JSON pointer of a part, `fresh`
// while the part holds none (the data files' start). A map the part keeps
// by number is a list of [key, value] pairs: `key` picks the pair.
struct Figure {
  const char* part;
  const char* pointer;
  long long fresh;
  int key = -1;
  long long Of(const std::map<std::string, Json>& account) const {
    auto it = account.find(part);
    if (it == account.end()) return fresh;
    const Json::json_pointer p(pointer);
    if (!it->second.contains(p)) return fresh;
    const Json& node = it->second.at(p);
    if (key < 0) return node.get<long long>();
    for (const Json& pair : node)
      if (pair.at(0).get<int>() == key) return pair.at(1).get<long long>();
    return fresh;
  }
};

// player.txt below: 1200 gold, 35 diamonds, 12 energy; items.txt's item 8
// none at first.
const Figure kGold{"wallet", "/balances", 1200, 0};
const Figure kDiamonds{"wallet", "/balances", 35, 1};
const Figure kEnergy{"wallet", "/energy", 12};
const Figure kStars{"rewards", "/stars", 0};
const Figure kVersusScore{"versus", "/score", 1500};

// The built server data with a player who starts with 12 energy, has the
// first daily task and quest 9999 done, and whose wheel's first prize is
// 500 gold.
std::string WalkData(lbtest::TempDir& dir) {
  const std::string data = dir.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  dir.Write("server/player.txt", "balance 0 1200\nbalance 1 35\nbalance 2 500\nenergy 12\n");
  dir.Write("server/rewards.txt",
            lbtest::ReadFile(data + "/rewards.txt") + "progress task 1 3\nprogress quest 9999 3\n");
  dir.Write("server/wheel.txt", "wheel 1 3600 0 801 20\nwait 3600\ncost 2 5 10\nreward 1 1 500 500\nreward 3 3 1 1\n");
  return data;
}

constexpr const char* kMain = "wait-stage 25 60000\nwait 1500\n";

// A game data folder whose player has seen the tutorial: the main page
// opens without offering it.
std::string TutorialSeen(lbtest::TempDir& dir, const std::string& name) {
  dir.Write(name + "/Documents/publicconfig.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><PublicConfig><IsLearn value=\"True\"/></PublicConfig>");
  return dir.path() + "/" + name;
}

struct Row {
  const char* name;
  std::vector<std::string> gameArgs;  // beyond the login
  std::vector<std::string> serverArgs;
  std::string script;  // after the main page shows (or the play's own road)
  std::vector<std::pair<Figure, long long>> changes;  // every figure this row moves, by how much
  // The log prefix whose last number is what the screen shows of the
  // first figure.
  const char* shown;
};

TEST(AccountFigures, EachGrantAndSpendAgreesInTheAccountOnScreenAndAfterARestart) {
  lbtest::TempDir dir;
  const std::string data = WalkData(dir), state = dir.path() + "/state";
  const std::string player = "figure-walker";
  const std::string confirmBox = "wait-shown btnConfirm 8000\nwait 400\npress btnConfirm 5000\nwait 800\n";
  const Row rows[] = {
      {"the play start takes one energy", {"--dev-play", "1:4:0"}, {},
       "wait-stage 2 90000\nwait-shown lstItem 20000\nwait 1500\npress btnStart 5000\nwait 10000\n",
       {{kEnergy, -1}}, "EnergyMonitor: energy "},
      {"an energy package: 1 energy for 100 gold", {}, {},
       std::string(kMain) + "press btnAddEnergy 5000\nwait-shown lstBuyEnergy 5000\nwait 800\npress btnBuy 5000\n" +
           "wait-shown btnConfirm 5000\nwait 400\npress btnConfirm 5000\n" + confirmBox + "press btnClose 5000\n",
       {{kEnergy, +1}, {kGold, -100}}, "EnergyMonitor: energy "},
      {"system mail 1: 500 gold, 20 energy, 5 diamonds", {}, {},
       std::string(kMain) + "press BtnMsg 5000\nwait-stage 43 5000\npress picUnSelect1 5000\n" +
           "wait-shown btnReceivePrize 5000\nwait 1000\npress btnReceivePrize 5000\n" + confirmBox,
       {{kGold, +500}, {kEnergy, +20}, {kDiamonds, +5}}, "PlayerDataUpdater: balance 0 is "},
      {"the login reward of day 1: 100 gold", {}, {"--login-reward"},
       "wait-stage 25 60000\nwait-shown BtnAccept 10000\nwait 1500\npress BtnAccept 5000\nwait 3000\n",
       {{kGold, +100}}, "PlayerDataUpdater: balance 0 is "},
      {"the wheel's free spin: 500 gold", {}, {"--wheel-ready"},
       "wait-stage 25 60000\nwait-shown btnGetWF 10000\nwait 1500\npress btnGetWF\nwait-shown btnContinue 15000\n"
       "wait 500\npress btnContinue\nwait 1000\npress BtnClose 5000\nwait 1000\n",
       {{kGold, +500}}, "PlayerDataUpdater: balance 0 is "},
      {"the first daily task: 5 stars", {}, {},
       std::string(kMain) + "press BtnDailyActivity 10000\nwait-shown ButtonGoto 5000\nwait 2000\npress ButtonGoto\n" +
           confirmBox,
       {{kStars, +5}}, "StarManager: 5 stars today, "},
      {"quest 9999: 150 gold", {}, {},
       std::string(kMain) + "press BtnDailyActivity 10000\nwait-shown ButtonGoto 5000\nwait 2000\ntap 745 205\n" +
           "wait-stage 12 5000\nwait 1500\npress btnReceivePrize\nwait 2000\npress btnBack\nwait-stage 25 5000\n",
       {{kGold, +150}}, "PlayerDataUpdater: balance 0 is "},
      {"item 8 on the item page: 5 diamonds", {"--dev-play", "1:4:1"}, {},
       "wait-stage 2 90000\nwait-shown lstItem 20000\nwait 2500\ntap 721 472\nwait 2000\n",
       {{kDiamonds, -5}}, "PlayerDataUpdater: balance 1 is "},
      {"versus score offer 1: 600 gold for 500 score", {}, {},
       std::string(kMain) + "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress PictureShop 5000\n" +
           "wait-stage 48 5000\nwait 3000\npress ButtonGetScore 5000\nwait 2000\npress BtnScore 5000\n" +
           "press btnConfirm 5000\nwait 1500\npress ButtonClose 5000\nwait 1000\n",
       {{kVersusScore, +500}, {kGold, -600}}, "PvpScoreUIImpl::ShowScore "},
      {"First Light's hard level unlocked for 400 gold", {}, {},
       std::string(kMain) + "press BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode0 10000\n" +
           "wait-stage 7 20000\nwait 1500\npress EditBoxSearch 10000\ntext First Light\nkey Return\nwait 100\n" +
           "press ButtonSearch 10000\nwait 800\npress Button3 10000\nwait 800\npress SelectBtn 10000\n" +
           "wait-shown btnReceiveEnergy 5000\nwait 500\nscreenshot " + ScreenPath("account_unlock_panel.png") +
           "\npress btnReceiveEnergy 5000\n" + confirmBox + "press SelectBtn 10000\nwait-stage 15 20000\nwait 1000\n",
       {{kGold, -400}}, "PlayerDataUpdater: balance 0 is "},
  };
  std::string gameData = TutorialSeen(dir, "game");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = AccountOf(state, player);
    std::vector<std::string> serverArgs = {"--dump", "--data", data, "--state", state};
    serverArgs.insert(serverArgs.end(), row.serverArgs.begin(), row.serverArgs.end());
    lbtest::LocalServerProcess server(serverArgs);
    ASSERT_TRUE(server.Ready()) << server.Output();
    const std::string script = dir.Write("row.script", row.script + "quit\n");
    std::vector<std::string> args = {"--dev-login", player, "--script", script};
    args.insert(args.end(), row.gameArgs.begin(), row.gameArgs.end());
    lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), gameData);
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    gameData = game.DataDir();
    const auto after = AccountOf(state, player);
    for (const auto& [figure, change] : row.changes)
      EXPECT_EQ(figure.Of(after) - figure.Of(before), change)
          << figure.part << figure.pointer << "\n" << game.Output() << server.Output();
    EXPECT_EQ(LastNumberAfter(game.Output(), row.shown), row.changes.front().first.Of(after))
        << row.shown << "\n" << game.Output();
  }

  // The guild made from the guild list is the player's, kept among the
  // guilds.
  {
    lbtest::LocalServerProcess server({"--dump", "--data", data, "--state", state});
    ASSERT_TRUE(server.Ready()) << server.Output();
    const std::string script = dir.Write(
        "guild.script", std::string(kMain) +
                            "press ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\npress ButtonCreat 5000\n"
                            "wait-shown EditBoxGuildName 5000\nwait 500\npress EditBoxGuildName\ntext Figure Keepers\n"
                            "key Return\nwait 100\npress ButtonArea 5000\nwait 300\npress LabelArea 5000\nwait 300\n"
                            "press ButtonCreat 5000\n" + confirmBox + "wait-stage 61 5000\nwait 1500\nquit\n");
    lbtest::GameProcess game({"--dev-login", player, "--script", script}, server.GamePort(), server.NotifyPort(),
                             server.HttpPort(), gameData);
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    EXPECT_TRUE(Has(server.Output(), "localserver: create guild \"Figure Keepers\" in area 1: result 0"))
        << server.Output();
    const auto world = AccountOf(state, "*");
    ASSERT_TRUE(world.count("guilds"));
    EXPECT_EQ(world.at("guilds").at("memberships").at(player).at(1).get<int>(), 1) << "the maker leads it";
  }

  // Both started anew on the same files: the login shows what the account
  // holds, and the Guild button opens the player's guild.
  const auto account = AccountOf(state, player);
  lbtest::LocalServerProcess server({"--dump", "--data", data, "--state", state});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string again = ScreenPath("account_figures_again.png");
  std::remove(again.c_str());
  const std::string script = dir.Write(
      "again.script", std::string(kMain) + "wait 1000\nscreenshot " + again +
                          "\npress ButtonGuild 20000\nwait-stage 61 5000\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort(), gameData);
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_EQ(LastNumberAfter(out, "PlayerDataUpdater: balance 0 is "), kGold.Of(account)) << out;
  EXPECT_EQ(LastNumberAfter(out, "PlayerDataUpdater: balance 1 is "), kDiamonds.Of(account)) << out;
  EXPECT_EQ(LastNumberAfter(out, "EnergyMonitor: energy "), kEnergy.Of(account)) << out;
  EXPECT_EQ(kEnergy.Of(account), 12 - 1 + 1 + 20) << "above five the refill clock adds nothing";
  EXPECT_EQ(kGold.Of(account), 1200 - 100 + 500 + 100 + 500 + 150 - 600 - 400);
  EXPECT_EQ(AccountOf(state, player), account) << "a login that claims nothing changes nothing";
  EXPECT_TRUE(Has(out, "Game::ChangeStage 25 -> 61")) << out;
  EXPECT_GT(lbtest::ReadFile(again).size(), 1000u);
}

// [SECTION] a new account

// One game run against a server on the same files; the game's and the
// server's logs.
struct Walked {
  std::string out, said, dataDir;
};

Walked Walk(lbtest::TempDir& dir, const std::vector<std::string>& serverArgs, const std::string& player,
         const std::string& script, const std::vector<std::string>& gameArgs, const std::string& dataDir) {
  Walked run;
  lbtest::LocalServerProcess server(serverArgs);
  EXPECT_TRUE(server.Ready()) << server.Output();
  if (!server.Ready()) return run;
  std::vector<std::string> args = {"--dev-login", player, "--script", dir.Write("walk.script", script + "quit\n")};
  args.insert(args.end(), gameArgs.begin(), gameArgs.end());
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
  EXPECT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  run.out = game.Output();
  run.said = server.Output();
  run.dataDir = game.DataDir();
  return run;
}

// The song selection of a lane count (its panel 0, 1 or 2) filtered to
// First Light on easy, then its information.
std::string ToFirstLight(int panel) {
  return "press BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode" + std::to_string(panel) +
         " 10000\nwait-stage 7 20000\nwait 1500\npress EditBoxSearch 10000\ntext First Light\nkey Return\n"
         "wait 100\npress ButtonSearch 10000\nwait 800\npress Button8 10000\nwait 800\n";
}

// A new account shows nothing it did not earn; each play's score and grade
// show at once where the player looks (song selection of its lane count,
// the PaPa song list) and again after both start anew; a better PaPa play
// replaces a lower best.
TEST(AccountFigures, ANewAccountShowsNoProgressAndEachPlaysBestStaysWhereItShows) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "fresh-fan";
  // The song lists' players stay out of reach, so no result brings a rank
  // change between a play and the song selection it returns to.
  lbtest::ServerDataWith(dir, "ranks.txt", lbtest::RanksNoPlayPasses());
  const std::vector<std::string> server = {"--dump", "--data", dir.path(), "--state", state};
  const std::string fresh = ScreenPath("account_fresh_select.png"), info = ScreenPath("account_fresh_info.png"),
                    papa = ScreenPath("account_fresh_papa.png"), map = ScreenPath("account_fresh_map.png"),
                    stars = ScreenPath("account_fresh_stars.png");
  for (const std::string& shot : {fresh, info, papa, map, stars}) std::remove(shot.c_str());
  // The PaPa mode is bought on the way (1000 of 1200 gold), so its song
  // list can be looked at.
  const Walked look = Walk(dir, server, player,
                        std::string(kMain) + "press BtnDailyActivity 10000\nwait-shown ButtonGoto 5000\nwait 2000\nscreenshot " + stars +
                            "\npress ButtonClose 5000\nwait 500\npress BtnMap 20000\nwait-stage 56 5000\nwait 2500\n"
                            "screenshot " + map + "\npress btnHome\nwait-stage 25 5000\nwait 500\n" + ToFirstLight(0) +
                            "screenshot " + fresh + "\npress SelectBtn 10000\nwait-stage 15 20000\nwait 1500\n"
                            "screenshot " + info + "\n",
                        {}, TutorialSeen(dir, "game"));
  EXPECT_TRUE(Has(look.out, "StarManager: 0 stars today, 0 to spend")) << look.out;
  EXPECT_TRUE(Has(look.said, "localserver: map: 0 steps passed, 0 stars")) << look.said;
  EXPECT_TRUE(Has(look.out, "SelectSongUIImpl: song 1 shows grade 0, best 0")) << look.out;
  EXPECT_FALSE(Has(look.out, "shows grade 5") || Has(look.out, "shows grade 6")) << look.out;
  const Walked papaLook =
      Walk(dir, server, player,
           std::string(kMain) + "press BtnMore 20000\nwait-stage 4 10000\nwait 500\npress PanelMode3 5000\n"
                                "press btnReceiveEnergy 5000\npress btnConfirm 10000\nwait 300\npress PanelMode3 5000\n"
                                "wait-stage 34 5000\nwait-stage 11 5000\nwait 500\npress btnSkip 10000\n"
                                "wait-stage 34 5000\nwait 2500\nscreenshot " + papa + "\n",
           {}, look.dataDir);
  EXPECT_TRUE(Has(papaLook.said, "localserver: the PaPa mode's unlock: 1000 gold paid")) << papaLook.said;
  EXPECT_TRUE(Has(papaLook.out, "PaPaSelectSongStage: song 1/1 shows 0 stars, best 0")) << papaLook.out;
  for (const std::string& shot : {fresh, info, papa, map, stars}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;

  // One whole play on each lane count, autoplayed: the result's score and
  // grade are what song selection of that lane count shows at once.
  std::string data = papaLook.dataDir;
  std::map<int, std::pair<long long, long long>> played;  // lanes -> score, grade
  for (int lanes : {4, 5, 6}) {
    SCOPED_TRACE(lanes);
    const Walked play = Walk(dir, server, player,
                          "wait-stage 2 90000\npress btnStart 30000\nwait-stage 6 300000\nwait 3000\n"
                          "press Button2 20000\nwait-stage 7 20000\nwait 1500\n",
                          {"--dev-play", "1:" + std::to_string(lanes) + ":0", "--dev-autoplay"}, data);
    data = play.dataDir;
    const long long score = LastNumberAfter(play.said, "localserver: result of song 1 chart " +
                                                           std::to_string((lanes - 4) * 5 + 1) + ": ");
    ASSERT_GT(score, 0) << play.said;
    played[lanes] = {score, 7};
    EXPECT_TRUE(Has(play.out, "SelectSongUIImpl: song 1 shows grade 7, best " + std::to_string(score))) << play.out;
  }
  // PaPa: a play that leaves every fifth note, then a whole one: the
  // better replaces the lower at once.
  long long papaBest = 0;
  for (const char* skip : {"5", ""}) {
    std::vector<std::string> args = {"--dev-play", "papa:1:1", "--dev-autoplay"};
    if (*skip) args.insert(args.end(), {"--dev-autoplay-skip", skip});
    const Walked play = Walk(dir, server, player,
                          "wait-stage 33 90000\npress btnStart 30000\npress btnOpenEx 240000\n"
                          "wait-stage 37 20000\nwait 1500\n",
                          args, data);
    data = play.dataDir;
    const long long score = LastNumberAfter(play.said, "localserver: PaPa result of song 1 difficulty 1: score ");
    ASSERT_GT(score, 0) << play.said;
    if (*skip == 0) {
      EXPECT_GT(score, papaBest) << "the whole play scores more";
      // The summary tells the new best over the lower one at once.
      EXPECT_TRUE(Has(play.out, "PaPaSummarizeStage::Enter score=" + std::to_string(score) +
                                    " best=" + std::to_string(papaBest)))
          << play.out;
      EXPECT_TRUE(Has(play.out, "newBest=1")) << play.out;
    }
    papaBest = std::max(papaBest, score);
  }
  // Both anew: each lane count's song selection and the PaPa list show the
  // bests kept.
  for (int lanes : {4, 5, 6}) {
    const Walked again = Walk(dir, server, player, std::string(kMain) + ToFirstLight(lanes - 4), {}, data);
    EXPECT_TRUE(Has(again.out, "SelectSongUIImpl: song 1 shows grade 7, best " + std::to_string(played[lanes].first)))
        << lanes << again.out;
  }
  const Walked papaAgain =
      Walk(dir, server, player,
           std::string(kMain) + "press BtnMore 20000\nwait-stage 4 10000\nwait 500\npress PanelMode3 5000\n"
                                "wait-stage 34 5000\nwait 2500\n",
           {}, data);
  EXPECT_FALSE(Has(papaAgain.said, "PaPa mode's unlock")) << "kept: no second unlock";
  EXPECT_TRUE(Has(papaAgain.out, "PaPaSelectSongStage: song 1/1 shows ")) << papaAgain.out;
  EXPECT_TRUE(Has(papaAgain.out, ", best " + std::to_string(papaBest))) << papaAgain.out;
  const auto account = AccountOf(state, player);
  ASSERT_TRUE(account.count("papa"));
  EXPECT_EQ(account.at("papa").at("results").at("1:1").at("best").get<long long>(), papaBest);
}

// [SECTION] refusals: not enough gold

// A player with 300 gold: the PaPa mode's unlock (1000) and First Light's
// hard level (400) are refused with the game's text for it, and nothing in
// the account changes.
TEST(AccountFigures, UnlocksThePlayerCannotPayAreRefusedAndChangeNothing) {
  lbtest::TempDir dir;
  const std::string data = dir.path() + "/server", state = dir.path() + "/state", player = "short-of-gold";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  dir.Write("server/player.txt", "balance 0 300\nbalance 1 0\nenergy 5\n");
  const std::string shot = ScreenPath("account_unlock_refused.png");
  std::remove(shot.c_str());
  const Walked run = Walk(dir, {"--dump", "--data", data, "--state", state}, player, std::string(kMain) +
                           "press BtnMore 20000\nwait-stage 4 10000\nwait 500\npress PanelMode3 5000\n"
                           "press btnReceiveEnergy 5000\nwait-shown btnCancel 5000\nwait 300\npress btnCancel 5000\n"
                           "wait 500\npress Button5 5000\nwait 300\npress PanelMode0 10000\nwait-stage 7 20000\n"
                           "wait 1500\npress EditBoxSearch 10000\ntext First Light\nkey Return\nwait 100\n"
                           "press ButtonSearch 10000\nwait 800\npress Button3 10000\nwait 800\npress SelectBtn 10000\n"
                           "wait-shown btnReceiveEnergy 5000\nwait 500\npress btnReceiveEnergy 5000\n"
                           "wait-shown btnCancel 5000\nwait 500\nscreenshot " + shot + "\npress btnCancel 5000\nwait 500\n",
                       {}, TutorialSeen(dir, "game"));
  EXPECT_TRUE(Has(run.said, "localserver: PaPa mode unlock: result 1008")) << run.said;
  EXPECT_TRUE(Has(run.said, "localserver: unlock of song 1 chart 3: result 1008")) << run.said;
  // Text 156, the buy prompt, twice; never the unlock's text 181.
  const std::string prompt = "Spend gold to continue?";
  EXPECT_EQ(Count(run.out, "Alert: [] " + prompt), 2u) << run.out;
  EXPECT_FALSE(Has(run.out, "Unlocked!")) << run.out;
  const auto account = AccountOf(state, player);
  EXPECT_EQ(kGold.Of(account), 300);
  EXPECT_FALSE(account.count("modes"));
  EXPECT_FALSE(account.count("songs") && account.at("songs").contains("bought") &&
               account.at("songs").at("bought").dump().find("8") != std::string::npos)
      << account.at("songs").dump();
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// [SECTION] two players and a guild

// A makes a guild ("by permission", as every new guild starts); B and C
// apply; A's applications tab lists both by their own names; A takes B
// (B's Guild button then opens A's guild) and turns C down (C is told).
TEST(AccountFigures, APlayersGuildTakesOneApplicantAndTurnsTheOtherDown) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state";
  const std::vector<std::string> server = {"--dump", "--state", state};
  const std::string list = ScreenPath("account_guild_applications.png"), inside = ScreenPath("account_guild_member.png"),
                    told = ScreenPath("account_guild_refused.png");
  for (const std::string& shot : {list, inside, told}) std::remove(shot.c_str());
  const std::string toList = std::string(kMain) + "press ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n";
  const Walked made = Walk(dir, server, "guild-maker-a",
                        toList + "press ButtonCreat 5000\nwait-shown EditBoxGuildName 5000\nwait 500\n"
                                 "press EditBoxGuildName\ntext Two Lanes\nkey Return\nwait 100\npress ButtonArea 5000\n"
                                 "wait 300\npress LabelArea 5000\nwait 300\npress ButtonCreat 5000\n"
                                 "wait-shown btnConfirm 8000\nwait 300\npress btnConfirm 5000\nwait-stage 61 5000\n"
                                 "wait 1000\n",
                        {}, TutorialSeen(dir, "a"));
  ASSERT_TRUE(Has(made.said, "localserver: create guild \"Two Lanes\" in area 1: result 0")) << made.said;
  const std::string apply = toList + "press EditBoxSearch\ntext Two Lanes\nkey Return\nwait 100\npress ButtonSearch\n"
                                     "wait 1500\npress LabelName 5000\nwait 300\npress ButtonApply\nwait 2000\n";
  const Walked b = Walk(dir, server, "applicant-b", apply, {}, TutorialSeen(dir, "b"));
  const Walked c = Walk(dir, server, "applicant-c", apply, {}, TutorialSeen(dir, "c"));
  for (const Walked* r : {&b, &c}) EXPECT_TRUE(Has(r->out, "Your application has been sent.")) << r->out;

  // A's applications: B and C by name; B taken, C turned down.
  const Walked decide = Walk(dir, server, "guild-maker-a",
                          std::string(kMain) + "press ButtonGuild 20000\nwait-stage 61 5000\nwait 1500\n"
                                               "press ButtonApply 5000\nwait-shown ButtonAccept 5000\nwait 1000\n"
                                               "screenshot " + list + "\npress ButtonAccept 5000\nwait 1500\n"
                                               "press ButtonReject 5000\nwait 1500\n",
                          {}, made.dataDir);
  EXPECT_TRUE(Has(decide.said, "localserver: guild applications from 0: 2 of 2")) << decide.said;
  EXPECT_TRUE(Has(decide.said, "localserver: guild application of applicant-b accepted: result 0")) << decide.said;
  EXPECT_TRUE(Has(decide.said, "localserver: guild application of applicant-c rejected: result 0")) << decide.said;

  // B's Guild button opens A's guild; C, away when turned down, is told at
  // its next login.
  const Walked bAgain = Walk(dir, server, "applicant-b",
                          std::string(kMain) + "press ButtonGuild 20000\nwait-stage 61 5000\nwait 1500\nscreenshot " +
                              inside + "\n",
                          {}, b.dataDir);
  EXPECT_TRUE(Has(bAgain.out, "Game::ChangeStage 25 -> 61")) << bAgain.out;
  EXPECT_TRUE(Has(bAgain.said, "localserver: the player's guild: Two Lanes")) << bAgain.said;
  const Walked cAgain = Walk(dir, server, "applicant-c",
                          std::string(kMain) + "wait 1000\nscreenshot " + told + "\n", {}, c.dataDir);
  EXPECT_TRUE(Has(cAgain.out, "The guild turned down your application.")) << cAgain.out;
  // The members by their own names, A's and B's.
  const auto world = AccountOf(state, "*");
  const std::string guilds = world.at("guilds").dump();
  EXPECT_NE(guilds.find("\"nickname\":\"guild-maker-a\""), std::string::npos) << guilds;
  EXPECT_NE(guilds.find("\"nickname\":\"applicant-b\""), std::string::npos) << guilds;
  for (const std::string& shot : {list, inside, told}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// [SECTION] a versus match's figures

// An autoplayed match: the comparison shows the player's own play, every
// note perfect and the top grade; the opponent's counts make its score by
// the same rules on the same chart.
TEST(AccountFigures, AnAllPerfectMatchComparesAllPerfectAndTheTopGrade) {
  lbtest::LocalServerProcess server({"--dump", "--match-wait", lbtest::kMatchWaitMs});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("account_match_compare.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write(
      "match.script", "wait-stage 11 60000\npress btnSkip 10000\n" + std::string(kMain) +
                          "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress btnEnter\nwait-stage 46 10000\n"
                          "wait-stage 1 30000\nwait-stage 2 60000\npress btnStart 20000\nwait-stage 54 300000\n"
                          "wait 2000\npress btnRet 5000\nwait-stage 46 5000\nwait 3000\npress btnConfirm 5000\n"
                          "wait-stage 47 5000\nwait 1500\nscreenshot " + shot + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "perfect-match", "--dev-autoplay", "--dev-frame-step", "33", "--script",
                            script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 300000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const size_t own = out.find("PvpCompareUIImpl: own shows ");
  ASSERT_NE(own, std::string::npos) << out;
  EXPECT_NE(out.find("perfect 177 great 0 miss 0 good 0, grade 7", own), std::string::npos) << out.substr(own, 200);
  EXPECT_TRUE(Has(out, "PvpCompareUIImpl: opponent shows ")) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// [SECTION] a mail's receipt as the server answered it

TEST(AccountFigures, AMailRefusedShowsTheRefusalAndOneAnsweredTwiceShowsOneSuccess) {
  const struct {
    const char* what;
    std::vector<std::string> serverArgs;
    size_t received;  // "Received! Enjoy it." boxes
    const char* refusal;
  } cases[] = {
      {"refused", {"--answer", "371=4242"}, 0, "The server refused this (error 4242)."},
      {"answered twice", {"--twice", "371"}, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lbtest::TempDir dir;
    std::vector<std::string> serverArgs = {"--dump", "--state", dir.path() + "/state"};
    serverArgs.insert(serverArgs.end(), c.serverArgs.begin(), c.serverArgs.end());
    const Walked run = Walk(dir, serverArgs, "mail-reader", std::string(kMain) +
                             "press BtnMsg 5000\nwait-stage 43 5000\npress picUnSelect1 5000\n"
                             "wait-shown btnReceivePrize 5000\nwait 1000\npress btnReceivePrize 5000\nwait 2000\n",
                         {}, TutorialSeen(dir, "game"));
    EXPECT_EQ(Count(run.out, "Received! Enjoy it."), c.received) << run.out;
    if (c.refusal) EXPECT_TRUE(Has(run.out, c.refusal)) << run.out;
    EXPECT_EQ(Count(run.said, "received MsgID_MailOperate_Request"), 1u) << run.said;
  }
}

}  // namespace

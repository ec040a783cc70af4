// The guild match in the real game against the real local server, as a
// member of a simulated guild: the ticker's guild match notice leads to
// the week rank, the result list (a new player's: empty) opens and closes,
// and the start enters a match of the guild room; a second run, whose
// player starts with guild matches played (pvp.txt's history), opens a
// listed match's comparison from the result list and comes back to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// Every block of the dump that a received `line` opens, up to the next
// line of the server's own.
std::string AllReceived(const std::string& dump, const std::string& line) {
  std::string out;
  for (size_t at = dump.find(line); at != std::string::npos; at = dump.find(line, at + 1)) {
    const size_t end = dump.find("localserver: ", at);
    out += dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return out;
}

// The built server data with the ticker's first notice leading to the
// guild match (action 25).
class GuildMatchRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string page = lbtest::BuiltServerFile("main_page.txt");
    const size_t first = page.find("\nnotice ");
    ASSERT_NE(first, std::string::npos);
    page.insert(first + 1, "notice 25 - Guild match week: tap to play for your guild\n");
    lbtest::ServerDataWith(data, "main_page.txt", page);
  }
  // A new player's history: a guild match won, a versus match in room 3
  // (off the guild's list) and a guild match lost.
  void WithHistory() {
    // The built file is linked here: the test's own replaces the link.
    std::filesystem::remove(data.path() + "/pvp.txt");
    data.Write("pvp.txt", lbtest::BuiltServerFile("pvp.txt") + "\n" +
                              "result 10 1 0 Kaja 4 182400 91200\nresult 3 1 0 Freya 2 150000 90000\n"
                              "result 10 2 0 Mira 2 64000 131000\n");
  }

  std::string Run(const std::string& name, const std::string& steps, std::string* dump) {
    lbtest::LocalServerProcess server({"--data", data.path(), "--dump", "--guild", "1001:3", "--pvp-no-opponent"});
    EXPECT_TRUE(server.Ready()) << server.Output();
    const std::string script = scripts.Write(
        name, "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
              "press PanelScroll 20000\nwait-stage 66 5000\nwait 2500\n" +
                  steps + "quit\n");
    lbtest::GameProcess game({"--dev-login", "guild-matcher", "--script", script}, server.GamePort(),
                             server.NotifyPort(), server.HttpPort());
    EXPECT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    *dump = server.Output();
    return game.Output();
  }

  lbtest::TempDir data;
  lbtest::TempDir scripts;
};

// 25 -> 66 (week rank, results, week rank) -> 46.
TEST_F(GuildMatchRoad, TheTickerLeadsToTheWeekRankAndTheStartEntersTheGuildRoom) {
  const std::string rank = ScreenPath("guild_match_road.png"), list = ScreenPath("guild_match_road_results.png");
  for (const std::string& shot : {rank, list}) std::remove(shot.c_str());
  std::string dump;
  const std::string out = Run("start.script",
                              "screenshot " + rank + "\npress btnPvpList\nwait 1000\nscreenshot " + list +
                                  "\npress btnClose\nwait 1500\npress BtnStart\nwait-stage 46 10000\nwait 500\n",
                              &dump);
  for (const char* step : {"Game::ChangeStage 25 -> 66", "Game::ChangeStage 66 -> 46"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  const std::string pages = AllReceived(dump, "subId 547\n");
  EXPECT_TRUE(Has(pages, "kind 0\n")) << dump;
  EXPECT_TRUE(Has(AllReceived(dump, "subId 440\n"), "kind 1\n")) << dump;
  EXPECT_TRUE(Has(AllReceived(dump, "subId 434\n"), "roomType 10\n")) << dump;
  // The week rank lists guild 1001's own four members.
  EXPECT_TRUE(Has(dump, "localserver: guild week rank of guild 1001 from 0: 4 of 4, own place 0")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: the player's guild matches: 0 listed")) << dump;
  for (const std::string& shot : {rank, list}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// 25 -> 66 (results) -> 47 -> 66, on the results again.
TEST_F(GuildMatchRoad, AListedMatchOpensItsComparisonAndComesBackToTheList) {
  const std::string shot = ScreenPath("guild_match_road_compare.png");
  std::remove(shot.c_str());
  WithHistory();
  std::string dump;
  const std::string out = Run("compare.script",
                              "press btnPvpList\nwait 1000\npress btnResult 5000\nwait-stage 47 5000\nwait 1500\n"
                              "screenshot " + shot + "\npress Button4\nwait-stage 66 5000\nwait 1000\n"
                              "press btnClose 5000\nwait 500\n",
                              &dump);
  for (const char* step : {"Game::ChangeStage 25 -> 66", "Game::ChangeStage 66 -> 47", "Game::ChangeStage 47 -> 66"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "localserver: the player's guild matches: 2 listed")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: versus comparison of 24576/36864\n")) << "the first listed match\n" << dump;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

}  // namespace

// The figures of the player's own that a new player meets, in the real game
// against the real local server and its account file: a versus match's
// entry, outcome, reward summary and history, also after both start anew;
// the level and the profile card that plays move; the energy the top bar
// shows after every start screen, left with and without a play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gameplay/chart/song_chart.h"
#include "gameplay/play/score_calculator.h"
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

constexpr const char* kMain = "wait-stage 25 60000\nwait 1500\n";

long long Pair(const std::map<std::string, Json>& account, const char* part, const char* field, int key,
               long long fresh) {
  auto it = account.find(part);
  if (it == account.end() || !it->second.contains(field)) return fresh;
  for (const Json& p : it->second.at(field))
    if (p.at(0).get<int>() == key) return p.at(1).get<long long>();
  return fresh;
}

// A game data folder whose player has seen the tutorial.
std::string TutorialSeen(lbtest::TempDir& dir, const std::string& name) {
  dir.Write(name + "/Documents/publicconfig.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><PublicConfig><IsLearn value=\"True\"/></PublicConfig>");
  return dir.path() + "/" + name;
}

struct Walked {
  std::string out, said, dataDir;
};

// One game run against a server on the same account file.
Walked Walk(lbtest::TempDir& dir, const std::vector<std::string>& serverArgs, const std::string& player,
            const std::string& script, const std::vector<std::string>& gameArgs, const std::string& dataDir,
            int ms = 240000) {
  Walked run;
  lbtest::LocalServerProcess server(serverArgs);
  EXPECT_TRUE(server.Ready()) << server.Output();
  if (!server.Ready()) return run;
  std::vector<std::string> args = {"--dev-login", player, "--script", dir.Write("walk.script", script + "quit\n")};
  args.insert(args.end(), gameArgs.begin(), gameArgs.end());
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
  EXPECT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", ms)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  run.out = game.Output();
  run.said = server.Output();
  run.dataDir = game.DataDir();
  return run;
}

// [SECTION] a versus match

// Room 1, entered with one of a new player's three tickets, won by an
// autoplayed match: the stake (5 diamonds) and the prize (100, raised by
// the first role's 10 percent) the result screen shows are what the
// account gains; the reward summary shows them once; the list's first row
// is the match, and its comparison the play; both again after the server
// and the game start anew; another player's list is empty.
TEST(OwnFiguresRoad, AVersusMatchIsPaidCreditedSummedUpOnceAndListedAfterARestart) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "versus-owner";
  const std::vector<std::string> server = {"--dump", "--state", state, "--pvp-outcome", "win", "--match-wait", "800"};
  const std::string result = ScreenPath("own_versus_result.png"), reward = ScreenPath("own_versus_reward.png"),
                    list = ScreenPath("own_versus_list.png"), again = ScreenPath("own_versus_list_again.png");
  for (const std::string& shot : {result, reward, list, again}) std::remove(shot.c_str());
  const std::string toList = "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress btnPvpList\nwait-stage 45 5000\n"
                             "wait 1500\n";
  const Walked match = Walk(
      dir, server, player,
      std::string(kMain) + "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\npress btnEnter\nwait-stage 46 10000\n"
                           "wait-stage 1 30000\nwait-stage 2 60000\npress btnStart 20000\nwait-stage 54 300000\n"
                           "wait 2000\npress btnRet 5000\nwait-stage 46 5000\nwait 3000\nscreenshot " + result +
          "\npress btnHome 5000\nwait-stage 44 5000\nwait 1500\npress btnPvpList\nwait-stage 45 5000\nwait 1500\n"
          "screenshot " + reward + "\npress btnClose 5000\nwait 800\nscreenshot " + list +
          "\npress btnResult 5000\nwait-stage 47 5000\nwait 1000\n",
      {"--dev-autoplay", "--dev-frame-step", "33"}, TutorialSeen(dir, "game"), 300000);
  const auto account = lbtest::AccountOf(state, player);
  // What the screen said the match brought is what the account holds.
  const std::string shown = "PvpStateUIImpl: the result shows a win: ";
  ASSERT_TRUE(Has(match.out, shown + "5 of kind 7 and a prize of 110")) << match.out;
  EXPECT_EQ(Pair(account, "wallet", "balances", 1, -1), 35 + 5) << "the stake, in diamonds";
  EXPECT_EQ(account.at("versus").at("score").get<long long>(), 1500 + 110);
  EXPECT_EQ(Pair(account, "items", "items", 404, -1), 2) << "one of three tickets entered";
  EXPECT_EQ(Count(match.out, "PvpRewardUIImpl: shows "), 1u) << match.out;
  EXPECT_TRUE(Has(match.out, "PvpRewardUIImpl: shows 0 gold, 5 diamonds, 110 score from 1 matches")) << match.out;
  const size_t played = match.out.find("PvpCompareUIImpl: own shows ");
  ASSERT_NE(played, std::string::npos) << match.out;
  const long long comparedScore = LastNumberAfter(match.out, "PvpCompareUIImpl: own shows ");
  EXPECT_GT(comparedScore, 0);

  // Both anew: the list still starts with the match, its comparison the
  // same play; the summary was shown and does not come again.
  const Walked kept = Walk(dir, server, player,
                           std::string(kMain) + toList + "screenshot " + again +
                               "\npress btnResult 5000\nwait-stage 47 5000\nwait 1000\n",
                           {}, match.dataDir);
  EXPECT_TRUE(Has(kept.said, "localserver: the player's versus matches: 1 listed")) << kept.said;
  EXPECT_EQ(LastNumberAfter(kept.out, "PvpCompareUIImpl: own shows "), comparedScore) << kept.out;
  EXPECT_FALSE(Has(kept.out, "PvpRewardUIImpl: shows ")) << "shown once";
  EXPECT_EQ(lbtest::AccountOf(state, player).at("versus").at("score"), account.at("versus").at("score"));

  // Another player's list is its own.
  const Walked other = Walk(dir, server, "versus-stranger", std::string(kMain) + toList, {}, TutorialSeen(dir, "other"));
  EXPECT_TRUE(Has(other.said, "localserver: the player's versus matches: 0 listed")) << other.said;
  for (const std::string& shot : {result, reward, list, again}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// [SECTION] the level and the profile card

// A new account's card holds zeros. Two whole plays of the short song
// (45 experience each) and a floor (20) take it past level 1 (100): the
// floor result opens the level-up, the account holds level 2 with 10
// left, the top bar's level and the card show it, also after both start
// anew; the card's stars and floor figures moved by what the plays earned.
TEST(OwnFiguresRoad, PlaysRaiseTheLevelAndMoveTheProfileCard) {
  lbtest::TempDir dir;
  const std::string data = dir.path() + "/server", state = dir.path() + "/state", player = "level-climber";
  lbtest::ServerDataWith(dir, "play.txt", lbtest::BuiltServerFile("play.txt") + "result-experience 45 0 0\n");
  // The tower's first floors play the short song.
  std::string floor = lbtest::BuiltServerFile("floor.txt");
  for (const char* node : {"node 1 1001 1 1\n", "node 2 1002 2 2\n"}) {
    const size_t at = floor.find(node);
    ASSERT_NE(at, std::string::npos);
    floor.replace(at, std::string(node).size(), std::string("node ") + node[5] + " 100" + node[5] + " 90 1\n");
  }
  std::remove((dir.path() + "/floor.txt").c_str());
  dir.Write("floor.txt", floor);
  const std::vector<std::string> server = {"--dump", "--data", dir.path(), "--state", state, "--short-song"};
  const std::string fresh = ScreenPath("own_profile_fresh.png"), up = ScreenPath("own_level_up.png"),
                    card = ScreenPath("own_profile_after.png"), main = ScreenPath("own_level_main.png");
  for (const std::string& shot : {fresh, up, card, main}) std::remove(shot.c_str());
  const std::string profile = "press pnlPlayer 10000\nwait-shown btnClose 5000\nwait 2000\n";
  const Walked look = Walk(dir, server, player, std::string(kMain) + profile + "screenshot " + fresh + "\n", {},
                           TutorialSeen(dir, "game"));
  EXPECT_TRUE(Has(look.out, "PersonalInformation: crowns 0 0 0, floors 0 (0 this week), floor score 0 (0 this week), "
                            "stars 0"))
      << look.out;
  std::string gameData = look.dataDir;
  for (int play = 0; play < 2; ++play) {
    const Walked run = Walk(dir, server, player,
                            "wait-stage 2 90000\npress btnStart 30000\nwait-stage 6 300000\nwait 3000\n",
                            {"--dev-play", "90:4:0", "--dev-autoplay", "--dev-frame-step", "17"}, gameData);
    gameData = run.dataDir;
    EXPECT_TRUE(Has(run.said, "localserver: experience +45")) << run.said;
  }
  const Walked climb = Walk(dir, server, player,
                            std::string(kMain) + "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress StartBtn\n"
                                                 "wait-stage 1 15000\nwait-stage 2 60000\npress btnStart 20000\n"
                                                 "wait-stage 29 150000\nwait 3000\nscreenshot " + up +
                                "\npress btnShare 5000\nwait-stage 17 5000\nwait 1000\n",
                            {"--dev-autoplay", "--dev-frame-step", "17"}, gameData);
  EXPECT_TRUE(Has(climb.out, "Game::ChangeStage 17 -> 29")) << climb.out;
  EXPECT_TRUE(Has(climb.said, "localserver: level up to 2")) << climb.said;
  const auto account = lbtest::AccountOf(state, player);
  EXPECT_EQ(account.at("level").at("level").get<int>(), 2);
  EXPECT_EQ(account.at("level").at("experience").get<int>(), 45 + 45 + 20 - 100);
  EXPECT_TRUE(Has(climb.out, "PlayerLevel: level 2, 10 of 200")) << climb.out;

  // Both anew: the top bar and the card.
  const Walked after = Walk(dir, server, player,
                            std::string(kMain) + "screenshot " + main + "\n" + profile + "screenshot " + card + "\n",
                            {}, climb.dataDir);
  EXPECT_TRUE(Has(after.out, "PlayerLevel: level 2, 10 of 200")) << after.out;
  // Two SSS plays without a miss of one chart; one floor passed.
  const long long floorScore = LastNumberAfter(after.out, "floors 1 (1 this week), floor score ");
  EXPECT_GT(floorScore, 0) << after.out;
  EXPECT_TRUE(Has(after.out, "PersonalInformation: crowns 1 1 1, floors 1 (1 this week), floor score " +
                                 std::to_string(floorScore) + " (" + std::to_string(floorScore) + " this week), stars 5"))
      << after.out;
  for (const std::string& shot : {fresh, up, card, main}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// [SECTION] the energy on the top bar

// A start screen: the way to it from the main page, its start button, its
// stage and the stage its play runs on, the way from it to the screen
// before it (leaving it) and back from there, and from its play's result
// back to it; where a song whose audio never passes its check leads, and
// the way on from there.
struct StartScreen {
  const char* name;
  std::vector<std::string> args;  // switch and value pairs: "--dev-..." to the game, the others to the server
  std::string open, start;
  int startStage, playStage;
  std::string leave, reopen, fromResult;
  std::string prepare;  // once, from the main page back to it
  int badAudioStage;
  std::string fromBadAudio;
};

class EnergyRoad : public ::testing::TestWithParam<StartScreen> {};

// The built data with 30 energy (no refill clock runs), gold for the PaPa
// mode's unlock, and the tower's first floor on the short song.
std::string EnergyData(lbtest::TempDir& dir) {
  lbtest::ServerDataWith(dir, "player.txt", "balance 0 5000\nbalance 1 35\nbalance 2 0\nenergy 30\n");
  std::string floor = lbtest::BuiltServerFile("floor.txt");
  const std::string node = "node 1 1001 1 1\n";
  const size_t at = floor.find(node);
  if (at != std::string::npos) floor.replace(at, node.size(), node.substr(0, 12) + "90 1\n");
  std::remove((dir.path() + "/floor.txt").c_str());
  dir.Write("floor.txt", floor);
  return dir.path();
}

// Every song's audio served damaged: each file holds another song's bytes,
// so no download of it matches its digest.
void DamageEveryAudio(const std::string& data) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(LANEBEAT_BINARY_DIR) / "server" / "http";
  const fs::path http = fs::path(data) / "http";
  fs::remove(http);
  std::vector<fs::path> audio;
  for (const auto& e : fs::recursive_directory_iterator(built))
    if (e.is_regular_file() && e.path().extension() == ".mp3") audio.push_back(e.path());
  std::sort(audio.begin(), audio.end());
  for (const auto& e : fs::recursive_directory_iterator(built)) {
    const fs::path to = http / fs::relative(e.path(), built);
    if (e.is_directory()) {
      fs::create_directories(to);
      continue;
    }
    const auto it = std::find(audio.begin(), audio.end(), e.path());
    if (it == audio.end()) fs::create_symlink(e.path(), to);
    else fs::copy_file(*(std::next(it) == audio.end() ? audio.begin() : std::next(it)), to);
  }
}

// The start screen left after its start was backed out of at the loading
// (no play: the way back is locked while a start's unit flies), then left
// after a whole play from it (the floor's by its next floor): after each
// the top bar shows what the account holds, and no start is refused.
TEST_P(EnergyRoad, LeavingTheStartScreenLeavesTheTopBarAtTheAccountsEnergy) {
  const StartScreen& s = GetParam();
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "energy-walker";
  std::vector<std::string> server = {"--dump", "--data", EnergyData(dir), "--state", state, "--short-song"};
  std::vector<std::string> game = {"--dev-autoplay", "--dev-frame-step", "17"};
  for (size_t i = 0; i + 1 < s.args.size(); i += 2) {
    std::vector<std::string>& to = s.args[i].rfind("--dev-", 0) == 0 ? game : server;
    to.insert(to.end(), {s.args[i], s.args[i + 1]});
  }
  std::vector<std::pair<std::string, long long>> marks;  // the picture, the account's energy there
  long long energy = 30;
  const auto mark = [&](const std::string& step) {
    const std::string shot = ScreenPath("own_energy_" + std::string(s.name) + "_" + step + ".png");
    std::remove(shot.c_str());
    marks.emplace_back(shot, energy);
    return "screenshot " + shot + "\n";
  };
  const std::string loading = s.playStage == 33 ? "35" : "1";
  std::string script = std::string(kMain) + s.prepare + s.open + s.start + "wait-stage " + loading +
                       " 15000\npress Button1 5000\nwait-stage " + std::to_string(s.startStage) +
                       " 10000\nwait 1500\n" + s.leave + mark("left");
  script += s.reopen + s.start + "wait-stage " + std::to_string(s.playStage) + " 60000\npress btnStart 30000\n" +
            (s.playStage == 33 ? "press btnOpenEx 240000\n" : "");
  --energy;
  script += s.fromResult + s.leave + mark("played");
  const Walked run = Walk(dir, server, player, script, game, TutorialSeen(dir, "game"), 280000);
  for (const auto& [shot, expected] : marks) {
    SCOPED_TRACE(shot);
    const size_t at = run.out.find("ScriptRunner: screenshot " + shot);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(LastNumberAfter(run.out, "EnergyMonitor: energy ", at), expected) << run.out;
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
  }
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("wallet")) << run.said;
  EXPECT_EQ(account.at("wallet").at("energy").get<long long>(), energy) << run.said;
  EXPECT_FALSE(Has(run.out, "You do not have enough energy.")) << run.out;
}

// A start whose song's audio fails its check three times: the unit the
// start took comes back at once, and leaving the screen it leads to gives
// none again; the top bar stays at what the account holds, which the
// server never charged.
TEST_P(EnergyRoad, ASongThatFailsItsCheckGivesBackTheUnitItsStartTook) {
  const StartScreen& s = GetParam();
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "damaged-song-walker";
  const std::string data = EnergyData(dir);
  DamageEveryAudio(data);
  std::vector<std::string> server = {"--data", data, "--state", state, "--short-song"};
  std::vector<std::string> game = {"--dev-frame-step", "17"};
  for (size_t i = 0; i + 1 < s.args.size(); i += 2) {
    std::vector<std::string>& to = s.args[i].rfind("--dev-", 0) == 0 ? game : server;
    to.insert(to.end(), {s.args[i], s.args[i + 1]});
  }
  std::vector<std::string> shots;
  const auto mark = [&](const std::string& step) {
    shots.push_back(ScreenPath("own_energy_" + std::string(s.name) + "_" + step + ".png"));
    std::remove(shots.back().c_str());
    return "screenshot " + shots.back() + "\n";
  };
  const std::string script = std::string(kMain) + s.prepare + s.open + s.start + "press btnConfirm 150000\nwait-stage " +
                             std::to_string(s.badAudioStage) + " 10000\nwait 1500\n" + mark("bad_audio") +
                             (s.fromBadAudio.empty() ? "" : s.fromBadAudio + mark("bad_audio_left"));
  const Walked run = Walk(dir, server, player, script, game, TutorialSeen(dir, "game"));
  EXPECT_TRUE(Has(run.out, "Alert: [Song audio damaged]")) << run.out;
  for (const std::string& shot : shots) {
    SCOPED_TRACE(shot);
    const size_t at = run.out.find("ScriptRunner: screenshot " + shot);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(LastNumberAfter(run.out, "EnergyMonitor: energy ", at), 30) << run.out;
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
  }
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("wallet")) << run.said;
  EXPECT_EQ(account.at("wallet").at("energy").get<long long>(), 30) << run.said;
}

const std::string kShortRunInfo =
    "press EditBoxSearch 10000\ntext Short Run\nkey Return\nwait 100\npress ButtonSearch 10000\nwait 800\n"
    "press Button8 10000\nwait 800\npress SelectBtn 10000\nwait-stage 15 20000\nwait 1500\n";
const std::string kToSongInfo =
    "press BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode0 10000\nwait-stage 7 20000\nwait 1500\n" +
    kShortRunInfo;

INSTANTIATE_TEST_SUITE_P(
    EveryStartScreen, EnergyRoad,
    ::testing::Values(
        // The floor's next floor: the result's continue leads back to the
        // floor start.
        StartScreen{"floor", {}, "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\n", "press StartBtn 5000\n", 16, 2,
                    "press btnBack 5000\nwait-stage 25 10000\nwait 1500\n",
                    "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\n",
                    "wait-stage 17 150000\nwait 3000\npress ContiBtn 5000\nwait-stage 16 10000\nwait 2000\n", "", 16,
                    "press btnBack 5000\nwait-stage 25 10000\nwait 1500\n"},
        StartScreen{"friends_floor", {"--dev-platform", "2"},
                    "press BtnMap 20000\nwait-stage 56 5000\nwait 2500\npress Tollgate0\nwait-stage 57 5000\nwait 3000\n",
                    "press StartBtn 5000\n", 57, 2, "press btnBack 5000\nwait-stage 56 10000\nwait 1500\n",
                    "press Tollgate0\nwait-stage 57 5000\nwait 3000\n",
                    // The whole play draws level with the floor's first
                    // friend, at the chart's maximum: the rank change first.
                    "wait-stage 17 150000\nwait-stage 28 20000\nwait 1500\npress btnClose 5000\n"
                    "wait-stage 17 10000\nwait 3000\npress ContiBtn 5000\nwait-stage 56 15000\nwait 2500\n"
                    "press Tollgate0\nwait-stage 57 5000\nwait 3000\n",
                    "", 57, "press btnBack 5000\nwait-stage 56 10000\nwait 1500\n"},
        StartScreen{"survival", {},
                    "press ButtonActivity 20000\nwait 800\npress ButtonSurvive 5000\nwait-stage 52 10000\nwait 2500\n",
                    "press BtnStart 5000\n", 52, 2, "press btnBack 5000\nwait-stage 25 10000\nwait 1500\n",
                    "press ButtonActivity 20000\nwait 800\npress ButtonSurvive 5000\nwait-stage 52 10000\nwait 2500\n",
                    // A guest's run passes no friends: no rank change.
                    "wait-stage 53 150000\nwait 1500\npress btnReturn 5000\nwait-stage 52 10000\nwait 1500\n",
                    "", 7, ""},
        StartScreen{"guild_song", {"--guild", "1001:3"},
                    "press ButtonGuild 20000\nwait-stage 61 5000\nwait 1500\npress ButtonActivity\nwait 800\n"
                    "press BtnInvite\nwait-stage 64 5000\nwait 2500\n",
                    "press ButtonGuildSongStart 5000\n", 64, 2, "press btnBack 5000\nwait-stage 61 10000\nwait 1500\n",
                    "press ButtonActivity\nwait 800\npress BtnInvite\nwait-stage 64 5000\nwait 2500\n",
                    "wait-stage 17 150000\nwait 3000\npress ContiBtn 5000\nwait-stage 64 10000\nwait 2500\n", "", 64,
                    "press btnBack 5000\nwait-stage 61 10000\nwait 1500\n"},
        StartScreen{"song_information", {}, kToSongInfo, "press btnStart 5000\n", 15, 2,
                    "press btnBack 5000\nwait-stage 7 10000\nwait 1500\n", kShortRunInfo,
                    "wait-stage 6 150000\nwait 3000\npress Button2 20000\nwait-stage 7 20000\nwait 1500\n" +
                        kShortRunInfo,
                    "", 7, ""},
        StartScreen{"papa", {},
                    "press BtnMore 20000\nwait-stage 4 10000\nwait 500\npress PanelMode3 5000\nwait-stage 34 5000\n"
                    "wait 1500\npress btnSelection 5000\nwait-stage 38 5000\nwait 1500\n",
                    "press BtnStart 5000\n", 38, 33, "press btnBack 5000\nwait-stage 34 10000\nwait 1500\n",
                    "press btnSelection 5000\nwait-stage 38 5000\nwait 1500\n",
                    // The whole play tops First Light's list: the rank
                    // change first.
                    "wait-stage 37 20000\nwait-stage 28 20000\nwait 1500\npress btnClose 5000\n"
                    "wait-stage 37 10000\nwait 1500\npress Button2 5000\nwait-stage 34 5000\nwait 1500\n"
                    "press btnSelection 5000\nwait-stage 38 5000\nwait 1500\n",
                    // The PaPa mode bought and its tutorial passed.
                    "press BtnMore 20000\nwait-stage 4 10000\nwait 500\npress PanelMode3 5000\n"
                    "press btnReceiveEnergy 5000\npress btnConfirm 10000\nwait 300\npress PanelMode3 5000\n"
                    "wait-stage 11 10000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1000\n"
                    "press btnBack 5000\nwait-stage 4 5000\nwait 500\npress btnBack 5000\nwait-stage 25 5000\n"
                    "wait 1500\n",
                    34, ""}),
    [](const ::testing::TestParamInfo<StartScreen>& info) { return std::string(info.param.name); });

}  // namespace

// [SECTION] a new player's first screens

namespace {

const std::string kBackToMain = "press btnBack 5000\nwait-stage 25 10000\nwait 1500\n";

}  // namespace

// A new player's floor, survival and short floor screens show nothing it
// did not earn: no pass used today, no own survival record or place, every
// short floor on its first node with an empty points box, no place among
// the friends; its first short floor node, played whole, is graded and
// judged as the play went, and places it among the friends.
TEST(OwnFiguresRoad, ANewPlayersFloorSurvivalAndShortFloorScreens) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "first-timer";
  const std::vector<std::string> server = {"--dump", "--state", state};
  const std::string pass = ScreenPath("fresh_floor_pass.png"), survival = ScreenPath("fresh_survival.png"),
                    shorts = ScreenPath("fresh_short_floors.png"), ranks = ScreenPath("fresh_short_ranks.png"),
                    result = ScreenPath("fresh_short_result.png");
  for (const std::string& shot : {pass, survival, shorts, ranks, result}) std::remove(shot.c_str());
  const Walked walk = Walk(
      dir, server, player,
      std::string(kMain) + "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress PassLevelBtn\nwait 1500\n"
          "screenshot " + pass + "\npress btnCancel 5000\nwait 500\n" + kBackToMain +
          "press ButtonActivity 20000\nwait 800\npress ButtonSurvive 5000\nwait-stage 52 10000\nwait 2500\n"
          "screenshot " + survival + "\n" + kBackToMain +
          "press BtnMore 20000\nwait-stage 4 5000\nwait 1000\npress PanelMode4 5000\nwait-stage 32 5000\n"
          "wait-shown btnOnceMore 10000\npress btnOnceMore\nwait 500\npress btnConfirm 5000\nwait 2500\n"
          "screenshot " + shorts + "\npress picUnSelect2\nwait 2000\nscreenshot " + ranks +
          "\npress picUnSelect1\nwait 500\npress btnEnter\nwait-stage 16 5000\nwait 2500\npress StartBtn\n"
          "wait-stage 1 15000\nwait-stage 2 60000\npress btnStart 20000\nwait-stage 17 200000\nwait 3000\n"
          "screenshot " + result + "\n",
      {"--dev-platform", "2", "--dev-autoplay", "--dev-frame-step", "17"}, TutorialSeen(dir, "game"), 400000);
  EXPECT_TRUE(Has(walk.out, "Passes used today: 0.")) << walk.out;
  for (const char* said : {"localserver: survival ranking of activity 7: rows 0 to 25 of 31, own place 0, best 0 s",
                           "localserver: 5 short floors, points 0 of 5",
                           "localserver: short floor ranks kind 12 from 0, 25 rows of 30, own place 0",
                           "localserver: short floor 1 node 1 (node 1001"})
    EXPECT_TRUE(Has(walk.said, said)) << said << "\n" << walk.said;
  // The whole first node (First Light, four lanes, easy), autoplayed: the
  // chart's maximum, SSS, every judge point in one run, its goal ("finish
  // the song") met, and a node taken.
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = 0;
  chart->difficulty = 0;
  chart->mirror = false;
  ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_4k_ez.imd"));
  const int32_t points = GamePlay::CountJudgePoints(*chart);
  const long long score = GamePlay::ScoreCalculator::MaxScoreOf(points);
  chart->Reset();
  const std::string played = "localserver: floor play of song 1 chart 1: " + std::to_string(score) +
                             " points, grade 7, combo " + std::to_string(points) + ", " + std::to_string(points) +
                             "/0/0, goal 15 0 met";
  EXPECT_TRUE(Has(walk.said, played)) << played << "\n" << walk.said;
  EXPECT_TRUE(Has(walk.said, "localserver: short floor 1 now on node 2 of 10")) << walk.said;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("short-floors")) << "the node is the account's";
  EXPECT_EQ(account.at("short-floors").at("weekScore").get<long long>(), score);
  for (const std::string& shot : {pass, survival, shorts, ranks, result})
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// A new player's guild and race screens: a guild it makes has no area
// rank; a race it signs up for shows no best on its songs.
TEST(OwnFiguresRoad, ANewPlayersGuildAndRaceScreens) {
  lbtest::TempDir dir;
  const std::vector<std::string> server = {"--dump"};
  const std::string guild = ScreenPath("fresh_guild.png"), info = ScreenPath("fresh_race_song_info.png");
  for (const std::string& shot : {guild, info}) std::remove(shot.c_str());
  const Walked walk = Walk(
      dir, server, "first-founder",
      std::string(kMain) + "press ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
          "press ButtonCreat\nwait 800\npress EditBoxGuildName\ntext First Steps\nkey Return\nwait 300\n"
          "press ButtonArea\nwait 500\npress LabelArea\nwait 300\npress ButtonCreat\nwait 1500\n"
          "press btnConfirm 5000\nwait-stage 61 5000\nwait 2500\nscreenshot " + guild +
          "\npress ButtonBack 5000\nwait-stage 25 10000\nwait 1500\n"
          // The notices' last page: the Open Tour (race 5).
          "press ButtonActivity 20000\nwait 800\npress BtnMatch 5000\nwait 2500\npress Button3\nwait 700\n"
          "press Button3\nwait 700\npress Button3\nwait 800\npress Button2 5000\n"
          "wait-stage 20 10000\nwait 1500\npress Button2 5000\nwait 500\npress btnConfirm 5000\nwait 1500\n"
          "press btnConfirm 5000\nwait 500\npress ButtonRed 5000\nwait-stage 22 10000\nwait 2000\n"
          "press SelectBtn 5000\nwait-stage 15 10000\nwait 2500\nscreenshot " + info + "\n",
      {}, TutorialSeen(dir, "game"));
  for (const char* said : {"localserver: create guild \"First Steps\" in area 1: result 0",
                           "localserver: the guild's area rank: 0", "localserver: race sign-up in division 5, kind 1"})
    EXPECT_TRUE(Has(walk.said, said)) << said << "\n" << walk.said;
  // Every race best the song information asked for: none earned.
  const std::string best = "localserver: race best of song ";
  ASSERT_TRUE(Has(walk.said, best)) << walk.said;
  for (size_t at = walk.said.find(best); at != std::string::npos; at = walk.said.find(best, at + 1)) {
    const std::string line = walk.said.substr(at, walk.said.find('\n', at) - at);
    EXPECT_EQ(line.substr(line.size() - 3), ": 0") << line;
  }
  for (const std::string& shot : {guild, info}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// One play followed from the song selection to the server, the real game
// against the real local server on the stepped clock: the lanes chosen on
// the mode selection, the song found by the search and its difficulty on
// the song selection, the start on the song information, the loading, the
// item page; the play request the server received names that song, those
// lanes and that difficulty, and the items chosen on the item page (none:
// the server then takes one of each play item the player owns). The same
// for a PaPa play: the row chosen on the PaPa song list, started on its
// song information, reaches the PaPa play request and, played through, the
// PaPa result request.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

// Where the Night Lanes normal row stands once the list is scrolled.
const std::string kNightLanesNormalY = "480";

using lbtest::Has;
using lbtest::kSkipTutorial;
using lbtest::Received;
using lbtest::ScreenPath;

TEST(PlayIntentRoad, TheSongLanesDifficultyAndItemsChosenReachThePlayRequest) {
  struct Case {
    const char* name;
    const char* chosen;  // the items chosen on the item page, or none
    std::vector<std::string> fields;
  } cases[] = {
      {"no items", nullptr, {"itemCount 0\n"}},
      // An upgrade and a save, in the order chosen.
      {"two items", "6,1", {"itemCount 2\n", "itemIds[0] 6\n", "itemIds[1] 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lbtest::LocalServerProcess server({"--dump"});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir dir;
    const std::string choice =
        c.chosen ? std::string("wait-shown btnStart 30000\nchoose-items ") + c.chosen + "\n" : std::string();
    // Ember Trail (song 4) on six lanes, hard: neither the first song of
    // the list nor the defaults of a new player, so only the choice can
    // name it.
    const std::string script = dir.Write("intent.script", std::string(kSkipTutorial) +
                                                              "wait-stage 25 60000\nwait 1500\n"
                                                              "press BtnMore 20000\n"
                                                              "wait-stage 4 20000\nwait 1000\n"
                                                              "press PanelMode2 10000\n"
                                                              "wait-stage 7 20000\nwait 1500\n"
                                                              "press EditBoxSearch 10000\n"
                                                              "text Ember Trail\n"
                                                              "key Return\nwait 100\n"
                                                              "press ButtonSearch 10000\nwait 800\n"
                                                              "press Button3 10000\nwait 800\n"
                                                              "press SelectBtn 10000\n"
                                                              "wait-stage 15 20000\nwait 1500\n"
                                                              "press btnStart 10000\n"
                                                              "wait-stage 1 20000\n"
                                                              "wait-stage 2 120000\n"
                                                              "wait 1500\n" +
                                                              choice +
                                                              "press btnStart 30000\n"
                                                              "wait 6000\n"
                                                              "quit\n");
    lbtest::GameProcess game({"--dev-login", "intent-walker", "--dev-frame-step", "17", "--script", script},
                             server.GamePort(), server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 300000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    EXPECT_TRUE(server.WaitFor("game received MsgID_Play_Request")) << game.Output();
    const std::string out = game.Output(), dump = server.Output();
    for (const char* step : {"Game::ChangeStage 4 -> 7", "Game::ChangeStage 7 -> 15", "Game::ChangeStage 15 -> 1",
                             "Game::ChangeStage 1 -> 2"})
      EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
    EXPECT_TRUE(Has(out, "StartPlay...song 4, key mode 2, difficulty 2, mode 0, from stage 15")) << out;
    // Six lanes and hard: level key 2 x 5 + 2 + 1.
    const std::string play = Received(dump, "msgId 107\n");
    ASSERT_FALSE(play.empty()) << dump;
    for (const char* field : {"songId 4\n", "levelKey 13\n", "mode 0\n"})
      EXPECT_TRUE(Has(play, field)) << field << play;
    for (const std::string& field : c.fields) EXPECT_TRUE(Has(play, field)) << field << play;
    if (!c.chosen) {
      EXPECT_FALSE(Has(play, "itemIds[0]")) << play;
    }
    // The chart loaded for the play is the one chosen.
    EXPECT_TRUE(Has(dump, "http GET /res/song/ember_trail/ember_trail_6k_hd.imd 20")) << dump;
  }
}

TEST(PlayIntentRoad, ThePaPaSongAndDifficultyChosenReachThePaPaPlayRequest) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string list = ScreenPath("walk_papa_intent_list.png"), result = ScreenPath("walk_papa_intent_result.png");
  for (const std::string& file : {list, result}) std::remove(file.c_str());
  // Night Lanes (song 2) on normal, the fifth row: the list is scrolled
  // to it, so neither the first row nor a default can name it.
  const std::string script = dir.Write(
      "papa_intent.script", std::string(lbtest::kToThePaPaPanel) +
                                "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n"
                                "drag 480 600 480 400 400\nwait 1500\nscreenshot " + list + "\n"
                                "tap 300 " + kNightLanesNormalY + "\nwait-stage 38 5000\nwait 1000\n"
                                "press BtnStart 5000\nwait-stage 35 15000\n"
                                "wait-stage 33 60000\npress btnStart 20000\n"
                                "wait-stage 37 150000\nwait 3000\nscreenshot " + result + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-intent", "--dev-frame-step", "17", "--dev-autoplay", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 300000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_TRUE(server.WaitFor("game received MsgID_PaPaPlay_Request")) << game.Output() << server.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "StartPaPaPlay...song 2, difficulty 2, mode 5, from stage 38")) << out;
  for (const char* step : {"Game::ChangeStage 34 -> 38", "Game::ChangeStage 38 -> 35", "Game::ChangeStage 35 -> 33"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  const std::string play = Received(dump, "subId 387\n");
  ASSERT_FALSE(play.empty()) << dump;
  for (const char* field : {"songId 2\n", "difficulty 2\n"}) EXPECT_TRUE(Has(play, field)) << field << play;
  // The chart loaded for the play is the one chosen, and the result goes
  // for it too.
  EXPECT_TRUE(Has(dump, "GET /res/song/night_lanes/night_lanes_Papa_Normal.zip 20")) << dump;
  for (const char* line : {"localserver: PaPa play of song 2 difficulty 2", "localserver: PaPa result of song 2 difficulty 2"})
    EXPECT_TRUE(Has(dump, line)) << line << "\n" << dump;
  EXPECT_GT(lbtest::ReadFile(result).size(), 1000u) << "the result's picture";
}

}  // namespace

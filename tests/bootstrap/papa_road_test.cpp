// The PaPa song selection in the real game against the real local server:
// mode selection's PaPa panel, unlocked for gold, leads on a fresh data
// folder to the PaPa tutorial first; after it the selection lists its
// songs with their covers, asks the server for the champion, the player's
// rank and the listed songs' results, and again on the next visit from mode
// selection; a row opens the song's information. A busy server's answer is
// not asked again for a guest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

// The PaPa panel unlocked (420) and chosen: the PaPa songs.
const std::string kToThePaPaSongs = std::string(lbtest::kToThePaPaPanel) + "wait-stage 34 5000\n";

TEST(PaPaRoad, TheFirstVisitIsTheTutorialThenTheSelectionAsksForTheChampion) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("walk_papa_select.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "papa.script", kToThePaPaSongs +
                         "wait-stage 11 5000\nwait 500\n"
                         "press btnSkip 10000\nwait-stage 34 5000\nwait 2000\n"
                         "screenshot " + shot + "\n"
                         "press btnBack 5000\nwait-stage 4 5000\nwait 500\n"
                         "press PanelMode3 5000\nwait-stage 34 5000\nwait 1000\n"
                         "press btnSelection 5000\nwait-stage 38 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-walker", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const size_t first = out.find("Game::ChangeStage 4 -> 34");
  ASSERT_NE(first, std::string::npos) << out;
  const size_t tutorial = out.find("Game::ChangeStage 34 -> 11", first);
  ASSERT_NE(tutorial, std::string::npos) << "the first visit: the tutorial\n" << out;
  const size_t second = out.find("Game::ChangeStage 11 -> 34", tutorial);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 34 -> 4", second), std::string::npos) << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 4 -> 34"), 2u) << out;
  EXPECT_NE(lbtest::ReadFile(game.DataDir() + "/Documents/publicconfig.xml").find("PapaIsLearn"), std::string::npos);
  // The first row (First Light, easy) opens the song's information.
  EXPECT_NE(out.find("Game::ChangeStage 34 -> 38"), std::string::npos) << out;
  // Each visit after the tutorial asks for the champion and for the results
  // of the listed songs.
  ASSERT_TRUE(server.WaitFor("sent MsgID_FetchPaPaPlayer_Response", 2)) << server.Output();
  EXPECT_EQ(Count(server.Output(), "received MsgID_FetchPaPaPlayer_Request"), 2u) << server.Output();
  EXPECT_GE(Count(server.Output(), "received MsgID_FetchPaPaRecords_Request"), 1u) << server.Output();
  EXPECT_NE(server.Output().find("localserver: PaPa records of 10 songs"), std::string::npos) << server.Output();
  // The rows' covers came over HTTP into the song folders.
  for (const char* res : {"first_light", "night_lanes", "violet_steps", "glass_orchard"}) {
    const std::string cover =
        game.DataDir() + "/Library/Caches/res/song/" + res + "/" + res + "_title_140_90.png";
    EXPECT_GT(lbtest::ReadFile(cover).size(), 100u) << cover;
  }
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << "the selection's picture";
}

// --answer 405=1191: the guest of --dev-login does not ask again.
TEST(PaPaRoad, ABusyChampionAnswerIsNotAskedAgainForAGuest) {
  lbtest::LocalServerProcess server({"--dump", "--answer", "405=1191"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string script = scripts.Write(
      "papa_busy.script", kToThePaPaSongs +
                              "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 2500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-busy", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string said = server.Output();
  EXPECT_NE(said.find("answering with result 1191"), std::string::npos) << said;
  EXPECT_EQ(Count(said, "received MsgID_FetchPaPaPlayer_Request"), 1u) << said;
}

}  // namespace

namespace {

// The song information of the first row: its rank list asked with kind 15,
// its title picture over HTTP; the start flies the energy, fetches the cover
// over HTTP and goes on to the PaPa loading.
TEST(PaPaRoad, TheSongInformationStartsThroughItsCover) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("walk_papa_music_info.png");
  const std::string flying = ScreenPath("walk_papa_music_info_start.png");
  for (const std::string& f : {shot, flying}) std::remove(f.c_str());
  const std::string script = scripts.Write(
      "papa_info.script", kToThePaPaSongs +
                              "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n"
                              "press btnSelection 5000\nwait-stage 38 5000\nwait 1500\n"
                              "screenshot " + shot + "\n"
                              "press BtnStart 5000\nwait 400\nscreenshot " + flying + "\n"
                              "wait-stage 35 15000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-starter", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const std::string said = server.Output();
  const size_t info = out.find("Game::ChangeStage 34 -> 38");
  ASSERT_NE(info, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 38 -> 35", info), std::string::npos) << out;
  EXPECT_NE(said.find("localserver: PaPa rank of song 1 difficulty 1: 3 players"), std::string::npos) << said;
  EXPECT_NE(said.find("GET /res/song/first_light/first_light_title_ipad.jpg 20"), std::string::npos) << said;
  EXPECT_NE(said.find("GET /res/song/first_light/first_light.jpg 20"), std::string::npos) << said;
  EXPECT_GT(lbtest::ReadFile(game.DataDir() + "/Library/Caches/res/song/first_light/first_light.png").size(), 100u);
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << "the song information's picture";
}

}  // namespace

namespace {

// The start of the song information leads through the PaPa loading: the
// song's audio, large cover and package over HTTP, the loading screen with
// its progress, then the PaPa play stage.
TEST(PaPaRoad, TheLoadingFetchesTheSongAndStartsThePlay) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("walk_papa_loading.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "papa_loading.script", kToThePaPaSongs +
                                 "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n"
                                 "press btnSelection 5000\nwait-stage 38 5000\nwait 1000\n"
                                 "press BtnStart 5000\nwait-stage 35 15000\nscreenshot " + shot + "\n"
                                 "wait-stage 33 30000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-loader", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const size_t loading = out.find("Game::ChangeStage 38 -> 35");
  ASSERT_NE(loading, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 35 -> 33", loading), std::string::npos) << out;
  const std::string said = server.Output();
  size_t at = 0;
  for (const char* file : {"first_light.mp3", "first_light_ipad.jpg", "first_light_Papa_Easy.zip"}) {
    const size_t found = said.find(std::string("GET /res/song/first_light/") + file + " 20", at);
    ASSERT_NE(found, std::string::npos) << file << " in order\n" << said;
    at = found;
  }
  EXPECT_GT(lbtest::ReadFile(game.DataDir() + "/Library/Caches/res/song/first_light/first_light_Papa_Easy.mde").size(),
            0u);
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << "the loading's picture";
}

// An untouched First Light on easy runs out of life: the revive offer's
// give-up ends the song into the PaPa game over, which reports the lost
// song and goes back to the PaPa song selection.
TEST(PaPaRoad, GivingUpTheReviveEndsTheSongIntoTheGameOver) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string offer = ScreenPath("walk_papa_revive.png"), over = ScreenPath("walk_papa_game_over.png"),
                    back = ScreenPath("walk_papa_after_game_over.png");
  for (const std::string& file : {offer, over, back}) std::remove(file.c_str());
  const std::string script = scripts.Write(
      "papa_lost.script", kToThePaPaSongs +
                              "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n"
                              "press btnSelection 5000\nwait-stage 38 5000\nwait 1000\n"
                              "press BtnStart 5000\nwait-stage 33 45000\npress btnStart 20000\n"
                              "wait-shown Button2 30000\nwait 500\nscreenshot " + offer + "\n"
                              "press Button1 5000\nwait-stage 36 5000\nwait 3000\nscreenshot " + over + "\n"
                              "press BtnReturn 5000\nwait-stage 34 5000\nwait 1500\nscreenshot " + back + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-loser", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const size_t lost = out.find("Game::ChangeStage 33 -> 36");
  ASSERT_NE(lost, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 36 -> 34", lost), std::string::npos) << out;
  EXPECT_EQ(out.find("Game::ChangeStage 34 -> 11", lost), std::string::npos) << "the tutorial was already seen\n" << out;
  EXPECT_NE(out.find("MsgID = 391", lost), std::string::npos) << "the lost song is reported\n" << out;
  for (const std::string& file : {offer, over, back}) EXPECT_GT(lbtest::ReadFile(file).size(), 1000u) << file;
}

}  // namespace

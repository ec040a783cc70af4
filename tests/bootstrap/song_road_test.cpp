// The song road of the real game against the real local server, walked by a
// script as a player would: the main page's "more" button to the mode
// selection, the 4-key panel to the song list with its title pictures over
// HTTP, the messages and back, a song's information and its start, which
// fetches the cover and goes on to the loading stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// From a fresh data folder: the tutorial that the first main page offers,
// skipped, then its "more" button; the 4-key panel; a list that has drawn
// its rows.
std::string ToSongSelection(const std::string& modeShot, const std::string& songShot) {
  return "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
         "press BtnMore 20000\nwait-stage 4 5000\nwait 800\nscreenshot " +
         ScreenPath(modeShot) +
         "\npress PanelMode0\nwait-stage 7 5000\nwait 1500\nscreenshot " + ScreenPath(songShot) + "\n";
}

void ExpectPictures(std::initializer_list<const char*> shots) {
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

// 25 -> 4 -> 7 -> 14 -> 7: the rows' title pictures come over HTTP; the
// message stage asks for its tabs and first page; back keeps the song list.
TEST(SongRoad, ModesSongsAndMessages) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"walk_select_mode.png", "walk_song_select.png", "walk_msg_box.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "songs.script", ToSongSelection("walk_select_mode.png", "walk_song_select.png") +
                          "press ButtonMsgBox\nwait-stage 14 5000\nwait 1200\nscreenshot " +
                          ScreenPath("walk_msg_box.png") + "\npress Button1\nwait-stage 7 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "song-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 4", "Game::ChangeStage 4 -> 7", "Game::ChangeStage 7 -> 14",
                           "Game::ChangeStage 14 -> 7"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "http GET /res/song/first_light/first_light_title_ipad.jpg 20")) << dump;
  EXPECT_TRUE(Has(dump, "  msgId 137\n")) << "the tabs\n" << dump;
  EXPECT_TRUE(Has(dump, "  msgId 135\n")) << "the first page\n" << dump;
  ExpectPictures(shots);
}

// 7 -> 15 -> 1: the search finds the song, its row opens the song
// information with the ranks, and the start spends an energy, fetches the
// cover over HTTP and goes to the loading stage; the top bar's back does
// nothing while the start runs.
TEST(SongRoad, ARowToItsInformationAndTheLoading) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"walk_search.png", "walk_music_info.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  // The first touch after typing would only close the keyboard: Return
  // closes it, and the button is pressed a frame later.
  const std::string script = scripts.Write(
      "info.script", ToSongSelection("walk_select_mode_2.png", "walk_song_select_2.png") +
                         "press EditBoxSearch\ntext First Light\nkey Return\nwait 100\npress ButtonSearch\nwait 300\n"
                         "press Button7\nwait 300\npress Button8\nwait 500\nscreenshot " +
                         ScreenPath("walk_search.png") +
                         "\npress SelectBtn\nwait-stage 15 5000\nwait 1500\nscreenshot " +
                         ScreenPath("walk_music_info.png") +
                         "\npress btnStart\nwait 100\npress btnBack\nwait-stage 1 10000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "info-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "UpdateItemShow.m_ItemDataList.size()=1")) << "the search leaves one row\n" << out;
  for (const char* step : {"Game::ChangeStage 7 -> 15", "Game::ChangeStage 15 -> 1"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 15 -> 7")) << "back while the start runs\n" << out;
  EXPECT_TRUE(Has(dump, "  msgId 111\n")) << "the ranks\n" << dump;
  EXPECT_TRUE(Has(dump, "http GET /res/song/first_light/first_light.jpg 20")) << "the cover\n" << dump;
  ExpectPictures(shots);
}

}  // namespace

// The song road of the real game against the real local server, walked by a
// script as a player would: the main page's "more" button to the mode
// selection, the 4-key panel to the song list with its title pictures over
// HTTP, the messages and back, a song's information and its start, which
// fetches the cover and goes on to the loading stage; and the song
// information a play again without energy leads to.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// A play started elsewhere than from the song information (a message's
// rank page, the development option), played whole, then played again
// from its result without the energy for it: the alert, and the song
// information of the song that was played, though another song's was
// shown last.
struct PlayAgainCase {
  const char* name;
  std::vector<std::string> gameArgs;
  std::string toPlay;  // from the main page to the play's item page
  std::string afterResult = "";  // what comes over the result before its buttons
};

class PlayAgainRoad : public ::testing::TestWithParam<PlayAgainCase> {};

TEST_P(PlayAgainRoad, WithoutEnergyTheSongInformationShowsThePlayedSong) {
  const PlayAgainCase& c = GetParam();
  lbtest::TempDir data, game;
  // One unit for the one play; a record of Short Run's four-lane easy, so
  // its message opens the ranks; that message alone.
  lbtest::ServerDataWith(data, "player.txt", "balance 0 5000\nbalance 1 35\nbalance 2 0\nenergy 1\n");
  for (const auto& [file, text] :
       {std::pair<std::string, std::string>{"songs.txt", lbtest::BuiltServerFile("songs.txt") + "song 90 1 1:5:1000\n"},
        {"messages.txt", "tab 1 1 Challenges\ntab 2 0 Replies\ntab 3 0 Gifts\ntab 4 0 Events\ntab 5 0 News\n"
                         "tab 6 0 Other\nunread 1\nmessage 1 90 1 1772845500 Mira Beat my score on this one!\n"}}) {
    std::remove((data.path() + "/" + file).c_str());
    data.Write(file, text);
  }
  lbtest::LocalServerProcess server({"--data", data.path(), "--short-song"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string shot = ScreenPath(std::string("play_again_info_") + c.name + ".png");
  std::remove(shot.c_str());
  const std::string script =
      c.toPlay + "wait-stage 2 60000\npress btnStart 30000\nwait-stage 6 150000\nwait 3000\n" + c.afterResult +
      "press btnOnceMore 20000\nwait-stage 15 10000\nwait 1000\npress btnCancel 5000\nwait 800\nscreenshot " +
                 shot + "\nquit\n";
  std::vector<std::string> args = {"--dev-login", "again-walker", "--dev-autoplay", "--dev-frame-step", "17",
                                   "--script", game.Write("again.script", script)};
  args.insert(args.end(), c.gameArgs.begin(), c.gameArgs.end());
  lbtest::GameProcess run(args, server.GamePort(), server.NotifyPort(), server.HttpPort(),
                          lbtest::TutorialSeen(game));
  ASSERT_TRUE(run.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << run.Output() << server.Output();
  EXPECT_EQ(run.Stop(), 0) << run.Output();
  const std::string out = run.Output();
  EXPECT_TRUE(Has(out, "StartPlay...song 90")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 6 -> 15")) << "the alert's way to the song information\n" << out;
  EXPECT_TRUE(Has(out, "MusicInfoStage::Enter song 90 from stage 6")) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, PlayAgainRoad,
    ::testing::Values(
        // First Light's information looked at, then Short Run from its
        // message's ranks: a row's detail and its "Try again" (on a
        // platform: the ranks' first tab is the friends', none a guest's).
        PlayAgainCase{"rank_page", {"--dev-platform", "2"},
                      "wait-stage 25 60000\nwait 1500\npress BtnMore 20000\nwait-stage 4 5000\nwait 800\n"
                      "press PanelMode0\nwait-stage 7 5000\nwait 1500\npress EditBoxSearch\ntext First Light\n"
                      "key Return\nwait 100\npress ButtonSearch\nwait 300\npress Button7\nwait 300\n"
                      "press Button8\nwait 500\npress SelectBtn\nwait-stage 15 5000\nwait 1500\npress btnBack\n"
                      "wait-stage 7 5000\nwait 1000\npress ButtonMsgBox\nwait-stage 14 5000\nwait 1500\n"
                      "press SelectBtn 5000\nwait-stage 9 5000\nwait 2000\npress bgImg4 5000\nwait 2000\n"
                      "press btnOnceMore 5000\n",
                      // The whole play draws level with the first friend of
                      // the chart's list, at its maximum: the rank change.
                      "wait-stage 28 20000\nwait 1500\npress btnClose 5000\nwait-stage 6 10000\nwait 1500\n"},
        PlayAgainCase{"dev_play", {"--dev-play", "90:4:0"}, ""}),
    [](const ::testing::TestParamInfo<PlayAgainCase>& info) { return std::string(info.param.name); });

}  // namespace

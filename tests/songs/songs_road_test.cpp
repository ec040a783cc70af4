// The songs in the real game against the real local server, on the stepped
// clock: a pack's trial from the shop, played for its 30 s, back to the
// shop with that pack open; then, in the same run, a song never played
// before picked from the song list, fetched and played for some seconds.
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

}  // namespace

TEST(SongsRoad, APacksTrialReturnsToItsPackAndANewSongDownloadsAndPlays) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string over = ScreenPath("songs_trial_game_over.png"), shop = ScreenPath("songs_trial_back_in_shop.png");
  const std::string played = ScreenPath("songs_new_song_play.png"), packs = ScreenPath("songs_shop_packs.png");
  const std::string pack = ScreenPath("songs_second_pack.png");
  for (const std::string& p : {packs, pack, over, shop, played}) std::remove(p.c_str());
  const std::string script = scripts.Write(
      "songs.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMore 20000\nwait-stage 4 5000\nwait 800\npress PanelMode0\nwait-stage 7 5000\nwait 1500\n"
      // The shop's packs, the second one's (River Pack) songs, the first song's Try.
      "press ButtonShop\nwait-stage 10 5000\nwait 1500\npress Button2 5000\nwait 1500\nscreenshot " + packs +
      "\ntap 865 237\nwait 1500\nscreenshot " + pack + "\npress btnBuy 5000\n"
      "wait-stage 1 30000\nwait-stage 2 120000\nwait-stage 30 120000\nwait 1500\nscreenshot " + over +
      "\npress btnGotoShop 5000\nwait-stage 10 10000\nwait 1500\nscreenshot " + shop +
      // Back to the song list: a song never played, searched and played.
      "\npress btnClose 5000\nwait 500\npress Button3 5000\nwait-stage 7 5000\nwait 1500\n"
      "press EditBoxSearch 10000\ntext Open Weekend\nkey Return\nwait 100\npress ButtonSearch 10000\nwait 800\n"
      "press Button8 10000\nwait 800\npress SelectBtn 10000\nwait-stage 15 20000\nwait 1500\npress btnStart 10000\n"
      "wait-stage 1 20000\nwait-stage 2 120000\npress btnStart 30000\nwait 8000\nscreenshot " + played + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pack-trier", "--dev-autoplay", "--dev-frame-step", "16", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 400000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 10 -> 1", "Game::ChangeStage 1 -> 2", "Game::ChangeStage 2 -> 30",
                           "Game::ChangeStage 30 -> 10", "ShoppingUIImpl: the tried pack opens again",
                           "Game::ChangeStage 15 -> 1", "LoadingStage::OnFinish...open_weekend.mp3 digest"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "http GET /res/song/open_weekend/open_weekend.mp3 2")) << dump;
  EXPECT_FALSE(Has(out, "open_weekend.mp3 cannot be decoded")) << out;
  EXPECT_FALSE(Has(out, "the music stops")) << out;
  EXPECT_TRUE(Has(dump, "http GET /res/song/open_weekend/open_weekend_4k_ez.imd 2")) << dump;
  for (const std::string& p : {packs, pack, over, shop, played}) EXPECT_GT(lbtest::ReadFile(p).size(), 1000u) << p;
}

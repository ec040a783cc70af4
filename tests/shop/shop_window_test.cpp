// The song shop's window on the real shop stage with the shipped tables:
// the two tabs and their rows (a pack without a price, the new and hot
// marks, a title picture that arrives later), the song tab's next page as
// the list nears its end, the pack popup and its trial buttons, and the
// way back from a trial into the tried pack.
#include "shop/shopping_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_package.h"
#include "fakes/fake_platform_downloader.h"
#include "gameplay/play/play_context.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "shop/buy_song_bag.h"
#include "shop/shopping_stage.h"
#include "shop/tried_song_pack.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::ShoppingStage;
namespace StageId = GamePlay::StageId;

// The tests enter the real stage and mostly hand touch events straight to its windows, then read
// the rows, the stage's pending flags and the shared trial record.
class ShopWindowTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();  // built from the tables the test loads
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloader_);
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    AddStage(StageId::kSelectSong);
    AddStage(StageId::kLoading);
    stage = new ShoppingStage(game.get());
    game->AddStage(stage);
    // A request left at 1 would make the next entry open the pack tab, and the tests that expect
    // the song tab would fail.
    GamePlay::TriedSongPack::GetInstance()->gotoShopRequest = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::TriedSongPack::GetInstance()->gotoShopRequest = 0;
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      // The fake is a member of this fixture, so the singleton must let go of it before the
      // fixture is destroyed.
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    }
    ScreenTest::TearDown();
  }

  // The cast is unchecked and relies on the stage's window being a ShoppingUIImpl.
  ShoppingUIImpl* Window() { return static_cast<ShoppingUIImpl*>(stage->Window()); }
  // Returns a copy of the list as it is now. Call it again after a tab change or a new page, since
  // an earlier copy does not follow.
  std::vector<MYUI::Control*> Rows() { return Window()->SelectSongListBoxAdv->Items; }
  // Looks at the row's direct children only and gives null for an unknown name. Several tests use
  // the result without a check, so a renamed part would crash them.
  static MYUI::Control* Part(MYUI::Control* row, const char* name) {
    for (MYUI::Control* c : row->Children)
      if (c->name == name) return c;
    return nullptr;
  }
  static std::wstring TextOf(MYUI::Control* row, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(Part(row, name));
    return label ? label->Text : L"<none>";
  }
  // Calls the window's touch handler directly with the given sender. No screen position is
  // involved, so this tests what the handler does and not whether the control can be hit.
  void Release(MYUI::Control* window, MYUI::Control* sender) {
    ASSERT_NE(sender, nullptr);
    MYUI::UIEventArgs args;
    args.Sender = sender;
    window->OnTouchUp(&args);
  }
  // Finds a row by the name it displays, so the pack tab must be showing first; otherwise the
  // result is null.
  MYUI::Control* PackRow(const std::wstring& name) {
    for (MYUI::Control* row : Rows())
      if (TextOf(row, "SongNameTxt") == name) return row;
    return nullptr;
  }
  // Puts a small picture where a finished download would be. The key names both the folder and the
  // start of the file: folder "song" and key "abc" give res/song/abc/abc followed by the title
  // suffix.
  void WriteTitle(const std::string& folder, const std::string& key) {
    lb::FrameImage picture;
    picture.width = 20;
    picture.height = 12;
    // Four bytes for each of the 20 x 12 pixels, 960 in all.
    picture.rgba.assign(20 * 12 * 4, 0xA0);
    const std::string dir = data_.path() + "/Library/Caches/res/" + folder + "/" + key;
    lb::MakeDirs(dir);
    ASSERT_TRUE(lb::WritePng(dir + "/" + key + ShoppingStage::kTitleSuffix, picture));
  }

  lbtest::FakePlatformDownloader downloader_;
  ShoppingStage* stage = nullptr;
};

// [SECTION] the tabs

TEST_F(ShopWindowTest, TheSongTabThenThePackTab) {
  game->ChangeStage(StageId::kShopping);
  ASSERT_NE(Window(), nullptr);
  ASSERT_EQ(Rows().size(), 10u) << "the first page";
  MYUI::Control* first = Rows()[0];
  EXPECT_FALSE(TextOf(first, "SongNameTxt").empty());
  EXPECT_TRUE(Part(first, "SongPrice")->Visible);
  EXPECT_FALSE(Part(first, "NewImg")->Visible);
  // No title picture yet: the row goes without it until it arrives.
  EXPECT_FALSE(Part(first, "TitleImg")->Visible);
  // The buy button is the key for finding the song, so a press can be traced back to its record
  // without the row.
  GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSongByControl(Part(first, "BuyBtn"));
  ASSERT_NE(song, nullptr) << "the row's button finds its song";
  WriteTitle("song", song->resName);
  // Must follow WriteTitle: the row shows its picture once the file is there to be loaded.
  Window()->SetSongTitle(first, song);
  EXPECT_TRUE(Part(first, "TitleImg")->Visible);
  Frames(2);
  SaveScreen("shop_songs");

  Release(Window(), Window()->Button2);
  EXPECT_EQ(Window()->GetTab(), ShoppingWindow::kSongPacksTab);
  // Looked up after the tab change, because both tabs fill the same list and the song rows are no
  // longer in it.
  MYUI::Control* free = PackRow(L"Engine Pack");
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(Part(free, "SongPrice")->Visible) << "a negative price shows no price";
  EXPECT_FALSE(Part(free, "Picture2")->Visible);
  MYUI::Control* orchard = PackRow(L"Orchard Pack");  // new and hot, four songs
  ASSERT_NE(orchard, nullptr);
  EXPECT_TRUE(Part(orchard, "NewImg")->Visible);
  EXPECT_TRUE(Part(orchard, "HotImg")->Visible);
  EXPECT_EQ(TextOf(orchard, "SongPrice"), L"650");
  // On a pack row the singer label holds the number of songs, here 4, followed by table text 173.
  EXPECT_EQ(TextOf(orchard, "SingerTxt"), L"4" + GamePlay::GameConfig::GetInstance()->GetTableTextW(173));
  Frames(2);
  SaveScreen("shop_packs");
}

// The song tab's button on the song tab starts the list again; a named
// price button only clicks.
TEST_F(ShopWindowTest, TheSongButtonStartsAgainAndPriceButtonsOnlyClick) {
  game->ChangeStage(StageId::kShopping);
  // Asking only marks the next page as wanted; the rows are added by the following Update, so both
  // calls are needed to get past ten.
  stage->RequestMoreSongs();
  stage->Update(16);
  ASSERT_GT(Rows().size(), 10u);
  // Button8 is the song tab's button. Pressing it while that tab is open drops the extra page and
  // goes back to the first ten rows.
  Release(Window(), Window()->Button8);
  EXPECT_EQ(Rows().size(), 10u);

  ClearRecords();
  // The button is made here with the name the handler looks for, so the test does not depend on
  // the layout having one.
  auto* jing = new MYUI::Button();
  jing->name = "Jing3000Btn";
  Window()->AddChild(jing, 1);
  Release(Window(), jing);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(Rows().size(), 10u);
  EXPECT_EQ(Window()->GetTab(), ShoppingWindow::kSongsTab);
}

TEST_F(ShopWindowTest, NearTheEndOfTheSongListTheNextPageIsAsked) {
  game->ChangeStage(StageId::kShopping);
  // Gives the list a frame to lay out its rows before its scroll range is read.
  Frames(1);
  MYUI::ListBoxAdv* list = Window()->SelectSongListBoxAdv;
  ASSERT_GT(list->MaxScrollY, 100);
  MYUI::UIEventArgs args;
  list->SetScrollY(list->MaxScrollY - 150);
  // The event carries no position; the handler takes it from the list, so SetScrollY must come
  // first.
  Window()->OnScrollY(&args);
  EXPECT_FALSE(stage->SongBatchPending()) << "still 150 from the end";
  // With 100 left to scroll the next page is asked for, while 150 left was still too far. The
  // limit lies between the two, and 100 itself counts as near.
  list->SetScrollY(list->MaxScrollY - 100);
  Window()->OnScrollY(&args);
  EXPECT_TRUE(stage->SongBatchPending());

  // Serves the waiting page and so clears the pending flag; otherwise the last check would see the
  // song tab's request.
  stage->Update(16);
  Release(Window(), Window()->Button2);
  // The range is read again because the list now holds packs. Even at its very end nothing may be
  // requested.
  list->SetScrollY(list->MaxScrollY);
  Window()->OnScrollY(&args);
  EXPECT_FALSE(stage->SongBatchPending()) << "the pack tab asks for nothing";
}

// [SECTION] the pack popup and its trials

TEST_F(ShopWindowTest, APacksSongsCanBeTried) {
  game->ChangeStage(StageId::kShopping);
  Release(Window(), Window()->Button2);
  MYUI::Control* sky = PackRow(L"Sky Pack");  // songs 18, 11, 12
  ASSERT_NE(sky, nullptr);
  ClearRecords();
  Release(Window(), Part(sky, "BuyBtn"));
  BuySongBagImpl* bag = Window()->GetSongBag();
  ASSERT_NE(bag, nullptr);
  EXPECT_TRUE(bag->Visible);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  // Opening the pack stores its id in the shared trial record, which is what brings the player
  // back to this pack after a trial.
  EXPECT_EQ(GamePlay::TriedSongPack::GetInstance()->trialPackageId, 9);
  const std::vector<MYUI::Control*> rows = bag->lstBuyGold->Items;
  ASSERT_EQ(rows.size(), 3u);
  for (MYUI::Control* row : rows)
    EXPECT_EQ(TextOf(row, "btnBuy"), GamePlay::GameConfig::GetInstance()->GetTableTextW(171));
  EXPECT_EQ(bag->lblCoin->Text, L"550");
  Frames(2);
  SaveScreen("shop_pack_popup");

  ClearRecords();
  // The rows keep the pack's order of 18, 11, 12, so the second button starts the trial of song
  // 11.
  Release(bag, Part(rows[1], "btnBuy"));
  EXPECT_EQ(stage->TrialSongId(), 11);
  EXPECT_EQ(game->playMode, GamePlay::kPlayTrial);
  // The press sets the song and the play mode and leaves the trial pending on the stage.
  EXPECT_TRUE(stage->TrialPending());
  EXPECT_EQ(Sounds(), std::vector<int>{2});

  Release(bag, bag->lblTitle);
  EXPECT_TRUE(bag->Visible) << "nothing but the close controls closes it";
  Release(bag, bag->btnClose);
  EXPECT_FALSE(bag->Visible);
}

TEST_F(ShopWindowTest, ComingBackFromATrialOpensTheTriedPack) {
  game->ChangeStage(StageId::kShopping);
  EXPECT_EQ(Window()->GetTab(), ShoppingWindow::kSongsTab);
  // The shop has to be left first, because the request is looked at when the stage is entered.
  game->ChangeStage(StageId::kSelectSong);

  GamePlay::TriedSongPack* trial = GamePlay::TriedSongPack::GetInstance();
  // Sets by hand what a trial would leave behind: the pack it came from and the wish to return to
  // the shop.
  trial->trialPackageId = 12;
  trial->gotoShopRequest = 1;
  game->ChangeStage(StageId::kShopping);
  EXPECT_EQ(Window()->GetTab(), ShoppingWindow::kSongPacksTab);
  // Entering uses the request up, so a later visit starts on the song tab again.
  EXPECT_EQ(trial->gotoShopRequest, 0);
  ASSERT_NE(Window()->OpenSongBag(), nullptr);
  EXPECT_EQ(Window()->OpenSongBag()->packageId, 12);
  EXPECT_EQ(Window()->GetSongBag()->lstBuyGold->Items.size(), 4u);
}

}  // namespace

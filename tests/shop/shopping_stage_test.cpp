// The song shop's lists (songs in batches of ten from the catalogue's end,
// at most ten song packs), the loading line's dots, the title pictures
// that find their list item, and the song-pack trial's wait for the cover.
#include "gameplay/play/play_start.h"
#include "shop/shopping_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/recording_shop_window.h"
#include "net/protocol/core_bodies.h"
#include "support/screen_test.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::ShoppingStage;
using GamePlay::SongCatalog;
namespace StageId = GamePlay::StageId;

// The window from kOpenFrom to kEnded covers January 2020 and is long over; the one from kOpenFrom
// to kOpenUntil stays open to the end of 2099. The tests need one window of each kind, since a
// song is listed only outside its window.
constexpr const char* kOpenFrom = "2020-01-01 00:00:00";
constexpr const char* kOpenUntil = "2099-12-31 23:59:59";
constexpr const char* kEnded = "2020-02-01 00:00:00";

// The cells of a song row that decide whether the shop lists the song; SongRow fills the rest with
// fixed values.
struct Song {
  int id;
  std::string key;
  int shop;
  int costKind;
  std::string from, until;
};

// The defaults describe a song the shop lists: shop 1, cost kind 1 and no limited window. A test
// row changes one value to take its song out, such as cost kind 0 for id 28 or shop 0 for id 29.
Song OnSale(int id, const std::string& key, int shop = 1, int costKind = 1, const std::string& from = "",
            const std::string& until = "") {
  return {id, key, shop, costKind, from, until};
}

// A row of the song table's source, with the shop's columns last.
std::vector<std::string> SongRow(const Song& s) {
  // Cells are read by position, so none may be added or dropped: 20 here, then nine, six and four
  // more make 39. The window's two dates are the last of these 20.
  std::vector<std::string> row = {std::to_string(s.id), std::to_string(s.id), "Song " + std::to_string(s.id), s.key,
                                  "Artist", "", "128", "0", "0", "0", "0", "0", "0", "120", "0", "0", "0", "0",
                                  s.from, s.until};
  for (int i = 0; i < 9; ++i) row.push_back("1");
  for (const char* cell : {"1,2,3,4,5,6,7,8,9", "0", "0", "0", "0", "0"}) row.push_back(cell);
  for (int cell : {s.shop, s.costKind, 100, 0}) row.push_back(std::to_string(cell));
  return row;
}

// The pack's songs come by value because the list is padded here. The count cell is written before
// the padding: songs {4, 1} give the count "2" and the slots 4, 1, 0, 0. A list of more than four
// would be cut while its count still gave the full number.
std::vector<std::string> PackRow(int id, const std::string& key, std::vector<int> songs) {
  std::vector<std::string> row = {std::to_string(id), "", "Pack " + std::to_string(id), key, "300", "0", "0", "0",
                                  std::to_string(songs.size())};
  songs.resize(4, 0);
  for (int s : songs) row.push_back(std::to_string(s));
  return row;
}

// The song row, pack 5 and the login answer must all name the same song, so they share this id.
constexpr int kOwnedSong = 26;

class ShopStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    SongCatalog::GetInstance();  // built from the tables the test loads
    ScreenTest::SetUp();
    // A skip in the base SetUp only ends that function, so this one has to stop by itself.
    // TearDown makes the same check.
    if (IsSkipped()) return;
    // 25 songs on sale (one of them after its limited window), then one
    // owned, one inside its open limited window, one not for sale and one
    // the shop does not sell.
    std::vector<std::vector<std::string>> songs;
    // Ids rise with the row order, so a list that starts at the catalogue's end shows the highest
    // ids first.
    for (int id = 1; id <= 24; ++id) songs.push_back(SongRow(OnSale(id, "song" + std::to_string(id))));
    songs.push_back(SongRow(OnSale(25, "ended_window", 1, 1, kOpenFrom, kEnded)));
    songs.push_back(SongRow(OnSale(kOwnedSong, "owned", 1, 1)));
    songs.push_back(SongRow(OnSale(27, "open_window", 1, 1, kOpenFrom, kOpenUntil)));
    songs.push_back(SongRow(OnSale(28, "not_for_sale", 1, 0)));
    songs.push_back(SongRow(OnSale(29, "not_in_shop", 0, 1)));
    songs.push_back(SongRow(OnSale(30, "harbor_dawn", 0, 1)));
    SetTableRows("vireo_song_client", songs);
    // Twelve packs: pack 5 holds the owned song, pack 12 a song the
    // catalogue does not know.
    std::vector<std::vector<std::string>> packs;
    for (int id = 1; id <= 12; ++id)
      packs.push_back(PackRow(id, "pack" + std::to_string(id), {id == 5 ? kOwnedSong : id, id == 12 ? 999 : 1}));
    SetTableRows("vireo_SongPkg_client", packs);
    GiveOwnedSongs({kOwnedSong});
    ASSERT_TRUE(GamePlay::GameConfig::GetInstance()->LoadAll());
    // rfind with position 0 can match only at the very start, so this asks whether the address
    // begins with "http".
    ASSERT_EQ(GamePlay::GameConfig::GetInstance()->GetSongResUrl().rfind("http", 0), 0u) << "titles need an address";

    DownloadManager::GetInstance()->SetPlatformForTesting(&downloader_);
    DownloadManager::GetInstance()->ResetForTesting();
    AddStage(StageId::kLoading);
    stage_ = new ShoppingStage(game.get());
    game->AddStage(stage_);
    // The recording window takes the place of the real one; the tests read what the stage told it
    // from its fields.
    stage_->SetWindow(&window_);
  }
  // The download manager outlives the test, while the fake downloader is a member of the fixture.
  // The manager is therefore reset and detached before the fixture goes.
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::GameConfig::GetInstance()->LoadAll();
      DownloadManager::GetInstance()->ResetForTesting();
      DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    }
    ScreenTest::TearDown();
  }

  // Ownership reaches the game as part of a login answer. The ids must fit the fixed songIds
  // array, because std::copy checks no bound, and songCount has to match what was copied.
  static void GiveOwnedSongs(const std::vector<uint16_t>& ids) {
    MessageRecord answer;
    answer.head.msgId = 102;
    LoginResponse& login = answer.SetBody<LoginResponse>();
    std::copy(ids.begin(), ids.end(), login.player.boughtSongs.songIds);
    login.player.boughtSongs.songCount = static_cast<uint16_t>(ids.size());
    GamePlay::MessageManager::GetInstance()->SetLoginResponse(answer);
  }
  // Counts the waiting downloads of one priority plus the running one if it has that priority, so
  // the result is the same whether or not a download has already begun.
  static size_t Downloads(int priority) {
    const DownloadManager* m = DownloadManager::GetInstance();
    return m->QueuedCount(priority) + (m->IsBusy() && m->Running().priority == priority ? 1 : 0);
  }

  void EnterShop() { game->ChangeStage(StageId::kShopping); }

  lbtest::FakePlatformDownloader downloader_;
  lbtest::RecordingShopWindow window_;
  ShoppingStage* stage_ = nullptr;
};

// Counts down with both ends included: Range(25, 16) gives ten ids. A start below the end gives an
// empty list.
std::vector<int32_t> Range(int from, int downTo) {
  std::vector<int32_t> ids;
  for (int id = from; id >= downTo; --id) ids.push_back(id);
  return ids;
}

TEST_F(ShopStageTest, SongsComeTenAtATimeFromTheCatalogueEnd) {
  EnterShop();
  EXPECT_EQ(window_.inits, 1);
  // From the end, ids 30 and 29 are not in the shop, 28 has no cost kind, 27 is inside its open
  // window and 26 is owned. Song 25 is the first to pass, as its window is over.
  EXPECT_EQ(window_.songs, Range(25, 16)) << "owned, open-window, not-for-sale and unsold songs are left out";
  EXPECT_EQ(Downloads(0), 10u) << "each listed song's title is fetched";

  // A request only marks a batch as pending; the next Update adds it. Two requests before one
  // Update therefore bring ten songs, not twenty.
  stage_->RequestMoreSongs();
  EXPECT_TRUE(stage_->SongBatchPending());
  stage_->RequestMoreSongs();  // a second scroll before the batch changes nothing
  stage_->Update(16);
  EXPECT_EQ(window_.songs.size(), 20u);
  stage_->RequestMoreSongs();
  // The third batch holds just the five songs left, 5 to 1.
  stage_->Update(16);
  std::vector<int32_t> all = Range(25, 1);
  EXPECT_EQ(window_.songs, all);
  EXPECT_EQ(stage_->NextSongIndex(), -2) << "the catalogue is exhausted";

  stage_->RequestMoreSongs();
  EXPECT_FALSE(stage_->SongBatchPending());
  stage_->Update(16);
  EXPECT_EQ(window_.songs.size(), 25u);
}

TEST_F(ShopStageTest, PacksWithAnOwnedSongAreLeftOutAndTenAtMostListed) {
  EnterShop();
  window_.tab = ShoppingWindow::kSongPacksTab;
  stage_->FillSongPacks();
  // Pack 5 holds an owned song; pack 12's unknown song counts as not owned;
  // of the eleven left the first falls outside the ten.
  EXPECT_EQ(window_.packs, (std::vector<int32_t>{12, 11, 10, 9, 8, 7, 6, 4, 3, 2}));
  // One owned song is enough to mark the pack: of pack 5's songs, 26 and 1, only 26 is owned.
  EXPECT_TRUE(GamePlay::SongPackageList::GetInstance()->FindById(5)->owned);
}

TEST_F(ShopStageTest, LoadingDotsCycleOncePerSecond) {
  EnterShop();
  const std::wstring loading = GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kShopLoading);
  ASSERT_FALSE(loading.empty());
  // The steps run on one clock, so their order matters. The totals are 999, 1000, 2000, 3000,
  // 4000, 4999 and 5000 ms: three dots still stand at 4000, none at 4999, and the first dot is
  // back at 5000.
  const struct {
    int elapsedMs;
    const wchar_t* dots;
  } steps[] = {{999, L""}, {1, L"."}, {1000, L".."}, {1000, L"..."}, {1000, L"..."}, {999, L""}, {1, L"."}};
  int total = 0;
  for (const auto& step : steps) {
    stage_->Update(step.elapsedMs);
    total += step.elapsedMs;
    EXPECT_EQ(window_.loadingText, loading + step.dots) << "after " << total << " ms";
  }
}

TEST_F(ShopStageTest, AFinishedTitleFindsItsSongOrPack) {
  EnterShop();
  // Keys that hold "_" are found whole.
  stage_->OnFinish("harbor_dawn_title_ipad.png");
  // Neither song is in the list, since harbor_dawn is not in the shop, or need be: the stage
  // passes on the key of a known song, and the recording window notes it.
  stage_->OnFinish("ended_window_title_ipad.png");
  stage_->OnFinish("harbor_dawn.png");  // a cover, not a title
  EXPECT_EQ(window_.titles, (std::vector<std::string>{"song harbor_dawn", "song ended_window"}));

  window_.titles.clear();
  window_.tab = ShoppingWindow::kSongPacksTab;
  stage_->OnFinish("pack3_title_ipad.png");
  // With a pack open, a song's title goes to the bag, while a pack's title still goes to the pack
  // list.
  window_.openBag = GamePlay::SongPackageList::GetInstance()->FindById(4);
  stage_->OnFinish("song4_title_ipad.png");  // the open pack's song
  stage_->OnFinish("pack7_title_ipad.png");  // another pack's item
  EXPECT_EQ(window_.titles, (std::vector<std::string>{"pack pack3", "bag song song4", "pack pack7"}));

  window_.titles.clear();
  AddStage(StageId::kSelectSong);
  game->ChangeStage(StageId::kSelectSong);
  // The same file name was accepted above, so only the change of stage can make the difference.
  stage_->OnFinish("pack3_title_ipad.png");
  EXPECT_TRUE(window_.titles.empty()) << "only while the shop is the current stage";
}

TEST_F(ShopStageTest, AKeyThatIsNotOnePathComponentFetchesNothing) {
  EnterShop();
  // Entering the shop queued ten titles; dropping them lets the count at the end show just what
  // the keys below caused.
  DownloadManager::GetInstance()->ResetForTesting();
  // In turn: a step up the tree, two components, no component at all, and the parent folder by
  // itself.
  for (const char* key : {"../up", "a/b", "", ".."}) {
    stage_->DownloadSongTitle(key);
    stage_->DownloadSongPackTitle(key);
  }
  EXPECT_EQ(Downloads(0), 0u);
}

TEST_F(ShopStageTest, TheTrialWaitsForItsCoverWithoutCancellingOtherDownloads) {
  EnterShop();
  // The count is kept to show later that the cover did not push any title out. It must not be
  // zero, or that comparison would prove nothing.
  const size_t titles = Downloads(0);
  ASSERT_GT(titles, 0u);
  window_.openBag = GamePlay::SongPackageList::GetInstance()->FindById(4);
  stage_->SetTrialPending(4);
  stage_->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping) << "the cover is not on disk yet";
  EXPECT_EQ(Downloads(1), 1u) << "the cover goes ahead";
  EXPECT_EQ(Downloads(0), titles) << "the titles wait behind it";
  stage_->Update(16);
  EXPECT_EQ(Downloads(1), 1u) << "queued once";

  stage_->OnFileError("song7.png");  // not a song of the open pack
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping);
  // The failure itself starts the trial; no Update runs between this call and the change of stage.
  stage_->OnFileError("song4.png");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "a cover the server cannot give still starts the trial";
  EXPECT_EQ(GamePlay::StartedPlay().songId, 4);
  EXPECT_EQ(window_.bagCloses, 1);
}

TEST_F(ShopStageTest, TheTrialStartsAtOnceWhenTheCoverIsOnDisk) {
  EnterShop();
  // The cover lies in a folder named after the song's key, under a file name made from the same
  // key.
  data_.Write("Library/Caches/res/song/song4/song4.png", "cover");
  stage_->SetTrialPending(4);
  stage_->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 4);
  EXPECT_FALSE(stage_->TrialPending());
  EXPECT_EQ(Downloads(1), 0u);
}

}  // namespace

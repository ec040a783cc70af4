// The end of a trial: the trial manager's clock that ends a trial play
// after 30 s, and the trial game over (30) that names the tried pack, its
// song count and title picture and leads to the pack in the shop.
#include <gtest/gtest.h>

#include <string>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_package.h"
#include "data/table_file.h"
#include "data/table_reader.h"
#include "gameplay/play/play_context.h"
#include "modes/trial/test_bag_song_manager.h"
#include "modes/trial/test_game_over_stage.h"
#include "modes/trial/test_game_over_ui.h"
#include "support/screen_test.h"
#include "tools/tablepack/table_pack.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace StageId = GamePlay::StageId;

struct Pack {
  uint16_t id;
  std::string name;  // written as given: may fill its field without an end
  std::string key;
  int32_t songs;
};

class TrialGameOver : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kGame, StageId::kShopping}) AddStage(id);
    stage_ = new GamePlay::TestGameOverStage(game.get());
    game->AddStage(stage_);
  }
  // Table 7 made of these rows, loaded as a table update, and the pack
  // list rebuilt as the shop does.
  void SetPacks(const std::vector<Pack>& packs) {
    lbtest::TableFile t;
    t.unit = 808;
    for (const Pack& p : packs) {
      std::string r = lbtest::Row(808);
      lbtest::PutU16(r, 0, p.id);
      lbtest::PutText(r, 130, p.name.substr(0, 512));
      lbtest::PutText(r, 642, p.key);
      lbtest::PutI32(r, 784, p.songs);
      t.rows.push_back(r);
    }
    const std::string name = "vireo_SongPkg_client";
    data_.Write("Library/Caches/res/" + name + ".bin", t.Bytes());
    const std::string idx = data_.Write("Library/Caches/res/TableIdx.xml", tablepack::TableIndexXml({name}, 1));
    int32_t version = 0;
    GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
    ASSERT_TRUE(tables->ReadTableIndex(idx, version));
    tables->LoadTable(tablepack::TableIndexOf(name));
    GamePlay::SongPackageList::GetInstance()->Load();
  }
  // The pack's title picture in the caches folder, as the shop fetched it.
  void PutTitle(const std::string& key, const std::string& bytes) {
    data_.Write("Library/Caches/res/bagsong/" + key + "/" + key + "_title_ipad.png", bytes);
  }
  TestGameOverImpl* Enter(int32_t packId) {
    links.trialPackageId = packId;
    game->ChangeStage(StageId::kGame);
    game->ChangeStage(StageId::kTestGameOver);
    Frames(1);
    return stage_->Screen();
  }
  std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

  GamePlay::TestGameOverStage* stage_ = nullptr;
};

TEST_F(TrialGameOver, TheTrialEndsOnceJustPastItsTime) {
  GamePlay::TestBagSongManager* trial = GamePlay::TestBagSongManager::GetInstance();
  game->ChangeStage(StageId::kGame);
  game->playMode = GamePlay::kPlayNormal;
  trial->StartTrial();
  trial->Update(1000);
  trial->Update(40000);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame) << "only a trial play counts";

  game->playMode = GamePlay::kPlayTrial;
  trial->StartTrial();
  trial->Update(5000);  // the first frame only starts the count
  trial->Update(20000);
  trial->Update(35000);
  EXPECT_EQ(trial->playedMs, 30000u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame) << "30,000 ms is not past it";
  trial->Update(35001);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kTestGameOver);
  game->ChangeStage(StageId::kGame);
  trial->Update(60000);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame) << "ended once";

  // The clock wrapping round during a trial does not end it early.
  trial->StartTrial();
  trial->Update(4294960000.0f);
  trial->Update(3000.0f);
  EXPECT_LT(trial->playedMs, 30000u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  trial->started = false;
  game->playMode = GamePlay::kPlayNormal;
}

TEST_F(TrialGameOver, ThePackTriedWithItsCountAndTitle) {
  SetPacks({{1, "Starter Pack", "starter_pack", 12}, {2, "Second Pack", "second", -3}});
  // The local server's own title picture of the pack, as the shop fetches it.
  PutTitle("starter_pack", lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) +
                                            "/server/http/res/bagsong/starter_pack/starter_pack_title_ipad.png"));
  TestGameOverImpl* w = Enter(1);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->lblX->Visible);
  EXPECT_EQ(w->lblX->Text, L"Starter Pack");
  EXPECT_EQ(w->lblCount->Text, L"12" + Text(173));
  EXPECT_EQ(w->Label3->Text, Text(174));
  EXPECT_EQ(w->btnGotoShop->Text, Text(175));
  const auto* title = w->picSong->BackImageA.frame;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Sounds().back(), 15);
  Frames(2);
  // The pack's picture in its frame: its name band across its foot.
  EXPECT_TRUE(lbtest::Near(PixelAt(565, 340), 0xf5a623, 40));
  SaveScreen("trial_game_over_screen");

  // A second entry shows the pack tried then; a count the table states
  // wrongly is still only a number, and without its picture on disk the
  // first pack's is not shown for it.
  w = Enter(2);
  EXPECT_EQ(w->lblX->Text, L"Second Pack");
  EXPECT_EQ(w->lblCount->Text, L"-3" + Text(173));
  EXPECT_NE(w->picSong->BackImageA.frame, title);
  EXPECT_NE(w->picSong->BackImageA.frame, nullptr) << "the layout's stand-in";
  Frames(2);
  SaveScreen("trial_game_over_no_title");

  ASSERT_TRUE(Press("btnGotoShop"));
  EXPECT_EQ(links.shopForTrialPack, 1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping);
  EXPECT_FALSE(w->Visible);
}

TEST_F(TrialGameOver, WithoutARecordOrAPictureTheLayoutStays) {
  SetPacks({{1, std::string(511, 'a') + "\xC3", "../escape", 4}, {2, "Broken", "broken", 1}});
  PutTitle("broken", "not a picture at all");
  TestGameOverImpl* w = Enter(9);
  ASSERT_NE(w, nullptr);
  const auto* layoutImage = w->picSong->BackImageA.frame;
  const std::wstring xText = w->lblX->Text, countText = w->lblCount->Text;
  EXPECT_EQ(w->Label3->Text, Text(174));
  EXPECT_EQ(w->btnGotoShop->Text, Text(175));
  EXPECT_EQ(w->lblX->Text, xText);
  EXPECT_EQ(w->lblCount->Text, countText);
  EXPECT_EQ(w->picSong->BackImageA.frame, layoutImage);

  // A name filling its field, cut inside a character, and a key that is no
  // single path component: the name within its field, no picture.
  w = Enter(1);
  EXPECT_EQ(w->lblX->Text, std::wstring(511, L'a'));
  EXPECT_EQ(w->lblCount->Text, L"4" + Text(173));
  EXPECT_EQ(w->picSong->BackImageA.frame, layoutImage);
  // A title that does not decode.
  w = Enter(2);
  EXPECT_EQ(w->picSong->BackImageA.frame, layoutImage);

  // Nothing else on the screen acts.
  w->Button4->SetVisible(true);
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  Tap(300, 300);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kTestGameOver);
  EXPECT_EQ(links.shopForTrialPack, 0);
}

}  // namespace

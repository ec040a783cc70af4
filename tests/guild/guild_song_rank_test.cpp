// The guild song rank (stage 65) through its shipped layout: the area
// drop-down headed by all areas, which area a player with and without a
// guild sees, the ways the drop-down closes, back, and the picture.
#include <gtest/gtest.h>

#include <string>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_song_rank_stage.h"
#include "guild/guild_song_rank_ui.h"
#include "platform/captions.h"
#include "platform/utf8.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildKey;
using GamePlay::GuildSongRankStage;
using GamePlay::GuildSongRankUIImpl;
namespace StageId = GamePlay::StageId;

// The shipped area table: 1 North, 2 East, 3 South, 4 West; row 0 is
// never listed.
const std::wstring kAllAreas = Utf8ToWString(lb::CaptionText(lb::Caption::kAllAreas));

// Runs a real GuildSongRankStage in the screen test harness, beside the two stages the tests leave
// to. The one stage object serves every visit within a test, which is what lets a chosen area be
// looked for again after Leave and Enter.
class GuildSongRankTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    // The guild store is a singleton, so a guild joined in an earlier test would otherwise decide
    // which area this one sees.
    GuildDataManager::GetInstance()->Reset();
    ScreenTest::SetUp();
    // The base may skip the test. The stage then stays null, and TearDown copes because it touches
    // just the store and the base.
    if (IsSkipped()) return;
    for (int id : {StageId::kGuildSongStart, StageId::kMainPage}) AddStage(id);
    stage = new GuildSongRankStage(game.get());
    game->AddStage(stage);
  }
  void TearDown() override {
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::TearDown();
  }
  void Enter() {
    game->ChangeStage(GuildSongRankStage::kStageId);
    Frames(2);
  }
  void Leave() {
    game->ChangeStage(StageId::kGuildSongStart);
    Frames(1);
  }
  // Writes the guild straight into the store, with no server answer. The tests call it before
  // Enter, because they look at the area that entering picks.
  void JoinGuildOfArea(uint32_t area) {
    GuildDataManager* guild = GuildDataManager::GetInstance();
    guild->details.guildId = GuildKey{{0, 77}};
    guild->details.area = area;
  }
  GuildSongRankUIImpl* Screen() { return stage->GetScreen(); }
  MYUI::Control* AreaRow(size_t i) { return Screen()->ListBoxAdvArea->Items.at(i); }
  std::wstring AreaShown() { return Screen()->ButtonArea->Text; }
  bool DropDownOpen() { return Screen()->PanelArea->Visible; }
  void OpenDropDown() {
    // ButtonArea also closes an open drop-down, so pressing it without this check would shut the
    // list the caller wants.
    if (!DropDownOpen()) { ASSERT_TRUE(Press("ButtonArea")); }
    Frames(1);
    // A failed ASSERT returns from this helper and not from the test that called it, so the test's
    // later lines still run.
    ASSERT_TRUE(DropDownOpen());
  }
  // A tap on an area row's name, as the finger gives it.
  void PickArea(size_t i) {
    OpenDropDown();
    // Rows are taken as 52 high: row 3 scrolls to 156. The tap goes by screen position, so the row
    // has to be in view, and the frame that follows lets the list settle before the centre is
    // measured.
    Screen()->ListBoxAdvArea->ScrollToY(static_cast<int32_t>(i) * 52);
    Frames(1);
    MYUI::Control* name = AreaRow(i)->FindControlByName("LabelArea");
    const MYUI::Point at = MYUI::ScreenCentreOf(name);
    Tap(at.x, at.y);
    Frames(1);
  }

  GuildSongRankStage* stage = nullptr;
};

TEST_F(GuildSongRankTest, TheAreaListStartsWithAllAreasAndTheTitlesAreSet) {
  Enter();
  std::vector<std::wstring> names;
  for (MYUI::Control* row : Screen()->ListBoxAdvArea->Items)
    names.push_back(MYUI::ControlAs<MYUI::Label>(row->FindControlByName("LabelArea"))->Text);
  EXPECT_EQ(names, (std::vector<std::wstring>{kAllAreas, L"North", L"East", L"South", L"West"}));
  const GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(Screen()->LabelTitleRank->Text, config->GetTableTextW(TextId::kGuildRankColumn));
  EXPECT_EQ(Screen()->LabelTitleActive->Text, config->GetTableTextW(TextId::kGuildSongRankColumnScore));
  EXPECT_EQ(Screen()->LabelResetTips->Text, config->GetTableTextW(TextId::kGuildSongRenewal));
  EXPECT_EQ(Screen()->LabelScoreTips->Text, config->GetTableTextW(TextId::kGuildSongRankScoreTips));
  // No rank answer is delivered in this test, so the captain's name and the guild list must be
  // empty and not hold the layout's sample text.
  EXPECT_EQ(Screen()->LabelCaptainName->Text, L"");
  EXPECT_TRUE(Screen()->ListBoxGuild->Items.empty());
}

TEST_F(GuildSongRankTest, AllAreasHasNoTableNameUntilChosenAndTheShownAreaOnlyCloses) {
  JoinGuildOfArea(0);
  Enter();
  EXPECT_EQ(Screen()->CurrentArea(), 0);
  EXPECT_EQ(AreaShown(), L"") << "the table has no row of all areas to name";
  EXPECT_FALSE(DropDownOpen());

  // Area 0 is already current here, yet picking it fills the empty button text. That differs from
  // the second pick of East below, which leaves everything but the drop-down as it was.
  PickArea(0);
  EXPECT_EQ(AreaShown(), kAllAreas);
  EXPECT_FALSE(DropDownOpen());

  PickArea(2);
  EXPECT_EQ(Screen()->CurrentArea(), 2);
  EXPECT_EQ(AreaShown(), L"East");
  // Drops the sounds of the earlier picks, so the two counted below belong to the last PickArea
  // alone.
  ClearRecords();
  PickArea(2);
  EXPECT_EQ(AreaShown(), L"East");
  EXPECT_FALSE(DropDownOpen()) << "the shown area again only closes the drop-down";
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2})) << "the button, then the pick";
}

TEST_F(GuildSongRankTest, APlayerWithoutAGuildKeepsTheLastChosenArea) {
  Enter();
  EXPECT_EQ(AreaShown(), L"North") << "the first area of the table";
  PickArea(3);
  EXPECT_EQ(AreaShown(), L"South");
  Leave();
  Enter();
  EXPECT_EQ(AreaShown(), L"South");

  // The last choice is 3 and the guild's area is 4, so West can come from the guild alone.
  Leave();
  JoinGuildOfArea(4);
  Enter();
  EXPECT_EQ(AreaShown(), L"West") << "a member sees the guild's area on every visit";
}

TEST_F(GuildSongRankTest, TheDropDownClosesOnItsButtonAndTheBacksAndBackLeads) {
  Enter();
  // Each round opens the list anew, as the control before it has closed it.
  for (const char* back : {"ButtonArea", "PictureBG0", "PictureBG1"}) {
    SCOPED_TRACE(back);
    OpenDropDown();
    ASSERT_TRUE(Press(back));
    Frames(1);
    EXPECT_FALSE(DropDownOpen());
  }
  ClearRecords();
  ASSERT_TRUE(Press("ButtonBack"));
  Frames(1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildSongStart);
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_FALSE(Screen()->Visible);
}

TEST_F(GuildSongRankTest, Picture) {
  JoinGuildOfArea(1);
  Enter();
  OpenDropDown();
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonBack", "PictureHomeIcon", "lblScreenTitle", "LabelChangeArea", "ButtonArea", "LabelTitleRank", "LabelTitleName",
                                    "LabelTitleActive", "LabelTitleLevel", "LabelResetTips", "LabelScoreTips",
                                    "lblEmptyList"}));
  // The list gets no rows: one line says so, and nothing stands for a
  // captain who is not there.
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(Screen()->FindControlByName("lblEmptyList"))->Text,
            GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kGuildSongRankEmpty));
  EXPECT_FALSE(Screen()->FindControlByName("picCrown")->Visible);
  EXPECT_FALSE(Screen()->LabelAnnoucementDesc->Visible);
  SaveScreen("guild_song_rank");
}

}  // namespace

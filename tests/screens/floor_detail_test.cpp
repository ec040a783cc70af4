// The rules popup through its shipped layout: each kind's title, tabs and
// rule lines, the floor song list, the help-seen setting, the tabs and the
// closing controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

// Compares what the popup's controls show with the game's own text table, so expected strings are
// looked up by id and not typed in. The fixture loads the song catalogue and then creates one
// popup; the tests call Show with a kind and read the controls through the implementation class.
// The first test puts a new popup in the fixture's member for each kind, while the others show the
// fixture's own several times and so also cover reuse.
GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
std::wstring Text(int32_t id) { return Config()->GetTableTextW(id); }

class FloorDetailTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so this one must stop by
    // itself. popup then stays null, and TearDown tests the same flag before destroying it.
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    // The catalogue is a shared instance that an earlier test may have filled, so the reset comes
    // before the load.
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    popup = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    ASSERT_NE(popup, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) FloorDetail::Destroy(popup);
    lbtest::SongScreensTest::TearDown();
  }
  MYUI::Label* Line(int i) {
    MYUI::Label* lines[] = {popup->lblDescription1, popup->lblDescription2, popup->lblDescription3,
                            popup->lblDescription4, popup->lblDescription5, popup->lblDescription6,
                            popup->lblDescription7, popup->lblDescription8};
    return lines[i];
  }

  FloorDetailUIImpl* popup = nullptr;
};

TEST_F(FloorDetailTest, EachKindShowsItsTitleTabsAndLines) {
  const struct {
    // Label i shows text firstLine + i, and labels from index lines on are hidden: kind 3 starts
    // at 824 with 6 lines, so six labels show 824 to 829 and the last two are hidden. songTab
    // means the second tab is offered, songsOpen that the popup opens on it; kind 0 has the first
    // without the second.
    int32_t kind, title, tab1, firstLine, lines;
    bool songTab, songsOpen;
  } cases[] = {
      {0, 501, 502, 189, 8, true, false},   {1, 582, 583, 586, 8, true, true},
      {2, 631, 632, 621, 8, false, false},  {3, 822, 823, 824, 6, false, false},
      {4, 1465, 1466, 1467, 8, false, false}, {5, 1504, 1505, 1506, 8, false, false},
      {6, 1593, 1505, 1586, 7, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    FloorDetailUIImpl* p = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    // Line() reads the member, so the new popup takes its place while p holds the fixture's. The
    // checks below are EXPECTs, which do not leave the loop, so the swap back is reached even when
    // one fails.
    std::swap(p, popup);
    popup->Show(c.kind);
    EXPECT_TRUE(popup->Visible);
    EXPECT_EQ(popup->lblTitle->Text, Text(c.title));
    EXPECT_EQ(popup->btnTab1->Text, Text(c.tab1));
    EXPECT_EQ(popup->btnTab2->Visible, c.songTab);
    EXPECT_EQ(popup->pnlTab2->Visible, c.songsOpen);
    EXPECT_EQ(popup->pnlTab1->Visible, !c.songsOpen);
    for (int i = 0; i < FloorDetail::kRuleLines; ++i) {
      EXPECT_EQ(Line(i)->Visible, i < c.lines) << i;
      if (i < c.lines) {
        EXPECT_EQ(Line(i)->Text, Text(c.firstLine + i)) << i;
      }
    }
    FloorDetail::Destroy(popup);
    popup = p;
  }
}

TEST_F(FloorDetailTest, TheFloorKindListsTheSongsAndMarksTheHelpSeen) {
  Config()->info.ShowFloorHelp = "3";
  Config()->FloorHelpPending = true;
  popup->Show(FloorDetailUIImpl::kFloors);
  EXPECT_EQ(Config()->GetPublicConfig("floorhelp"), "3");
  EXPECT_FALSE(Config()->FloorHelpPending);
  EXPECT_EQ(popup->lblTips->Text, Text(1038));
  EXPECT_EQ(popup->btnTab2->Text, Text(503));
  const size_t songs = GamePlay::SongCatalog::GetInstance()->BuildFloorSongList().size();
  EXPECT_EQ(popup->lstSong->Items.size(), songs);
  // front() needs a row, so the row checks are skipped for an empty list.
  if (!popup->lstSong->Items.empty()) {
    MYUI::Control* row = popup->lstSong->Items.front();
    auto* name = MYUI::ControlAs<MYUI::Label>(row->FindControlByName("songTxt"));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->Text.empty());
    EXPECT_FALSE(row->FindControlByName("panelOther")->Visible);
  }
  // Shown again: rebuilt from scratch, the setting written again.
  Config()->SetPublicConfig("floorhelp", "");
  popup->Show(FloorDetailUIImpl::kFloors);
  EXPECT_EQ(popup->lstSong->Items.size(), songs);
  EXPECT_EQ(Config()->GetPublicConfig("floorhelp"), "3");

  // A short floor: its own rules, no song tab, the list still filled.
  links.shortFloor = true;
  popup->Show(FloorDetailUIImpl::kFloors);
  EXPECT_FALSE(popup->btnTab2->Visible);
  // Texts 540 and 547 are the ends of a run of eight, one for each label.
  EXPECT_EQ(popup->lblDescription1->Text, Text(540));
  EXPECT_EQ(popup->lblDescription8->Text, Text(547));
  EXPECT_EQ(popup->lstSong->Items.size(), songs);
  links.shortFloor = false;
}

TEST_F(FloorDetailTest, TabsSwitchAndTheCloseControlsHide) {
  popup->Show(FloorDetailUIImpl::kFloors);
  Frames(2);
  // Drops what opening the popup recorded, so the sound list below holds just the two tab presses;
  // it is read before btnClose is pressed for the same reason.
  ClearRecords();
  ASSERT_TRUE(Press("btnTab2"));
  EXPECT_TRUE(popup->pnlTab2->Visible && !popup->pnlTab1->Visible);
  EXPECT_FALSE(popup->btnTab2->Enable);
  Frames(2);
  SaveScreen("floor_rules_songs");
  ASSERT_TRUE(Press("btnTab1"));
  EXPECT_TRUE(popup->pnlTab1->Visible && !popup->pnlTab2->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{7, 7}));
  SaveScreen("floor_rules_popup");
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(popup->Visible);
  popup->Show(FloorDetailUIImpl::kSurvival);
  Frames(1);
  Tap(20, 20);  // the mask around the popup
  EXPECT_FALSE(popup->Visible);
}

}  // namespace

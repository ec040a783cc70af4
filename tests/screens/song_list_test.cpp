// The song list of the song selection screen: which songs get rows and in
// which order, what a row shows, lazy filling, the scroll anchor, row
// selection and the title pictures, through a small layout that holds the
// list (and the unlock panel) with the shipped row template.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "screens/song_select/select_song_stage.h"
#include "screens/song_select/select_song_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::SelectSongStage;
using GamePlay::SelectSongUIImpl;
using GamePlay::SongCatalog;
using GamePlay::SongRecord;
namespace StageId = GamePlay::StageId;

// The list and the unlock panel, nothing else of the screen.
constexpr const char* kListLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout>
  <FixedWindow Name="SelectSong">
    <Position>0,0</Position>
    <Size>960,640</Size>
    <BackImageA>SelectLine,screen,0</BackImageA>
    <Children>
      <Panel Name="Panel2">
        <Position>200,150</Position>
        <Size>560,340</Size>
        <Visible>false</Visible>
        <BackImageA>NewCommon_1,panel,0,12,12,12,12</BackImageA>
        <Children>
          <Label Name="Label11"><Position>20,10</Position><Size>520,40</Size><TextFont>0,20,false</TextFont></Label>
          <Label Name="Label4"><Position>20,60</Position><Size>520,40</Size><TextFont>0,20,false</TextFont></Label>
          <Label Name="Label5"><Position>20,110</Position><Size>520,40</Size><TextFont>0,20,false</TextFont></Label>
          <Label Name="Label9"><Position>20,160</Position><Size>520,40</Size><TextFont>0,20,false</TextFont></Label>
          <Button Name="Button5"><Position>500,10</Position><Size>44,44</Size></Button>
          <Button Name="btnReceiveEnergy"><Position>190,260</Position><Size>180,48</Size><TextFont>0,20,false</TextFont></Button>
        </Children>
      </Panel>
      <Label Name="Label2"><Position>340,18</Position><Size>140,44</Size><TextFont>0,20,false</TextFont></Label>
      <EditBox Name="EditBoxSearch">
        <Position>20,90</Position>
        <Size>280,44</Size>
        <TextFont>0,20,false</TextFont>
      </EditBox>
      <ListBoxAdv Name="SelectSongListBoxAdv">
        <Position>320,90</Position>
        <Size>620,540</Size>
        <BackImageA>NewCommon_4,list_back,18,4,4,4,4</BackImageA>
        <ItemTemplate>SelectSongItem</ItemTemplate>
      </ListBoxAdv>
    </Children>
  </FixedWindow>
</Layout>
)";

using lbtest::CsvRow;
using lbtest::Song;

// Song ids for which the catalogue's hidden-song query answers yes. The query is a lambda without
// captures, so what it reads has to live outside the fixture; SetUp empties it for every test.
std::set<int32_t> gHiddenFile;
// Read by the level cost source in the same way. A song without an entry keeps the price and kind
// the caller passed in.
std::map<int32_t, std::pair<int32_t, int32_t>> gPrices;  // song id -> (price, kind)

// The fixture feeds songs to the catalogue as table rows, enters the real stage on the small
// layout above and looks at the result from two sides: the stage's ordered songs and the row
// controls built from them. Most tests call SetSongs or SetPlainSongs first, then set prices,
// grants or the difficulty, and call EnterList last, because the rows are filled from whatever
// holds at that moment.
class SongListTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    // The catalogue is the table reader's loader of table 12 from its
    // first use on.
    SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    // Written once the base has set up the data folder and before the stage is made, so that the
    // window is built from this small layout and not from the shipped one.
    data_.Write("Documents/Upgrade/ui/Tap/SelectSong.uilayout", kListLayout);
    for (int id : {StageId::kSelectMode, StageId::kMusicInfo, StageId::kShopping, StageId::kMsgBox}) AddStage(id);
    stage = AddRealStage<SelectSongStage>();
    gHiddenFile.clear();
    gPrices.clear();
    // Both hooks are static members of the catalogue, so they stay in force until TearDown takes
    // them out.
    SongCatalog::SetHiddenSongFileQuery([](int32_t id) { return gHiddenFile.count(id) != 0; });
    SongCatalog::SetLevelCostSource([](const SongRecord* s, int32_t& price, int32_t& kind) {
      auto it = gPrices.find(s->songId);
      // tie writes through both references at once, so a price never arrives without its kind.
      if (it != gPrices.end()) std::tie(price, kind) = it->second;
    });
    chart()->keyMode = 0;
    chart()->difficulty = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Without this, later tests of the same program would still get their hidden songs and
      // prices from these two globals.
      SongCatalog::SetHiddenSongFileQuery(nullptr);
      SongCatalog::SetLevelCostSource(nullptr);
      GamePlay::ShareChosenSong(-1);
      chart()->difficulty = 0;
    }
    lbtest::SongScreensTest::TearDown();
  }

  static GamePlay::SongChart* chart() { return GamePlay::SongChart::GetInstance(); }
  static SongCatalog* catalog() { return SongCatalog::GetInstance(); }
  SelectSongUIImpl* Screen() { return stage->GetWindow(); }

  // Replaces the whole song table and then drops the limited times, which are kept by song id and
  // would otherwise pass to a new song with the same id.
  void SetSongs(const std::vector<Song>& songs) {
    std::vector<std::vector<std::string>> rows;
    for (const Song& s : songs) rows.push_back(CsvRow(s));
    SetTableRows("vireo_song_client", rows);
    // What earlier tests granted stays with the ids (the connection
    // manager applies its own lists in the game).
    catalog()->ClearLimitStates();
  }
  // Songs 1..n, listed by key in id order.
  void SetPlainSongs(int n) {
    // Keys equal ids, so the row at index n belongs to song n + 1; the scrolling tests rely on
    // this.
    std::vector<Song> songs;
    for (int i = 1; i <= n; ++i) songs.push_back({.id = i, .key = static_cast<uint32_t>(i)});
    SetSongs(songs);
  }
  void EnterList() {
    // The stage's own Update is not run here, so a chosen song stays pending until a test calls
    // Update itself.
    game->ChangeStage(SelectSongStage::kStageId);
    Frames(1);
  }
  // This is the stage's order. The screen keeps its own RowIds, and the search test compares both.
  std::vector<int32_t> RowOrder() const {
    std::vector<int32_t> ids;
    for (const SongRecord* s : stage->RowSongs()) ids.push_back(s->songId);
    return ids;
  }
  // Valid only while the list is built, since a rebuild or a new entry makes new rows. The song
  // must be in the table.
  MYUI::Control* Row(int32_t songId) { return static_cast<MYUI::Control*>(catalog()->FindSong(songId)->listItem); }
  MYUI::Control* Part(int32_t songId, const char* name) { return Row(songId)->FindControlByName(name); }
  // A part that does not exist counts as hidden. Only the part's own flag is read, so a row
  // scrolled out of view can still count as shown.
  bool Shown(int32_t songId, const char* name) {
    MYUI::Control* c = Part(songId, name);
    return c && c->Visible;
  }
  // The part must exist and be a MultiPicture, as the cast is not checked.
  uint32_t State(int32_t songId, const char* name) {
    return static_cast<MYUI::MultiPicture*>(Part(songId, name))->State;
  }
  std::wstring Text(int32_t songId, const char* name) { return static_cast<MYUI::Label*>(Part(songId, name))->Text; }
  MYUI::ListBoxAdv* List() { return Screen()->SelectSongListBoxAdv; }
  void ScrollTo(int32_t y) {
    // Moving the offset is not enough: rows that come into view are filled when the next frame
    // runs.
    List()->SetScrollY(y);
    GameFrame();
  }
  void PressRow(int32_t songId) {
    MYUI::Control* button = Part(songId, "SelectBtn");
    // A failed assertion leaves only this helper; the calling test goes on after it.
    ASSERT_NE(button, nullptr);
    const MYUI::Point at = MYUI::ScreenCentreOf(button);
    Tap(at.x, at.y);
  }
  // The song whose row stands at the top of the list's view.
  int32_t SongAtTop() { return Screen()->RowIds().at(static_cast<size_t>(List()->OffsetY() / 135)); }

  SelectSongStage* stage = nullptr;
};

// [SECTION] ordering

TEST_F(SongListTest, OrderTaggedFirstThenKeysThenUnkeyedLastFirst) {
  std::vector<Song> songs = {
      {.id = 1, .listed = false, .hidden1 = true},                        // tagged
      {.id = 2, .listed = false, .hidden2 = true},                        // tagged
      {.id = 3, .active = true, .listed = false, .key = 0x80000000u},     // active, a key above 2^31
      {.id = 4, .key = 5},                                                // listed by key
      {.id = 5},                                                          // listed, no key
      {.id = 6},                                                          // listed, no key
      {.id = 7, .active = true, .key = 7, .hidden3 = true},               // tagged and active: by key
      {.id = 8, .boughtOnly = true, .key = 3},                            // not bought: left out
      {.id = 9, .boughtOnly = true},                                      // bought, no key
      {.id = 10, .listed = false},                                        // neither: no row
      {.id = 11, .listed = false, .boughtOnly = true, .hidden1 = true},   // tagged: no bought test
      {.id = 12, .active = true, .key = 5},                               // active, the same key as 4
  };
  SetSongs(songs);
  // The player bought song 9; songs 1, 2, 7 and 11 are granted and in the
  // hidden-song file.
  auto give = [](std::vector<uint16_t> bought) {
    // The whole list of bought songs is passed each time, and the grants are repeated with it, so
    // both calls start from a complete state.
    GivePlayerSongs({.bought = std::move(bought)});
    for (int id : {1, 2, 7, 11}) {
      // Despite its name, HideSong grants a hidden song to the player; the tagged songs get their
      // rows through it.
      catalog()->HideSong(id);
      gHiddenFile.insert(id);
    }
  };
  give({9});
  // The stage is not entered here. The filter for type 0 and the ordering are called directly, so
  // only the stage's song order is tested and no rows are needed.
  catalog()->BuildFilteredList(0);
  stage->OrderSongs();
  std::vector<int32_t> order = RowOrder();
  // Stops the test before the entries at 3 and 4 are read from a shorter list.
  ASSERT_EQ(order.size(), 10u);
  // Equal keys may come out either way.
  if (order[3] == 12) std::swap(order[3], order[4]);
  // The tagged songs 1, 2 and 11 come first, then keys 5, 5, 7 and 0x80000000, then the songs
  // without a key from the last to the first. A signed comparison would put song 3 ahead of song
  // 4. Songs 8 and 10 get no row.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 11, 4, 12, 7, 3, 9, 6, 5}));

  give({8, 9});
  stage->OrderSongs();
  // Key 3 is below the 5 of songs 4 and 12, so song 8 comes right after the three tagged ones.
  EXPECT_EQ(RowOrder().at(3), 8) << "listed by its key once bought";
}

TEST_F(SongListTest, SearchMatchesNameOrSingerAsPlainText) {
  SetSongs({{.id = 1, .name = "Blue Rain", .key = 1},
            {.id = 2, .name = "Red Sky", .artist = "Blue Note", .key = 2},
            {.id = 3, .name = "Green %s %n", .key = 3}});
  EnterList();
  const struct {
    const wchar_t* text;
    // "Blue" finds song 1 by its name and song 2 by its singer, while "blue" finds none because
    // case counts. The format marks are matched as plain characters, and an empty text lists
    // everything.
    std::vector<int32_t> rows;
  } cases[] = {{L"Blue", {1, 2}}, {L"blue", {}}, {L"%s %n", {3}}, {L"", {1, 2, 3}}, {L"Nothing", {}}};
  for (const auto& c : cases) {
    stage->SearchSongs(c.text);
    EXPECT_EQ(RowOrder(), c.rows) << WStringToUtf8(c.text);
    EXPECT_EQ(Screen()->RowIds(), c.rows);
  }
}

// [SECTION] filling

TEST_F(SongListTest, OnlyRowsInViewAreFilledAsTheListScrolls) {
  SetPlainSongs(30);
  EnterList();
  ASSERT_EQ(List()->Items.size(), 30u);
  // The view is 540 high and a row 135, so four rows fit, and the next one is filled as well.
  EXPECT_EQ(Screen()->FilledIds(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Text(3, "SongNameTxt"), L"Song 3");
  // An offset of 12 rows puts index 12, song 13, at the top.
  ScrollTo(12 * 135);
  EXPECT_EQ(Screen()->FilledIds(), (std::vector<int32_t>{1, 2, 3, 4, 5, 13, 14, 15, 16, 17}))
      << "rows jumped over stay empty";
  EXPECT_FALSE(Shown(8, "SongNameTxt") && Text(8, "SongNameTxt") == L"Song 8");
  ScrollTo(12 * 135 + 70);
  // 1690 / 135 is still 12, so no further row is filled.
  EXPECT_EQ(Screen()->FilledIds().size(), 10u) << "the top row is still 12";
  ScrollTo(6 * 135);
  // Ids are kept in the order of filling, so the last one is 11 although songs 13 to 17 were
  // filled before it.
  EXPECT_EQ(Screen()->FilledIds().back(), 11);
  EXPECT_EQ(Screen()->FilledIds().size(), 15u) << "7 to 11 only";
}

// The singer's box is 200 wide: a name of about 150 px shows whole, a
// longer one is cut at the box with its "..." inside it.
TEST_F(SongListTest, SingerNamesFillTheirBox) {
  // The second name is sixty wide letters, far more than the box can hold, so it is certain to be
  // cut.
  SetSongs({{.id = 1, .name = "One", .artist = "Lanebeat Singers", .key = 1},
            {.id = 2, .name = "Two", .artist = std::string(60, 'W'), .key = 2}});
  EnterList();
  auto* whole = static_cast<MYUI::Label*>(Part(1, "SingerTxt"));
  auto* cut = static_cast<MYUI::Label*>(Part(2, "SingerTxt"));
  ASSERT_TRUE(whole && cut);
  EXPECT_EQ(whole->Text, L"Lanebeat Singers");
  TextUtil* util = TextUtil::GetInstance();
  EXPECT_GT(util->MeasureText(whole, "Lanebeat Singers"), 100) << "wider than the old cut";
  ASSERT_GT(cut->Text.size(), 3u);
  EXPECT_EQ(cut->Text.substr(cut->Text.size() - 3), L"...");
  EXPECT_LE(util->MeasureText(cut, WStringToUtf8(cut->Text).c_str()), cut->CurrentSize.width);
  // Together with the check above this bounds the cut from both sides: it fits the box and wastes
  // less than 40 pixels of it.
  EXPECT_GT(util->MeasureText(cut, WStringToUtf8(cut->Text).c_str()), cut->CurrentSize.width - 40);
}

TEST_F(SongListTest, LimitedTimeShowsDaysOrHoursAndRunsOut) {
  uint32_t now = 1000000;
  // The source reads the variable by reference, so raising it moves the clock for the catalogue
  // and the screen.
  lbtest::ScopedTimeSource clock([&now] { return now; });
  SetSongs({{.id = 1, .key = 1, .hidden1 = true}, {.id = 2, .key = 2, .hidden1 = true},
            {.id = 3, .key = 3, .hidden1 = true}});
  // 82800 seconds are exactly 23 hours and still show as hours; one second more is rounded up to a
  // day.
  catalog()->SetLimitTime(1, 82800);
  catalog()->SetLimitTime(2, 82801);
  catalog()->SetLimitTime(3, 10);
  EnterList();
  EXPECT_EQ(Text(1, "LabelLimitTime"), L"23 hours");
  EXPECT_EQ(Text(2, "LabelLimitTime"), L"1 day");
  EXPECT_TRUE(Shown(3, "LabelLimitTime"));
  EXPECT_EQ(State(1, "MultiTypeImg"), 6u) << "the limited mark";
  // This passes song 3's 10 seconds by far but leaves the other two about 20 hours each.
  now += 10000;
  // RebuildList fills the rows again without filtering, so the expired song keeps its row and only
  // loses its count-down and mark.
  stage->RebuildList();
  EXPECT_FALSE(Shown(3, "LabelLimitTime")) << "run out: no count-down";
  EXPECT_EQ(State(3, "MultiTypeImg"), 0u);
  EXPECT_FALSE(Shown(3, "MultiTypeImg"));
  // Setting the type filters again, even when the type is the same, and this is where the expired
  // song drops out.
  stage->SetSongType(0);
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{1, 2})) << "and no longer available";
  EXPECT_EQ(catalog()->FindSong(3)->limitSeconds, 0u) << "cleared as the catalogue does";
}

TEST_F(SongListTest, MarksFollowPriceKindsAndFlags) {
  SetSongs({{.id = 1, .key = 1},
            {.id = 2, .key = 2, .hidden1 = true},
            {.id = 3, .key = 3, .hidden3 = true},
            {.id = 4, .key = 4},
            {.id = 5, .key = 5, .mark2 = true},
            {.id = 6, .key = 6, .hidden2 = true}});
  // Hidden songs get a row only once they are granted.
  for (int id : {2, 3, 6}) catalog()->HideSong(id);
  // Each entry is a price and its kind: 1 is shown with the gold mark, 2 with silver and 3 with
  // the buy mark and no price text.
  gPrices = {{4, {300, 1}}, {5, {20, 2}}, {6, {500, 3}}};
  EnterList();
  // Entering fills five rows, so the list is moved by one row to have the sixth filled too.
  ScrollTo(135);  // the sixth row comes into view
  const struct {
    int32_t id;
    const char* shown;  // marks shown of: FreeImg PicHide PicLevel GoldImg SilverImg Buy GlodTxt Reward
  } cases[] = {{1, "10000000"}, {2, "01000000"}, {3, "00100000"}, {4, "00010010"}, {5, "00001010"}, {6, "00000101"}};
  const char* marks[] = {"FreeImg", "PicHide", "PicLevel", "GoldImg", "SilverImg", "Buy", "GlodTxt", "Reward"};
  for (const auto& c : cases) {
    std::string shown;
    // One digit for each mark, in the order of the array: song 4 gives 00010010, the gold mark and
    // the price text.
    for (const char* m : marks) shown += Shown(c.id, m) ? '1' : '0';
    EXPECT_EQ(shown, c.shown) << "song " << c.id;
  }
  EXPECT_EQ(Text(4, "GlodTxt"), L"300");
  EXPECT_EQ(State(5, "MultiTypeImg"), 1u);
  EXPECT_EQ(State(6, "MultiTypeImg"), 5u);
  EXPECT_FALSE(Shown(1, "MultiTypeImg"));
}

TEST_F(SongListTest, PrivilegeGradeDownloadAndLock) {
  SetSongs({{.id = 1, .key = 1, .privilege = 1},
            {.id = 2, .key = 2, .privilege = 2, .mark1 = true},
            {.id = 3, .key = 3, .privilege = 1},
            {.id = 4, .key = 4},
            {.id = 5, .key = 5, .lockTag = true}});
  // Normal charts: song 5's is locked (no easy record), song 4 has an SS.
  chart()->difficulty = 1;
  // Song 1 owns a pair with 53 although its privilege asks for 52, so owning the wrong number must
  // not open it.
  GivePlayerSongs({.records = {Record(4, 2, 6)}, .owned = {{3, 52}, {1, 53}}});
  // Three bytes are enough, since the download mark asks only whether the music file is there.
  data_.Write("Library/Caches/res/song/song_4/song_4.mp3", "ID3");
  EnterList();
  EXPECT_EQ(State(1, "MultiTypeImg"), 3u);
  EXPECT_EQ(State(2, "MultiTypeImg"), 4u) << "the privilege mark wins over the first mark";
  EXPECT_TRUE(Shown(1, "LockImg")) << "pair (1, 52) missing";
  EXPECT_TRUE(Shown(2, "LockImg"));
  EXPECT_FALSE(Shown(3, "LockImg")) << "pair (3, 52) owned";
  // Pictures count from 0 and grades from 1, so grade 6 is picture 5. The level picture at the end
  // follows the same rule: level 3 is picture 2.
  EXPECT_EQ(State(4, "Eval"), 5u) << "grade SS";
  EXPECT_TRUE(Shown(4, "Eval"));
  EXPECT_FALSE(Shown(3, "Eval"));
  EXPECT_FALSE(Shown(4, "DownImg")) << "its music is here";
  EXPECT_TRUE(Shown(3, "DownImg"));
  EXPECT_TRUE(Shown(5, "LockImg"));
  EXPECT_FALSE(Shown(5, "DownImg")) << "no download mark on a locked chart";
  EXPECT_EQ(State(3, "MultiPicture1"), 2u) << "level 3";
}

TEST_F(SongListTest, TheHeaderNamesTheKeyModeAndASongWithoutThatChartShowsNoStarPill) {
  // Level 0 means that the song has no chart, so neither the stars nor their background may show.
  SetSongs({{.id = 1, .key = 1}, {.id = 2, .key = 2, .level = 0}});
  const struct {
    int32_t keyMode;
    const wchar_t* header;
  } cases[] = {{0, L"4 KEYS"}, {1, L"5 KEYS"}, {2, L"6 KEYS"}};
  for (const auto& c : cases) {
    chart()->keyMode = c.keyMode;
    // The stage is already current from the second round on; entering it again is what refreshes
    // the header and the rows.
    EnterList();
    ASSERT_NE(Screen()->Label2, nullptr);
    EXPECT_EQ(Screen()->Label2->Text, c.header);
    EXPECT_TRUE(Shown(1, "MultiPicture1"));
    EXPECT_TRUE(Shown(1, "picSongDiffBG"));
    EXPECT_FALSE(Shown(2, "MultiPicture1")) << "no chart in this key mode";
    EXPECT_FALSE(Shown(2, "picSongDiffBG"));
  }
  // TearDown restores the difficulty but not the key mode, so this test puts it back itself.
  chart()->keyMode = 0;
}

// [SECTION] anchor

TEST_F(SongListTest, ADifficultyChangeKeepsTheSongBelowTheTopRow) {
  SetPlainSongs(20);
  EnterList();
  // Index 10 is song 11, so song 12 below it becomes the anchor of the rebuild.
  ScrollTo(10 * 135);
  ASSERT_EQ(SongAtTop(), 11);
  chart()->difficulty = 1;
  // Reads the new difficulty from the chart and the filter from the search box, so both have to be
  // set before the call.
  Screen()->RebuildForDifficulty();
  EXPECT_EQ(Screen()->AnchorSongId(), 12);
  EXPECT_EQ(SongAtTop(), 11) << "song 12 stands where it stood";
  EXPECT_EQ(List()->OffsetY(), 10 * 135);

  // The anchor song filtered out by a search: the list starts at the top.
  Screen()->EditBoxSearch->SetText(L"Song 2");
  chart()->difficulty = 2;
  Screen()->RebuildForDifficulty();
  // The text is matched anywhere in the name: "Song 20" contains "Song 2", but "Song 12" does not,
  // so the anchor is gone.
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{2, 20}));
  EXPECT_EQ(List()->OffsetY(), 0);
}

TEST_F(SongListTest, TheChosenSongComesBackAfterLeaving) {
  SetPlainSongs(20);
  EnterList();
  ScrollTo(8 * 135);
  Frames(1);
  PressRow(10);
  EXPECT_TRUE(Screen()->IsStartSet());
  EXPECT_EQ(Screen()->AnchorSongId(), 10);
  // Song 10 starts at 9 * 135 with the list scrolled to 8 * 135, so it stands 135 below the top of
  // the view.
  EXPECT_EQ(Screen()->AnchorOffset(), 135);
  // The tap only records the start; this Update acts on it and changes the stage.
  stage->Update(16);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  EXPECT_TRUE(List()->Items.empty()) << "leaving empties the list";
  game->ChangeStage(SelectSongStage::kStageId);
  Frames(1);
  // The song goes back to its old distance from the top: 9 * 135 less the stored 135 is 8 * 135.
  EXPECT_EQ(List()->OffsetY(), 8 * 135);
  EXPECT_EQ(SongAtTop(), 9);
  // The start flag must be gone after the return, or the next Update would leave the screen again
  // at once.
  EXPECT_FALSE(Screen()->IsStartSet());
}

TEST_F(SongListTest, LeavingGrantsTheSongsOfTheHiddenSongFile) {
  SetSongs({{.id = 1, .key = 1}, {.id = 2, .key = 2, .hidden1 = true}});
  EnterList();
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{1}));
  ASSERT_TRUE(GamePlay::GameConfig::GetInstance()->AddHiddenSong(2));
  // Adding the song to the file does not list it by itself; it is leaving the stage that reads the
  // file and grants the song.
  game->ChangeStage(StageId::kSelectMode);
  EXPECT_TRUE(catalog()->FindSong(2)->unlocked);
  EnterList();
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{1, 2}));
}

// [SECTION] selection

TEST_F(SongListTest, ChoosingARowChecksPrivilegeLockAndPack) {
  SetSongs({{.id = 1, .key = 1, .privilege = 2},
            {.id = 2, .key = 2, .lockTag = true},
            {.id = 3, .key = 3},
            {.id = 4, .key = 4, .freeFrom = "2000-01-01 00:00:00", .freeUntil = "2099-12-31 23:59:59"},
            {.id = 5, .key = 5, .freeFrom = "2000-01-01 00:00:00", .freeUntil = "not a date"},
            {.id = 6, .key = 6}});
  // Kind 3 marks a song that is sold in a pack. Songs 4 and 5 also have a free window, but song
  // 5's end is no date.
  gPrices = {{3, {0, 3}}, {4, {0, 3}}, {5, {0, 3}}};
  chart()->difficulty = 1;  // song 2's normal chart is locked
  EnterList();
  auto* config = GamePlay::GameConfig::GetInstance();

  PressRow(1);
  EXPECT_EQ(LastAlert(), "[] " + config->GetTableText(1087) + " <Not now> <Go>");
  // The answer leaves the alert's id for the game to act on, while the song itself stays unchosen.
  EXPECT_EQ(AnswerAlert(1), SelectSongStage::kPrivilegeAlertId);
  EXPECT_EQ(stage->ChosenSongId(), -1);

  ClearRecords();
  PressRow(2);
  EXPECT_TRUE(Screen()->Panel2->Visible) << "the unlock panel";
  EXPECT_EQ(Screen()->PendingUnlockSong(), 2);
  EXPECT_EQ(Sounds(), (std::vector<int>{13}));
  EXPECT_EQ(stage->ChosenSongId(), -1);
  // The panel lies over the list, so it must be closed before the next rows are tapped.
  Screen()->ShowUnlockPanel(false);
  Frames(1);

  // Song 3 has no free window and the one of song 5 cannot be read; both are treated alike and
  // offered through the shop.
  for (int id : {3, 5}) {
    PressRow(id);
    EXPECT_EQ(LastAlert(), "[" + config->GetTableText(1089) + "]  <Not now> <Go>") << id;
    EXPECT_EQ(AnswerAlert(0), SelectSongStage::kShopAlertId) << id;
    EXPECT_FALSE(Screen()->IsStartSet()) << id;
    // A refused row stays pressable, so the player can try again after visiting the shop.
    EXPECT_TRUE(static_cast<MYUI::Button*>(Part(id, "SelectBtn"))->Enable) << id;
  }
  downloads.log.clear();
  PressRow(4);
  EXPECT_TRUE(Screen()->IsStartSet()) << "a pack song in its free window";
  EXPECT_EQ(stage->ChosenSongId(), 4);
  // Disabling the accepted row keeps a second tap from choosing it again before the stage changes.
  EXPECT_FALSE(static_cast<MYUI::Button*>(Part(4, "SelectBtn"))->Enable) << "the pending row";
  EXPECT_EQ(Screen()->PendingRow(), Row(4));
}

TEST_F(SongListTest, AcceptingCancelsTheQueuedPictures) {
  SetPlainSongs(8);
  EnterList();
  // The local name hides the fixture's own download record inside this test.
  auto* downloads = GamePlay::DownloadManager::GetInstance();
  // A picture may already be running instead of waiting, so both are counted; with neither there
  // would be nothing to cancel.
  ASSERT_GT(downloads->QueuedCount(0) + (downloads->IsBusy() ? 1 : 0), 0u);
  PressRow(2);
  EXPECT_TRUE(Screen()->IsStartSet());
  EXPECT_EQ(downloads->QueuedCount(0), 0u);
  EXPECT_EQ(Sounds().back(), 2);
}

// [SECTION] title pictures

TEST_F(SongListTest, TitlePicturesAreFetchedOnceAndShownWhenTheyArrive) {
  SetPlainSongs(2);
  EnterList();
  auto* manager = GamePlay::DownloadManager::GetInstance();
  ASSERT_EQ(manager->QueuedCount(0), 2u) << "one title picture for each filled row";
  downloads.log.clear();
  // Entering only queues the pictures; each start needs an Update of the manager.
  manager->Update();
  const std::string base = GamePlay::GameConfig::GetInstance()->GetSongResUrl();
  ASSERT_EQ(downloads.log.size(), 1u);
  // The server names the picture jpg, but it is stored under a png name, the one the row looks for
  // later.
  EXPECT_EQ(downloads.log[0], "start res/song/song_1/song_1_title_ipad.png " + base + "song/song_1/song_1_title_ipad.jpg");
  EXPECT_EQ(manager->Running().priority, 0);
  EXPECT_EQ(manager->Running().attemptsLeft, 1) << "two attempts, one under way";
  // The running picture still counts as queued until it ends, hence two and not one.
  EXPECT_EQ(manager->QueuedCount(0), 2u) << "song 2 waits behind it";
  EXPECT_FALSE(Shown(1, "TitleImg"));

  // The server's JPEG bytes under the ".png" name.
  std::ifstream jpeg(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_title_ipad.jpg", std::ios::binary);
  std::stringstream bytes;
  bytes << jpeg.rdbuf();
  // Guards against an unread server file, which would make the picture checks below fail for the
  // wrong reason.
  ASSERT_GT(bytes.str().size(), 100u);
  // The file has to be in place before the finish is reported, because the row loads its picture
  // from there.
  data_.Write("Library/Caches/res/song/song_1/song_1_title_ipad.png", bytes.str());
  manager->OnFinished("song_1_title_ipad.png");
  // The report alone changes nothing on screen; the manager passes it on in its Update.
  manager->Update();
  EXPECT_TRUE(Shown(1, "TitleImg"));
  EXPECT_FALSE(Part(1, "TitleImg")->BackImageA.IsEmpty());

  // A failed picture leaves its row without it; the visit goes on.
  manager->Update();  // song 2's first attempt
  // Each round fails one attempt and then gives the manager two updates to deal with the failure
  // and start what comes next. After the second round both attempts are used up and it must be
  // idle.
  for (int attempt = 0; attempt < 2; ++attempt) {
    manager->OnFailed("song_2_title_ipad.png");
    manager->Update();
    manager->Update();
  }
  EXPECT_FALSE(manager->IsBusy());
  EXPECT_EQ(game->GetCurrentStageId(), SelectSongStage::kStageId);
  EXPECT_FALSE(Shown(2, "TitleImg"));

  // Present pictures are not fetched again; a cut file shows nothing.
  data_.Write("Library/Caches/res/song/song_2/song_2_title_ipad.png", bytes.str().substr(0, 40));
  downloads.log.clear();
  // The rebuild fills the rows from the disk again: song 1 has a whole file, song 2 only its first
  // 40 bytes. Both count as present, so neither is requested.
  stage->RebuildList();
  manager->Update();
  EXPECT_TRUE(downloads.log.empty());
  EXPECT_TRUE(Shown(1, "TitleImg"));
  EXPECT_FALSE(Shown(2, "TitleImg"));
}

TEST_F(SongListTest, UnsafeResourceNamesGetNoPicturesOrMarks) {
  std::vector<std::vector<std::string>> rows = {CsvRow({.id = 1, .key = 1}), CsvRow({.id = 2, .key = 2})};
  // Column 3 is the resource name that goes into file paths and download addresses. One name
  // climbs out of the folder and the other merely holds a slash; both must be turned down.
  rows[0][3] = "../escape";
  rows[1][3] = "a/b";
  SetTableRows("vireo_song_client", rows);
  EnterList();
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(0), 0u);
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{1, 2})) << "still listed";
  EXPECT_FALSE(Shown(1, "DownImg"));
  // Only what depends on the resource name is left out; the row's text is filled as usual.
  EXPECT_TRUE(Shown(1, "SongNameTxt"));
}

}  // namespace

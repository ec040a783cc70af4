/*
 * Checks the song catalogue and the song package list by writing small binary tables to a
 * temporary folder and loading them through the real readers. A chained Song describes one row,
 * SongRow puts its fields at their byte offsets, and the fixture's Table writes the file and
 * returns the path for Load. FakeHost stands in for the connection side: Load calls it to apply
 * grants and limit times, and the marked songs live in its array. The catalogue, chart and package
 * list are shared instances, so the fixture resets the first two around each of its tests. The
 * last test loads packages without the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "data/song_catalogue.h"
#include "data/song_package.h"
#include "data/table_file.h"
#include "data/table_reader.h"
#include "gameplay/chart/song_chart.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using namespace GamePlay;

namespace {

// One table-12/16 row, with the fields the cases set.
struct Song {
  // The setters below return the song itself, so a row can be written as one chained expression.
  // What a case leaves unset stays zero, false or empty.
  explicit Song(uint16_t songId) : id(songId) {}
  uint16_t id;
  std::string res;
  bool hidden1 = false, hidden2 = false, hidden3 = false;
  int32_t code2 = 0, code3 = 0;
  bool mark1 = false, mark2 = false;
  int32_t slot = 0;
  std::vector<uint16_t> levels;
  std::string chartValues;

  Song& Res(const std::string& v) { res = v; return *this; }
  Song& Hidden1() { hidden1 = true; return *this; }
  Song& Hidden2() { hidden2 = true; return *this; }
  Song& Hidden3() { hidden3 = true; return *this; }
  Song& Code2(int32_t v) { code2 = v; return *this; }
  Song& Code3(int32_t v) { code3 = v; return *this; }
  Song& Mark1() { mark1 = true; return *this; }
  Song& Mark2() { mark2 = true; return *this; }
  Song& Slot(int32_t v) { slot = v; return *this; }
  Song& Levels(std::vector<uint16_t> v) { levels = std::move(v); return *this; }
  Song& ChartValues(const std::string& v) { chartValues = v; return *this; }
};

// Builds the row byte by byte. The offsets are the table's layout and must agree with what the
// loader reads. A song without a resource name gets one from its id, such as song7, so names
// differ between songs.
std::string SongRow(const Song& s) {
  std::string r = lbtest::Row(SongCatalog::kRowSize);
  lbtest::PutU16(r, 0, s.id);
  lbtest::PutText(r, 70, s.res.empty() ? "song" + std::to_string(s.id) : s.res);
  lbtest::PutI32(r, 330, s.code2);
  lbtest::PutI32(r, 334, s.code3);
  lbtest::PutU16(r, 338, s.mark1);
  lbtest::PutU16(r, 340, s.mark2);
  lbtest::PutI32(r, 411, s.slot);
  // Nine 16-bit levels, three for each of three modes, fill bytes 545 to 562. The limit keeps a
  // longer list from running into the fields that follow.
  for (size_t i = 0; i < s.levels.size() && i < 9; ++i) lbtest::PutU16(r, 545 + 2 * i, s.levels[i]);
  lbtest::PutText(r, 567, s.chartValues);
  r[827] = s.hidden1;
  r[828] = s.hidden2;
  r[829] = s.hidden3;
  return r;
}

// The connection manager's side: stored hidden songs and marked songs.
class FakeHost : public SongCatalogHost {
 public:
  std::map<int32_t, int32_t> limits;  // song id -> seconds
  std::vector<int32_t> granted;
  uint16_t markedCount = 0;
  // Three places only, so that a full list is reached after a few steps. markedCount says how many
  // are in use.
  uint16_t markedIds[3] = {};
  int applied = 0;

  void ApplyHiddenSongs(SongCatalog& c) override {
    ++applied;
    // Old limits are cleared first, then limit times are set, and grants come last, because a song
    // that is already granted takes no limit time. HideSong, despite its name, is the call that
    // grants a hidden song.
    c.ClearLimitStates();
    for (auto [id, seconds] : limits) c.SetLimitTime(id, seconds);
    for (int32_t id : granted) c.HideSong(id);
  }
  bool GetSongRecords(MarkedSongList& out) override {
    // Hands out pointers to the host's own count and array, so changes made by the catalogue show
    // up here directly.
    out.count = &markedCount;
    out.ids = markedIds;
    out.capacity = 3;
    return true;
  }
};

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog_ = SongCatalog::GetInstance();
    catalog_->ResetForTesting();
    SongCatalog::SetHost(&host_);
    // The clock is a plain millisecond counter that a test moves by changing now_. The function
    // refers to this fixture, so TearDown has to remove it before the fixture is gone.
    lb::SetTimeSourceForTesting([this] { return now_; });
  }
  void TearDown() override {
    SongCatalog::SetHost(nullptr);
    lb::SetTimeSourceForTesting(nullptr);
    catalog_->ResetForTesting();
    // The chart selection is shared between tests, and one of them changes it.
    SongChart::GetInstance()->keyMode = 0;
    SongChart::GetInstance()->difficulty = 0;
  }
  // Tests that load two tables pass a second name, so that the first file is not overwritten and
  // can be loaded again.
  std::string Table(const std::vector<Song>& songs, const std::string& name = "songs.bin") {
    lbtest::TableFile t;
    t.unit = SongCatalog::kRowSize;
    for (const Song& s : songs) t.rows.push_back(SongRow(s));
    return dir_.Write(name, t.Bytes());
  }
  // Reduces the records to ids, so a failed comparison prints which songs were listed and in what
  // order.
  std::vector<int32_t> Ids(const std::vector<SongRecord*>& list) {
    std::vector<int32_t> ids;
    for (const SongRecord* r : list) ids.push_back(r->songId);
    return ids;
  }

  lbtest::TempDir dir_;
  FakeHost host_;
  SongCatalog* catalog_ = nullptr;
  uint32_t now_ = 1000;
};

}  // namespace

TEST_F(CatalogTest, RowFieldsBecomeTheRecord) {
  std::string r = SongRow(Song(7).Res("night_lanes").Levels({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  lbtest::PutI32(r, 2, -5);
  lbtest::PutText(r, 6, "Night Lanes \xe2\x98\x85");
  lbtest::PutText(r, 134, "The Lane Band");
  // The value 2.5 and the number 42 below are stored as text in the row and are converted while
  // loading.
  lbtest::PutText(r, 262, "2.5");
  lbtest::PutText(r, 344, "42");
  lbtest::PutText(r, 417, std::string(64, 'x'));  // fills its field: no NUL
  lbtest::PutI32(r, 823, 99);
  r[415] = 3;
  lbtest::TableFile t;
  t.unit = SongCatalog::kRowSize + 4;  // wider rows are cut to the record
  t.rows = {r};
  // The second argument 1 starts the list afresh; 0 appends to it, as the test of the second table
  // shows.
  ASSERT_TRUE(catalog_->Load(dir_.Write("t12.bin", t.Bytes()), 1));
  const SongRecord* s = catalog_->FindSong(7);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->extraId, -5);
  EXPECT_EQ(s->name, "Night Lanes \xe2\x98\x85");
  EXPECT_EQ(s->wideName, L"Night Lanes \u2605");
  EXPECT_EQ(s->artist, L"The Lane Band");
  EXPECT_EQ(s->resName, "night_lanes");
  EXPECT_FLOAT_EQ(s->realValue, 2.5f);
  EXPECT_EQ(s->number, 42);
  EXPECT_EQ(s->text1, std::string(64, 'x'));
  EXPECT_EQ(s->extraValue, 99);
  EXPECT_EQ(s->mark5, 3);
  // Levels are indexed by mode, then difficulty: [1][2] is the sixth stored number, 1 * 3 + 2
  // counted from 0. The fourth place of a mode is not in the row and stays 0.
  EXPECT_EQ(s->levels[1][2], 6);
  EXPECT_EQ(s->levels[2][0], 7);
  EXPECT_EQ(s->levels[0][3], 0);
  EXPECT_EQ(catalog_->FindSongByName("night_lanes"), s);
  // A name must match in full; the beginning of one finds nothing.
  EXPECT_EQ(catalog_->FindSongByName("night"), nullptr);
  EXPECT_EQ(host_.applied, 1);
}

TEST_F(CatalogTest, FiltersZeroToEleven) {
  ASSERT_TRUE(catalog_->Load(Table({
                                 Song(1),
                                 Song(2).Hidden1(),                 // not granted
                                 Song(3).Hidden1(),                 // granted
                                 Song(4).Hidden3(),                 // limit time runs
                                 Song(5).Hidden2(),                 // granted
                                 Song(6).Code3(10),
                                 Song(7).Code3(11),
                                 Song(8).Mark2(),
                                 Song(9).Code3(1),
                                 Song(10).Code2(3),
                                 Song(11).Code3(6),
                                 Song(12).Hidden1().Code3(10),  // hidden: no filter lists it
                             }),
                             1));
  // Grants and limits come after Load, since they act on loaded records and Load has the host
  // clear the limit times.
  catalog_->HideSong(3);
  catalog_->HideSong(5);
  catalog_->SetLimitTime(4, 60);
  host_.markedCount = 3;
  // Filter 1 follows the order of this list, not of the table, so it gives 9 before 1. Id 40 is
  // skipped because it has no record.
  host_.markedIds[0] = 9;
  host_.markedIds[1] = 40;  // no such song
  host_.markedIds[2] = 1;
  // Songs 2 and 12 are missing because they are hidden and neither granted nor within a limit
  // time.
  const std::vector<int32_t> available = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Filters 2 to 4 list the hidden songs opened by a grant or a limit time, one for each hidden
  // flag. Filters 6 to 11 pick by code or mark. Kinds 5 and 12 have no condition of their own and
  // give the full list.
  const std::map<int, std::vector<int32_t>> want = {
      {0, available}, {1, {9, 1}}, {2, {3}},  {3, {4}},  {4, {5}},  {5, available},
      {6, {6}},       {7, {7}},    {8, {8}},  {9, {9}},  {10, {10}}, {11, {11}}, {12, available},
  };
  for (const auto& [kind, ids] : want) EXPECT_EQ(Ids(catalog_->BuildFilteredList(kind)), ids) << "filter " << kind;
}

TEST_F(CatalogTest, LimitTimeMakesAHiddenSongAvailableForItsPeriod) {
  ASSERT_TRUE(catalog_->Load(Table({Song(1).Hidden2(), Song(2), Song(3).Hidden3()}), 1));
  SongRecord* hidden = catalog_->FindSong(1);
  EXPECT_FALSE(catalog_->IsSongAvailable(hidden));
  EXPECT_TRUE(catalog_->IsSongInactive(1));

  catalog_->SetLimitTime(1, 3600);
  // 3600 seconds are 3600000 ms. One millisecond before the end the song is still available, and
  // at exactly 3600000 it no longer is.
  now_ += 3599999;
  EXPECT_TRUE(catalog_->IsSongAvailable(hidden));
  EXPECT_TRUE(catalog_->IsLimitTimeActiveById(1));
  now_ += 1;
  EXPECT_FALSE(catalog_->IsSongAvailable(hidden));
  EXPECT_EQ(hidden->limitSeconds, 0u);  // run out: cleared when tested

  catalog_->SetLimitTime(1, 3600);
  catalog_->SetLimitTime(1, 0);  // ends it at once
  EXPECT_FALSE(catalog_->IsSongAvailable(hidden));

  // Only a hidden song that is not granted takes a limit time.
  catalog_->SetLimitTime(2, 60);
  EXPECT_EQ(catalog_->FindSong(2)->limitSeconds, 0u);
  // A granted song ignores the limit time and stays available without one.
  catalog_->HideSong(3);
  catalog_->SetLimitTime(3, 60);
  EXPECT_EQ(catalog_->FindSong(3)->limitSeconds, 0u);
  EXPECT_TRUE(catalog_->IsSongAvailable(catalog_->FindSong(3)));
  EXPECT_FALSE(catalog_->IsSongInactive(3));
  EXPECT_FALSE(catalog_->IsSongAvailable(nullptr));
}

// The song list reads a few fields of the row as its own properties.
TEST_F(CatalogTest, TheSongListsViewOfARecord) {
  ASSERT_TRUE(catalog_->Load(Table({Song(1), Song(2)}), 1));
  SongRecord* s = catalog_->FindSong(1);
  s->code1 = 3;
  // The lowest negative number becomes the highest bit alone when read as unsigned, so such a song
  // sorts late instead of first.
  s->extraValue = INT32_MIN;
  EXPECT_TRUE(catalog_->IsSongActive(1));
  EXPECT_FALSE(catalog_->IsSongActive(2));
  EXPECT_FALSE(catalog_->IsSongActive(99));
  EXPECT_EQ(s->OrderKey(), 0x80000000u) << "compared unsigned: after every small key";
  // The windows lie decades apart from their limits, so the results do not depend on the day of
  // the run. A window needs two valid dates: an empty text or 30 February makes it not running,
  // even if the other end would allow it.
  const struct {
    const char* from;
    const char* until;
    bool running;
  } windows[] = {
      {"2000-01-01 00:00:00", "2099-12-31 23:59:59", true},
      {"2000-01-01 00:00:00", "2001-01-01 00:00:00", false},
      {"2099-01-01 00:00:00", "2100-01-01 00:00:00", false},
      {"2000-01-01 00:00:00", "not a date", false},
      {"", "2099-12-31 23:59:59", false},
      {"2000-02-30 00:00:00", "2099-12-31 23:59:59", false},
  };
  for (const auto& w : windows) {
    s->text1 = w.from;
    s->text2 = w.until;
    EXPECT_EQ(s->IsFreeWindowRunning(), w.running) << w.from << " .. " << w.until;
  }
}

TEST_F(CatalogTest, LevelsByKeyAndBySelectedChart) {
  ASSERT_TRUE(catalog_->Load(Table({Song(1).Levels({11, 12, 13, 21, 22, 23, 31, 32, 33}).ChartValues("100,200,300,400")}),
                             1));
  const SongRecord* s = catalog_->FindSong(1);
  struct Case { int32_t key; int32_t level; };
  // A key is 5 * mode + difficulty + 1, and only the first three of each five have a level. Key 8
  // is mode 1, difficulty 2, which gives 23. Keys 4, 5, 9 and 10 fall into the gaps, and these,
  // like keys out of range, give the default 2.
  const Case cases[] = {{1, 11}, {2, 12}, {3, 13}, {6, 21}, {8, 23}, {11, 31}, {13, 33},
                        {4, 2},  {5, 2},  {9, 2},  {10, 2}, {14, 2},  {15, 2},  {0, 2}, {16, 2}, {-4, 2}};
  for (const Case& c : cases) EXPECT_EQ(catalog_->GetSongLevelByKey(s, c.key), c.level) << c.key;
  EXPECT_EQ(catalog_->GetSongLevelByKey(nullptr, 1), 2);

  SongChart* chart = SongChart::GetInstance();
  struct Selected { int mode, level; int32_t rating, value; };
  // The value comes from the comma-separated list at position 3 * mode + difficulty. Mode 1,
  // difficulty 0 is position 3, which holds 400. Mode 2, difficulty 1 is position 7, beyond the
  // four values, so it gives 0 although its level 32 exists.
  const Selected selected[] = {{0, 0, 11, 100}, {1, 0, 21, 400}, {2, 1, 32, 0}, {3, 0, 2, 0}, {0, 5, 2, 0}};
  for (const Selected& c : selected) {
    chart->keyMode = c.mode;
    chart->difficulty = c.level;
    EXPECT_EQ(catalog_->GetSongLevel(s), c.rating) << c.mode << "/" << c.level;
    // Despite its name, GetSongArtists returns the number for the selected chart.
    EXPECT_EQ(catalog_->GetSongArtists(s), c.value) << c.mode << "/" << c.level;
  }
  EXPECT_EQ(catalog_->GetSongLevel(nullptr), 2);
  EXPECT_EQ(catalog_->GetSongArtists(nullptr), 0);
}

// A screen keeps its chosen song as an id: after a reload the id finds the
// record with its bindings, or nothing once the song is gone.
TEST_F(CatalogTest, ReloadKeepsBindingsAndFindsAChosenSongById) {
  ASSERT_TRUE(catalog_->Load(Table({Song(1).Hidden1(), Song(2), Song(3)}), 1));
  int rowControl = 0;
  SongRecord* two = catalog_->FindSong(2);
  // Only the address of the control matters. The catalogue compares it and the test never reads
  // through it.
  two->listControl = &rowControl;
  two->uiValue = 5;
  catalog_->FindSong(3)->uiValue = 9;
  // Fills the display list, so that finding it empty after the reload means something.
  catalog_->BuildFilteredList(0);
  // Set before the reload, because Load itself calls the host. The limit for song 3 then refers to
  // a song the new table lacks and must do no harm.
  host_.granted = {1};
  host_.limits = {{3, 60}};

  // Song 3 is gone, 4 is new; the update may come at any frame.
  ASSERT_TRUE(catalog_->Load(Table({Song(4), Song(2), Song(1).Hidden1()}, "update.bin"), 1));
  EXPECT_TRUE(catalog_->GetDisplayList().empty());
  // The record is looked up again, since the pointer taken before the reload need not be valid any
  // more.
  SongRecord* current = catalog_->FindSong(2);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->songId, 2);
  EXPECT_EQ(current->listControl, &rowControl);
  EXPECT_EQ(current->uiValue, 5);
  EXPECT_EQ(catalog_->FindSongByControl(&rowControl), current);
  // Songs 1 and 4 have no control bound, and a search for null must not return one of them.
  EXPECT_EQ(catalog_->FindSongByControl(nullptr), nullptr);
  // A new song starts without bindings and does not inherit the 9 of the song that went away.
  EXPECT_EQ(catalog_->FindSong(4)->uiValue, 0);
  EXPECT_EQ(catalog_->FindSong(3), nullptr);
  EXPECT_TRUE(catalog_->FindSong(1)->unlocked);  // re-applied by the host
  EXPECT_EQ(host_.applied, 2);

  // A table that cannot be read empties the list.
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(catalog_->Load(dir_.path() + "/missing.bin", 1));
  EXPECT_EQ(catalog_->GetSongCount(), 0);
  EXPECT_EQ(catalog_->FindSong(2), nullptr);
  EXPECT_TRUE(catalog_->BuildFilteredList(0).empty());
  // A failed load does not call the host, so the count stays at two.
  EXPECT_EQ(host_.applied, 2);
}

TEST_F(CatalogTest, SecondTableAppendsUntilTheFirstReloads) {
  std::string first = Table({Song(1), Song(2)});
  std::string second = Table({Song(20)}, "t16.bin");
  ASSERT_TRUE(catalog_->Load(first, 1));
  ASSERT_TRUE(catalog_->Load(second, 0));
  SongRecord* appended = catalog_->FindSong(20);
  // Appending the same table again does not look for duplicates: 2 + 1 + 1 songs make 4, and a
  // lookup for id 20 still returns the first of the two.
  ASSERT_TRUE(catalog_->Load(second, 0));
  EXPECT_EQ(catalog_->GetSongCount(), 4);
  EXPECT_EQ(catalog_->FindSong(20), appended);  // earlier records stay where they are
  ASSERT_TRUE(catalog_->Load(first, 1));
  // Loading with 1 drops everything that was appended, so song 20 is gone.
  EXPECT_EQ(Ids(catalog_->BuildFilteredList(0)), (std::vector<int32_t>{1, 2}));
}

TEST_F(CatalogTest, SlotTable) {
  EXPECT_EQ(catalog_->GetSongIndex(1), -1);  // before the first load
  ASSERT_TRUE(catalog_->Load(
      Table({Song(1).Slot(2), Song(2).Slot(2), Song(3).Slot(5), Song(4).Slot(4), Song(5)}), 1));
  struct Case { int32_t code, index; };
  // The index is the position in the table, counted from 0. Songs 1 and 2 both claim slot 2 and
  // the later one wins, which gives 1. Slots 1 and 3 are unclaimed. Slot 5 gives -1 although song
  // 3 claims it, and slot 0 gives 0 although the song holding it is at position 4.
  const Case cases[] = {{2, 1}, {4, 3}, {1, -1}, {3, -1}, {5, -1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(catalog_->GetSongIndex(c.code), c.index) << c.code;
}

// Works on ids alone, so no table is loaded. The steps build on each other: adding 5 again makes
// no second entry, removing 5 closes the gap and keeps the order, and removing the absent 9
// changes nothing. The add value 2 is not taken as a removal, so 6 stays.
TEST_F(CatalogTest, MarkedSongsAddRemoveAndStopWhenFull) {
  struct Step { int32_t id, add; std::vector<uint16_t> after; };
  const Step steps[] = {
      {5, 1, {5}},       {6, 1, {5, 6}},    {5, 1, {5, 6}},  {7, 1, {5, 6, 7}},
      {8, 1, {5, 6, 7}},  // full: refused, nothing written past the list
      {5, 0, {6, 7}},    {9, 0, {6, 7}},    {6, 2, {6, 7}},
  };
  for (const Step& s : steps) {
    lbtest::ScopedLogMute mute;
    catalog_->SetSongRecordFlag(s.id, s.add);
    std::vector<uint16_t> got(host_.markedIds, host_.markedIds + host_.markedCount);
    EXPECT_EQ(got, s.after) << s.id << " add " << s.add;
  }
  EXPECT_TRUE(catalog_->HasRecord(7));
  EXPECT_FALSE(catalog_->HasRecord(5));
}

TEST_F(CatalogTest, FloorListsTakeMarkedSongsFirst) {
  ASSERT_TRUE(catalog_->Load(Table({Song(1).Hidden1(),
                                    Song(2).Hidden1().Mark1(),
                                    Song(3).Hidden3(),
                                    Song(4).Hidden1(),
                                    Song(5).Hidden1().Mark1()}),
                             1));
  catalog_->HideSong(4);
  // The list holds songs with the first hidden flag that are not granted, so 4 is left out. The
  // marked songs 2 and 5 come first and 1 follows, each group in table order.
  EXPECT_EQ(Ids(catalog_->BuildFloorSongList()), (std::vector<int32_t>{2, 5, 1}));
  // The other list does the same for the third hidden flag, which only song 3 has.
  EXPECT_EQ(Ids(catalog_->BuildFloorSongListAlt()), (std::vector<int32_t>{3}));
}

namespace {

// count is written as given and need not match the number of songs, so rows with wrong counts can
// be built. The song ids start at byte 788 of 808, which leaves room for ten.
std::string PackageRow(uint16_t id, const std::string& name, int32_t count, std::vector<uint16_t> songs,
                       uint8_t flag1 = 0, uint8_t flag2 = 0) {
  std::string r = lbtest::Row(808);
  lbtest::PutU16(r, 0, id);
  lbtest::PutText(r, 130, "about " + name);
  lbtest::PutText(r, 642, name);
  lbtest::PutI32(r, 774, 300);
  lbtest::PutI32(r, 778, -1);
  r[782] = static_cast<char>(flag1);
  r[783] = static_cast<char>(flag2);
  lbtest::PutI32(r, 784, count);
  for (size_t i = 0; i < songs.size(); ++i) lbtest::PutU16(r, 788 + 2 * i, songs[i]);
  return r;
}

}  // namespace

TEST(SongPackages, LoadLookupsAndClampedSongCount) {
  lbtest::TempDir bundle;
  lbtest::ScopedFolders folders(bundle.path(), "");
  TableReader reader;
  SongPackageList* list = SongPackageList::GetInstance();

  lbtest::TableFile t;
  t.unit = 808;
  t.rows = {PackageRow(1, "Starter", 2, {10, 11}, 1, 2), PackageRow(2, "Big", 9, {20, 21, 22, 23}),
            PackageRow(3, "Odd", -3, {30})};
  bundle.Write("Table/vireo_SongPkg_client.bin", t.Bytes());
  // The reader takes in the table file first, then the list builds its records, so the file must
  // be written before both calls.
  reader.LoadTable(7);
  list->Load();
  ASSERT_EQ(list->Packages().size(), 3u);
  PackageRecord* starter = list->FindById(1);
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->packageName, "Starter");
  EXPECT_EQ(starter->description, "about Starter");
  EXPECT_EQ(starter->value1, 300);
  EXPECT_EQ(starter->value2, -1);
  EXPECT_TRUE(starter->flag1);
  EXPECT_FALSE(starter->flag2);  // only the byte 1 is true
  // The stored count of 9 is cut to 4, and the -3 of the third package becomes 0, so code that
  // loops over the songs stays within bounds.
  EXPECT_EQ(list->FindByName("Big")->songCount, 4);
  EXPECT_EQ(list->FindByName("Odd")->songCount, 0);
  // Names are compared with case, so big does not find Big.
  EXPECT_EQ(list->FindByName("big"), nullptr);

  // Unbound controls never match; bound ones find their song.
  int row = 0, songRow = 0;
  EXPECT_EQ(list->FindByControl(nullptr), nullptr);
  // Most song controls are still unbound here, and null must give 0 instead of matching one of
  // them.
  EXPECT_EQ(SongPackageList::GetSongIdByControl(starter, nullptr), 0);
  starter->listControl = &row;
  starter->songControls[1] = &songRow;
  EXPECT_EQ(list->FindByControl(&row), starter);
  // Controls and songs share their positions: the control at place 1 stands for the second song,
  // 11.
  EXPECT_EQ(SongPackageList::GetSongIdByControl(starter, &songRow), 11);

  // A reload drops the bindings; an empty table gives an empty list.
  list->Load();
  EXPECT_EQ(list->FindByControl(&row), nullptr);
  // The emptied table is written, read and built in turn, and the list must not keep packages from
  // the load before.
  t.rows.clear();
  bundle.Write("Table/vireo_SongPkg_client.bin", t.Bytes());
  reader.LoadTable(7);
  list->Load();
  EXPECT_TRUE(list->Packages().empty());
  EXPECT_EQ(list->FindById(1), nullptr);
}

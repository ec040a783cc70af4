/*
 * Feeds hand-built binary rows to the table reader and checks the records that come out. Most
 * tests fill zeroed rows at fixed byte offsets, write them as Table/<name>.bin into a temporary
 * bundle, load them, and look records up by key or index. TableHelper and MapProgress are asked
 * through their singletons and answer from the fixture's reader, so a table must be loaded before
 * they are queried. The bundle and data folders are process-wide settings, which is why the
 * fixture swaps them in and puts them back around each test.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/log.h"

#include "data/game_config.h"
#include "data/table_helper.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "table_file.h"

namespace GamePlay {
namespace {

using lbtest::PutI32;
using lbtest::PutText;
using lbtest::PutU16;
using lbtest::TableFile;

class TableReaderTest : public testing::Test {
 protected:
  // The old folders are saved before they are replaced. The client version is pinned because rows
  // asking for a newer one are dropped on load; the version filter test builds its rows around
  // this same number.
  void SetUp() override {
    oldBundle_ = lb::BundleDir();
    oldData_ = lb::DataDir();
    lb::SetBundleDir(bundle_.path());
    lb::SetDataDir(data_.path());
    reader_.SetClientVersionForTesting(10110003);
  }
  // Runs before the members are destroyed, so the process-wide paths stop naming the temporary
  // folders while those still exist.
  void TearDown() override {
    lb::SetBundleDir(oldBundle_);
    lb::SetDataDir(oldData_);
  }
  // Writes the table's file into the bundle and loads it.
  void Load(int32_t table, std::vector<std::string> rows, int32_t unit = 0) {
    const TableLayout* layout = GetTableLayout(table);
    TableFile t;
    // A unit of 0 means the layout's own row size. Another value writes a file whose rows have
    // that stride, as the 300-byte buy rows below do.
    t.unit = unit ? unit : layout->fileRowSize;
    t.rows = std::move(rows);
    bundle_.Write(std::string("Table/") + layout->name + ".bin", t.Bytes());
    // Loading a table again replaces its earlier rows, so a test may call this several times for
    // one table; record pointers from before the call should not be used after it.
    reader_.LoadTable(table);
  }

  lbtest::TempDir bundle_, data_;
  std::string oldBundle_, oldData_;
  TableReader reader_;
};

// Zero bytes make every field a test leaves unset read as 0 or as empty text.
std::string Row(size_t size) { return std::string(size, '\0'); }

// Every loader, fed one row filled with a byte pattern, builds a record
// whose key is the row's first key-width bytes: the layouts agree with
// their key widths and row sizes.
TEST_F(TableReaderTest, EveryLayoutLoadsItsKey) {
  // The largest int32, so no minimum version in a row can be above the client's.
  reader_.SetClientVersionForTesting(0x7FFFFFFF);
  for (int32_t i = 0; i < kTableCount; ++i) {
    const TableLayout* layout = GetTableLayout(i);
    if (!layout->HasLoader()) continue;
    SCOPED_TRACE(layout->name);
    for (size_t f = 0; f < layout->fieldCount; ++f) {
      EXPECT_GT(layout->fields[f].width, 0);
      // A field reaching past the row would read bytes of the next row, or run off the end of the
      // last one.
      EXPECT_LE(layout->fields[f].offset + layout->fields[f].width, layout->fileRowSize);
    }
    std::string row = Row(static_cast<size_t>(layout->fileRowSize));
    // The bytes run 0x41 to 0x47 and repeat, so neighbours differ and a key read from a shifted
    // offset does not match. None has its top bit set, so sign extension cannot affect the key
    // here.
    for (size_t b = 0; b < row.size(); ++b) row[b] = static_cast<char>(0x41 + b % 7);
    if (layout->versionOffset >= 0) PutI32(row, static_cast<size_t>(layout->versionOffset), 0);
    Load(i, {row});
    ASSERT_EQ(reader_.GetRowCount(i), 1);
    const size_t keyAt = i == kTableError ? 48 : 0;  // the error code leads the record, not the row
    uint32_t key = 0;
    // Keys are little-endian, so the bytes are gathered from the highest down. A 2-byte key at
    // offset 0 holds 0x41, 0x42 and gives 0x4241.
    for (int32_t k = layout->keyWidth - 1; k >= 0; --k)
      key = key << 8 | static_cast<uint8_t>(row[keyAt + static_cast<size_t>(k)]);
    EXPECT_EQ(reader_.FindRow(i, static_cast<int32_t>(key)), reader_.GetRow(i, 0));
  }
}

TEST_F(TableReaderTest, FindRowByKeyWidth) {
  std::string sys1 = Row(8), sys2 = Row(8), sys3 = Row(8);
  PutI32(sys1, 0, 146), PutI32(sys1, 4, 30);
  PutI32(sys2, 0, 70000), PutI32(sys2, 4, 1);
  PutI32(sys3, 0, 146), PutI32(sys3, 4, 99);  // a duplicate key: the first wins
  Load(kTableSysParam, {sys1, sys2, sys3});

  std::string buy = Row(295);
  PutU16(buy, 0, 0xBEEF);
  Load(kTableBuyNew, {buy});
  std::string market = Row(152);
  PutU16(market, 0, 0xFFFE);
  Load(kTableMarketAct, {market});

  std::string area = Row(30);
  // Stored as the bytes 0x2C, 0x01. This table's key is one byte wide, so the row is found under
  // 44 (300 & 0xFF) and not under 300.
  PutU16(area, 0, 300);
  Load(kTableArea, {area});

  // Each key must be compared at its table's full width and unsigned. 70000 & 0xFFFF is 4464,
  // which a 4-byte key must not match; -0x4111 is 0xBEEF sign-extended from 16 bits, which must
  // not match either. The text table is not loaded in this test, so its look-up answers null.
  struct Case {
    int32_t table, key;
    bool found;
  } cases[] = {
      {kTableSysParam, 146, true},  {kTableSysParam, 70000, true}, {kTableSysParam, 70000 & 0xFFFF, false},
      {kTableBuyNew, 0xBEEF, true}, {kTableBuyNew, -0x4111, false}, {kTableMarketAct, 0xFFFE, true},
      {kTableArea, 300, false},     {kTableArea, 300 & 0xFF, true}, {kTableText, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << "/" << c.key);
    EXPECT_EQ(reader_.FindRow(c.table, c.key) != nullptr, c.found);
  }
  EXPECT_EQ(reader_.Find<SysParamRow>(146)->value, 30);
  EXPECT_EQ(reader_.Find<MarketActRow>(0xFFFE)->id, 0xFFFE);  // held widened, not sign-extended
  EXPECT_EQ(TableHelper::GetInstance()->GetSysParam(146), 30);
  EXPECT_EQ(TableHelper::GetInstance()->GetSysParam(147), 0);
  // Three rows were written, so index 3 is one past the end.
  EXPECT_EQ(reader_.GetRow(kTableSysParam, 3), nullptr);
  EXPECT_EQ(reader_.GetRow(kTableSysParam, -1), nullptr);
  EXPECT_EQ(reader_.GetRow(kTableSysParam, 2), reader_.GetRow(kTableSysParam, 2));
}

TEST_F(TableReaderTest, VersionFilterKeepsRowsUpToTheClient) {
  const int32_t v = 10110003;
  // A room row holds its id at offset 0 and the lowest client version it is for at offset 20.
  auto room = [](uint16_t id, int32_t minVersion) {
    std::string r = Row(24);
    PutU16(r, 0, id);
    PutI32(r, 20, minVersion);
    return r;
  };
  // The limit is inclusive: v itself stays, v + 1 goes, and a negative version passes. The kept
  // rows close up, so indexes 0, 1 and 2 hold rooms 1, 3 and 4.
  Load(kTableRoom, {room(1, v - 1), room(2, v + 1), room(3, v), room(4, -5)});
  ASSERT_EQ(reader_.GetRowCount(kTableRoom), 3);
  EXPECT_EQ(reader_.Row<RoomRow>(0)->roomId, 1);
  EXPECT_EQ(reader_.Row<RoomRow>(1)->roomId, 3);
  EXPECT_EQ(reader_.Row<RoomRow>(2)->roomId, 4);
  EXPECT_EQ(reader_.FindRow(kTableRoom, 2), nullptr);

  // A table whose rows are all filtered out is a normal result, so nothing may be printed. The
  // count falls from 3 to 0 because the reload discards the earlier rows.
  testing::internal::CaptureStdout();
  Load(kTableRoom, {room(5, v + 1)});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(reader_.GetRowCount(kTableRoom), 0);
}

TEST_F(TableReaderTest, RowsMapToTheirRecords) {
  std::string err = Row(564);
  PutText(err, 0, "ERR_NO_GOLD");
  PutI32(err, 48, 1201);
  PutText(err, 52, "Not enough gold");
  Load(kTableError, {err});
  const ErrorRow* e = reader_.Find<ErrorRow>(1201);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "ERR_NO_GOLD");
  EXPECT_EQ(e->message, "Not enough gold");

  // A text filling its whole field stops at the field's end.
  std::string txt = Row(260);
  PutI32(txt, 0, 5);
  // The 256 characters fill bytes 4 to 259, leaving no terminator in the row; the strlen check
  // below shows that the loaded text has one all the same.
  PutText(txt, 4, std::string(256, 'x'));
  Load(kTableText, {txt});
  EXPECT_EQ(reader_.Find<TextRow>(5)->text, std::string(256, 'x'));
  EXPECT_EQ(std::strlen(reader_.Find<TextRow>(5)->text.c_str()), 256u);

  std::string race = Row(4156), race2 = Row(4156);
  PutI32(race, 0, 1);
  // This field is text in the file but a number in the record: the leading digits count and the
  // rest is ignored, so "42abc" gives 42. The empty field of the second row gives 0.
  PutText(race, 76, "42abc");
  PutText(race, 3956, "last");
  PutI32(race2, 0, 2);
  Load(kTableMatch, {race, race2});
  EXPECT_EQ(reader_.Find<MatchRow>(1)->n76, 42);
  EXPECT_EQ(reader_.Find<MatchRow>(1)->t3956, "last");
  EXPECT_EQ(reader_.Find<MatchRow>(2)->n76, 0);
  EXPECT_STREQ(reader_.Find<MatchRow>(2)->t3956.c_str(), "");

  // Race texts and race notices filling their fields end at the field, not
  // in the next one.
  std::string info = Row(4156);
  PutI32(info, 0, 11);
  PutText(info, 148, std::string(64, 's'));
  // Bytes 2892 to 3091, directly followed by "after" at 3092. A read that looked for a terminator
  // would run on and append it.
  PutText(info, 2892, std::string(200, 'i'));
  PutText(info, 3092, "after");
  Load(kTableMatch, {info});
  EXPECT_EQ(reader_.Find<MatchRow>(11)->signedUpText, std::string(64, 's'));
  EXPECT_EQ(reader_.Find<MatchRow>(11)->infoText, std::string(200, 'i'));
  std::string notice = Row(616);
  PutI32(notice, 0, 3);
  // Title takes bytes 12 to 311, content 312 to 611 and state starts at 612, with no gap where a
  // missing terminator could go unnoticed.
  PutText(notice, 12, std::string(300, 't'));
  PutText(notice, 312, std::string(300, 'c'));
  PutI32(notice, 612, 2);
  Load(kTableInnerRace, {notice});
  const InnerRaceRow* n = reader_.Find<InnerRaceRow>(3);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->title, std::string(300, 't'));
  EXPECT_EQ(n->content, std::string(300, 'c'));
  EXPECT_EQ(n->state, 2);
  // A division's four texts, each filling its field: the popup's titles,
  // group and name stay apart.
  std::string division = Row(260);
  PutI32(division, 0, 7);
  const char fill[] = {'l', 'r', 'g', 'n'};
  // The fields start at 4, 68, 132 and 196, and the last ends exactly at the row's 260 bytes.
  for (int k = 0; k < 4; ++k) PutText(division, 4 + 64 * k, std::string(64, fill[k]));
  Load(kTableMatchDivision, {division});
  const MatchDivisionRow* d = reader_.Find<MatchDivisionRow>(7);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->leftTitle, std::string(64, 'l'));
  EXPECT_EQ(d->rightTitle, std::string(64, 'r'));
  EXPECT_EQ(d->group, std::string(64, 'g'));
  EXPECT_EQ(d->name, std::string(64, 'n'));

  std::string share = Row(268);
  PutI32(share, 0, 9);
  // Flags are normalised: any non-zero byte becomes 1, including 0xFF, which is negative where
  // char is signed.
  share[5] = 7, share[6] = 0, share[7] = static_cast<char>(0xFF);
  Load(kTableShare, {share});
  const ShareRow* s = reader_.Find<ShareRow>(9);
  EXPECT_EQ(std::make_tuple(s->flag5, s->flag6, s->flag7), std::make_tuple(1, 0, 1));

  // Rows wider than the record: the leading 295 bytes of each.
  std::string buy = Row(300);
  PutU16(buy, 0, 3);
  buy[2] = 1;
  PutI32(buy, 3, 5001);
  PutText(buy, 7, "Energy");
  // Two rows are needed to test the stride: the second starts at byte 300, and stepping by 295
  // would misplace its fields. Both carry item 5001, and the search by item must answer the first.
  Load(kTableBuyNew, {buy, buy}, 300);
  ASSERT_EQ(reader_.GetRowCount(kTableBuyNew), 2);
  EXPECT_EQ(reader_.Row<BuyNewRow>(1)->t7, "Energy");
  EXPECT_EQ(TableHelper::GetInstance()->FindBuyNewByItem(5001), reader_.Row<BuyNewRow>(0));
}

// A large table's texts all stay intact while their storage grows, and a
// reload (or a failed one) gives the old texts' storage back.
TEST(TableTextsTest, LargeTablesKeepEveryTextAndReloadsFreeTheOld) {
  lbtest::TempDir dir;
  const TableLayout& layout = *GetTableLayout(kTableText);
  // Lengths vary with up to 199 trailing dots, so the texts do not fall on regular boundaries in
  // their storage. Row 1 of the small table becomes "new 1.".
  auto text = [](const std::string& stem, int i) { return stem + std::to_string(i) + std::string(i % 200, '.'); };
  auto write = [&](const std::string& name, int rows, const std::string& stem) {
    TableFile t;
    t.unit = layout.fileRowSize;
    for (int i = 0; i < rows; ++i) {
      std::string r = Row(260);
      PutI32(r, 0, i);
      PutText(r, 4, text(stem, i));
      t.rows.push_back(r);
    }
    return dir.Write(name, t.Bytes());
  };
  // One slot serves all three loads, so what each leaves behind is visible in the next.
  TableSlot slot;
  LoadTableRows(layout, write("big.bin", 3000, "row "), slot, 0);
  ASSERT_EQ(slot.count, 3000);
  for (int i = 0; i < slot.count; ++i) {
    // Checked only after all 3000 rows are in, when the early texts have lived through every
    // growth of the storage.
    const RowText& got = static_cast<const TextRow*>(slot.Record(i))->text;
    ASSERT_EQ(got, text("row ", i)) << i;
    ASSERT_EQ(std::strlen(got.c_str()), got.size()) << i;
  }
  const size_t bigCapacity = slot.texts.Capacity();
  LoadTableRows(layout, write("small.bin", 2, "new "), slot, 0);
  ASSERT_EQ(slot.count, 2);
  EXPECT_EQ(static_cast<const TextRow*>(slot.Record(1))->text, "new 1.");
  EXPECT_LT(slot.texts.Capacity(), bigCapacity / 10);
  // A failed load empties the slot rather than keeping the previous table's rows.
  LoadTableRows(layout, dir.path() + "/missing.bin", slot, 0);
  EXPECT_EQ(slot.count, 0);
  EXPECT_EQ(slot.texts.Capacity(), 0u);
}

// Byte 73 counts the used entries; up to 15 follow from byte 74, each 261 bytes apart with a
// one-byte key and then a 4-byte value. With a count of 3, keys 10 to 12 are valid and 13 answers
// 0 although its bytes are filled in. A count of 200 exceeds the 15 entries and, read as unsigned,
// still reaches the last one, key 24 with value 114. An unknown level also answers 0.
TEST_F(TableReaderTest, NobleValueReadsOnlyUsedEntries) {
  std::string noble = Row(3993);
  noble[0] = 2;
  noble[73] = 3;
  for (int e = 0; e < 15; ++e) {
    noble[74 + e * 261] = static_cast<char>(10 + e);
    PutI32(noble, 74 + e * 261 + 1, 100 + e);
  }
  std::string many = noble;
  many[0] = 3;
  many[73] = static_cast<char>(200);
  std::string none = noble;
  none[0] = 4;
  none[73] = 0;
  Load(kTableNoble, {noble, many, none});
  auto* h = TableHelper::GetInstance();
  struct Case {
    int32_t level, key, value;
  } cases[] = {{2, 12, 102}, {2, 13, 0}, {3, 24, 114}, {4, 10, 0}, {9, 10, 0}};
  for (const Case& c : cases) EXPECT_EQ(h->GetNobleValue(c.level, c.key), c.value) << c.level << "/" << c.key;
}

TEST_F(TableReaderTest, MapProgressFollowsTheMapTable) {
  // The fields are packed without padding, so number starts at the odd offset 13, right after the
  // one-byte value.
  auto step = [](int32_t rowId, int32_t level, int32_t stars, uint8_t value, int32_t number, int32_t flag) {
    std::string r = Row(57);
    PutI32(r, 0, rowId);
    PutI32(r, 4, level);
    PutI32(r, 8, stars);
    r[12] = static_cast<char>(value);
    PutI32(r, 13, number);
    PutI32(r, 37, flag);
    return r;
  };
  Load(kTableMap, {step(101, 1, 0, 7, 1, 0), step(102, 1, 12, 8, 2, 1), step(103, 1, 20, 9, 3, 0),
                   step(201, 2, 5, 1, 1, 0)});
  MapProgress* m = MapProgress::GetInstance();
  EXPECT_EQ(m->SetLevel(1), 1);
  EXPECT_EQ(m->highestStep, 3);
  // Steps are selected by zero-based index within the level, while the result is the row's id:
  // index 1 gives row 102, whose step number is 2.
  EXPECT_EQ(m->SelectStep(1), 102);
  EXPECT_EQ(m->GetSelectedStep(), 2);
  EXPECT_EQ(m->GetSelectedStepRow()->rowId, 102);
  // Level 1 has three steps, so index 5 is out of range; it answers 0 and also clears the earlier
  // selection.
  EXPECT_EQ(m->SelectStep(5), 0);
  EXPECT_EQ(m->GetSelectedStepRow(), nullptr);
  EXPECT_TRUE(m->HasStepRequirement(1));
  EXPECT_FALSE(m->HasStepRequirement(0));
  EXPECT_EQ(m->GetStepValue(2), 9);
  EXPECT_TRUE(m->IsStepFlagSet(1));
  // Reaching the requirement exactly is enough: 12 stars meet the 12 of index 1 but not the 20 of
  // index 2.
  m->SetStarCount(12);
  EXPECT_TRUE(m->UpdateCanUnlockNext(1));
  EXPECT_FALSE(m->UpdateCanUnlockNext(2));
  m->SetStarCount(1000);
  EXPECT_FALSE(m->UpdateCanUnlockNext(0));  // no requirement: never
  EXPECT_EQ(TableHelper::GetInstance()->GetMapMaxStep(7), 0);
}

TEST_F(TableReaderTest, WebPriorTablesComeFromTheCaches) {
  const std::string name = GetTableLayout(kTableSysParam)->name;
  // The two copies hold different keys, so whichever key is found tells which file was loaded.
  std::string bundled = Row(8), cached = Row(8);
  PutI32(bundled, 0, 1);
  PutI32(cached, 0, 2);
  TableFile t;
  t.unit = 8;
  t.rows = {bundled};
  bundle_.Write("Table/" + name + ".bin", t.Bytes());
  t.rows = {cached};
  data_.Write("Library/Caches/res/" + name + ".bin", t.Bytes());
  // Table names in the index end in .xml although the files loaded are .bin. An entry that names
  // no known table must not make the read fail.
  const std::string index = data_.Write("Library/Caches/res/TableIdx.xml",
                                        "<TableCfg_Tab><TableCfg><ver>12</ver></TableCfg>"
                                        "<TableInfo><TableName>" + name + ".xml</TableName><WebPrior>True</WebPrior>"
                                        "</TableInfo><TableInfo><TableName>nothing.xml</TableName>"
                                        "<WebPrior>1</WebPrior></TableInfo></TableCfg_Tab>");
  // The cached copy already exists, but until the index has been read the bundle is used.
  reader_.LoadTable(kTableSysParam);
  EXPECT_NE(reader_.FindRow(kTableSysParam, 1), nullptr);

  int32_t version = 0;
  ASSERT_TRUE(reader_.ReadTableIndex(index, version));
  EXPECT_EQ(version, 12);
  EXPECT_TRUE(reader_.IsWebPrior(kTableSysParam));
  EXPECT_FALSE(reader_.IsWebPrior(kTableText));
  reader_.LoadTable(kTableSysParam);
  EXPECT_NE(reader_.FindRow(kTableSysParam, 2), nullptr);

  // Without its cached copy the table falls back to the bundle.
  std::remove((data_.path() + "/Library/Caches/res/" + name + ".bin").c_str());
  // The table is still marked as web-first here; only its cached file is gone.
  reader_.LoadTable(kTableSysParam);
  EXPECT_NE(reader_.FindRow(kTableSysParam, 1), nullptr);

  lbtest::ScopedLogMute mute;
  // A wrong root element fails the read and also resets the version, which held 12 until now.
  EXPECT_FALSE(reader_.ReadTableIndex(data_.Write("bad.xml", "<Other/>"), version));
  EXPECT_EQ(version, 0);
}

// Keeps the event ids in the order they arrive, so a test can compare the whole sequence and
// notice extra events as well as missing ones.
class CountingListener : public EventManagerHandler {
 public:
  void OnEvent(int id) override { ids.push_back(id); }
  std::vector<int> ids;
};

TEST_F(TableReaderTest, StartUpdateLoadsOnceAndPostsTablesLoaded) {
  std::string sys = Row(8);
  PutI32(sys, 0, 23);
  TableFile t;
  t.unit = 8;
  t.rows = {sys};
  bundle_.Write("Table/vireo_SysParam_client.bin", t.Bytes());
  EventManager::GetInstance()->Update();  // events other tests left queued
  CountingListener listener;
  EventManager::GetInstance()->AddHandler(&listener);
  // The loaded-once mark is shared by all readers, so an earlier test may have left it set and
  // StartUpdate would then load nothing.
  TableReader::ResetLoadedOnceForTesting();
  lbtest::ScopedLogMute mute;  // the other tables are missing here
  reader_.StartUpdate();
  reader_.StartUpdate();
  // Posted events reach handlers during Update, so the listener has nothing to compare before this
  // call.
  EventManager::GetInstance()->Update();
  // The listener lives on this test's stack and must be unregistered before it goes out of scope.
  EventManager::GetInstance()->RemoveHandler(&listener);
  // Exactly one event after two StartUpdate calls: the second neither loads nor posts again.
  EXPECT_EQ(listener.ids, std::vector<int>{GameEvent::kTablesLoaded});
  EXPECT_NE(reader_.FindRow(kTableSysParam, 23), nullptr);
  EXPECT_EQ(TableReader::GetInstance(), &reader_);
}

}  // namespace
}  // namespace GamePlay

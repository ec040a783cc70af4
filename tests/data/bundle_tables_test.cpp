// The shipped configuration and the tables tools/tablepack builds load in
// the game as they are.
#include <gtest/gtest.h>

#include "data/game_config.h"
#include "data/res_table.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace GamePlay {
namespace {

// The bundle and data folders are process-wide settings. The fixture reads the real bundle but
// sends written files to a temporary folder, then puts the old paths back for later tests.
class BundleTest : public testing::Test {
 protected:
  void SetUp() override {
    oldBundle_ = lb::BundleDir();
    oldData_ = lb::DataDir();
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    lb::SetDataDir(data_.path());
    // This must follow SetDataDir, or the folders would be made under the previous data path.
    lb::EnsureDataFolders();
  }
  void TearDown() override {
    lb::SetBundleDir(oldBundle_);
    lb::SetDataDir(oldData_);
  }
  lbtest::TempDir data_;
  std::string oldBundle_, oldData_;
};

TEST_F(BundleTest, ConfigurationPointsAtTheLocalServer) {
  GameConfig* config = GameConfig::GetInstance();
  lbtest::ScopedLogMute mute;  // the settings file is created on this first start
  ASSERT_TRUE(config->LoadAll());
  // The three platforms are expected to share one address and port, so a configuration entry
  // changed for just one of them fails here.
  for (int32_t platform : {kPlatformPalaver, kPlatformLumo, kPlatformGuest}) {
    EXPECT_EQ(config->GetServerIP(platform), "127.0.0.1");
    EXPECT_EQ(config->GetServerPort(platform), 39100);
    EXPECT_EQ(config->GetGatewayIP(platform, 0), "127.0.0.1");
  }
  EXPECT_EQ(config->GetNotifyServerPort(), 39101);
  EXPECT_EQ(config->GetText("WifiAlertButton"), "OK");
  EXPECT_GT(config->GetVersionNumber(), 0);
}

TEST_F(BundleTest, PackedTablesLoad) {
  TableReader reader;
  lbtest::ScopedLogMute mute;  // tables the bundle does not ship yet stay empty
  // One or two known rows per table are checked below, enough to show that the packed layout and
  // the game's reader agree.
  reader.LoadAllTables();
  GameConfig* config = GameConfig::GetInstance();
  EXPECT_EQ(config->GetTableText(1062), "OK");
  EXPECT_EQ(config->GetTableText(1157), " min");
  EXPECT_EQ(config->GetErrorText(1201), "You do not have enough gold.");
  EXPECT_EQ(TableHelper::GetInstance()->GetSysParam(191), 0);  // the nobles are on
  const BuyNewRow* shield = TableHelper::GetInstance()->FindBuyNewByItem(1001);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->iconId, 7);

  std::vector<uint8_t> rows;
  int32_t count = 0;
  // The rows come back as one flat byte array of 830 bytes each, so row n starts at 830 * n.
  ASSERT_EQ(ResTableReadRows(reader.TablePath(kTableSong).c_str(), 830, &rows, &count), 0);
  // This is an ASSERT because the second string below is read from byte 900, which exists only if
  // at least two rows were loaded.
  ASSERT_EQ(count, 24) << "the three songs with music, seven that show the song list's marks and fourteen sold in the shop";
  EXPECT_STREQ(reinterpret_cast<const char*>(&rows[6]), "First Light");
  EXPECT_STREQ(reinterpret_cast<const char*>(&rows[830 + 70]), "night_lanes");
}

// The failing cells sit just past a limit: 256 characters where 255 fit, 65536 where two bytes end
// at 65535, and three hex digits where pairs are needed. Rows and columns in the messages count
// from 1.
TEST(TablePackTest, RefusesCellsThatDoNotFit) {
  struct Case {
    int32_t table;
    std::vector<std::string> row;
    const char* error;  // empty: packs
  } cases[] = {
      {kTableText, {"5", "hello"}, ""},
      {kTableText, {"5", std::string(256, 'x')}, "row 1, column 2: text longer than 255 bytes"},
      {kTableText, {"5x", "a"}, "row 1, column 1: not an integer of 4 bytes: 5x"},
      {kTableText, {"5"}, "row 1, column 2: expected 2 cells, found 1"},
      {kTableArea, {"65536", "a", "0"}, "row 1, column 1: not an integer of 2 bytes: 65536"},
      {kTableBuyNew,
       {"1", "1", "2", "Guard", "0A0", "", "2", "00"},
       "row 1, column 5: bytes need an even number of hex digits, at most 32"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    // An empty expected error means the row must pack, so the return value and the message are
    // checked against each other.
    EXPECT_EQ(tablepack::PackTable(c.table, {c.row}, out, error), *c.error == '\0');
    EXPECT_EQ(error, c.error);
  }
  std::vector<std::vector<std::string>> rows;
  std::string error;
  // This one text covers a comment line, a quoted comma, doubled quotes, a CRLF ending, a blank
  // line and a last row without a line end. The header comes back as an ordinary row.
  ASSERT_TRUE(tablepack::ParseCsv("id,text\n# note\n1,\"a, \"\"b\"\"\"\r\n\n2,c", rows, error));
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"id", "text"}, {"1", "a, \"b\""}, {"2", "c"}}));
  EXPECT_FALSE(tablepack::ParseCsv("1,\"open", rows, error));
}

// The rows an update adds to a table (tablepack --more) come after its
// own, and only under the same columns.
TEST(TablePackTest, AddedRowsNeedTheTablesColumns) {
  using Rows = std::vector<std::vector<std::string>>;
  const Rows own = {{"id", "text"}, {"1", "a"}};
  const Rows added = {{"id", "text"}, {"1", "a"}, {"90", "b"}};
  const struct {
    const char* more;
    const char* error;  // empty: added
  } cases[] = {
      {"# the short song\nid,text\n90,b\n", ""},
      {"id,name\n90,b\n", "its first line names other columns than the table's"},
      {"id\n90\n", "its first line names other columns than the table's"},
      {"# nothing\n", "its first line names other columns than the table's"},
      {"id,text\n90,\"b\n", "unclosed quote"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, since a successful call changes rows. After a refusal
    // the copy must still equal own, so nothing is added halfway.
    Rows rows = own;
    std::string error;
    EXPECT_EQ(tablepack::AppendCsvRows(c.more, rows, error), *c.error == '\0') << c.more;
    EXPECT_EQ(error, c.error) << c.more;
    // On success only the 90 row is appended; the header of the added text is compared and then
    // left out.
    EXPECT_EQ(rows, *c.error ? own : added) << c.more;
  }
}

}  // namespace
}  // namespace GamePlay

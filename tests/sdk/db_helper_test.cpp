// The SDK's SQLite database: tables from schemas, conditions, the newest
// row, migration and a file that is not a database.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/defaults.h"
#include "platform/paths.h"
#include "sdk/game/db_helper.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Each test works on a database in its own temporary documents folder. The table helpers are
// shared instances that outlive a test, so they are reset on both sides of it.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::Defaults::Standard().Reload();
    lb::MakeDirs(GetDocumentsPath());
    // Without this a helper left from an earlier test would be handed out again, and its table
    // would not be made in the new folder.
    ResetTableHelpersForTesting();
  }
  void TearDown() override {
    // The helpers go while the folders are still redirected; then the redirection ends, and last
    // the defaults are read again from the usual place.
    ResetTableHelpersForTesting();
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  DBHelper* db() { return DBHelper::shareInstance(); }
  // An empty object as the condition selects all rows, so the result size is the row count.
  size_t Count(const std::string& table) { return db()->query(table, Dict::object(), Dict()).size(); }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  std::unique_ptr<lbtest::ScopedFolders> folders_ = std::make_unique<lbtest::ScopedFolders>("", dir_.path());
};

Dict Columns(const Dict& info) {
  Dict names = Dict::array();
  for (const Dict& c : info) names.push_back(c["name"]);
  return names;
}

TEST_F(DbTest, TablesAreMadeOnFirstUseAndGainExactlyTheMissingColumns) {
  // Asking for a helper is what makes its table; no explicit create call is needed.
  GuestDBHelper::shareInstance();
  NRDBHelper::shareInstance();
  EXPECT_TRUE(db()->tableSql("GUESTLOGININFO"));
  EXPECT_TRUE(db()->tableSql("NRLOGININFO"));
  EXPECT_FALSE(db()->tableSql("ADPICINFO")) << "made only when asked for";
  struct stat st {};
  ASSERT_EQ(::stat(db()->path().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A kill in the middle of a write leaves the stored logins as they were:
  // the rollback journal (never off or in memory) and full syncs.
  EXPECT_EQ(db()->query("PRAGMA journal_mode"), (Dict{{{"journal_mode", "delete"}}}));
  // SQLite reports its FULL setting as 2.
  EXPECT_EQ(db()->query("PRAGMA synchronous"), (Dict{{{"synchronous", 2}}}));

  // An older layout: "pfKey" but no "pf", and no updateTime.
  ResetTableHelpersForTesting();
  // The drop may fail, since no helper has made this table yet in this test, so its result is not
  // allowed to stop the test.
  ASSERT_TRUE(db()->sqlUpdateOperation("DROP TABLE LUMOLOGININFO", Dict::array()) || true);
  ASSERT_TRUE(db()->sqlUpdateOperation("CREATE TABLE LUMOLOGININFO(openId text, pfKey text, PRIMARY KEY(openId))",
                                       Dict::array()));
  // The helper finds the table with two columns and adds the other eleven, which makes the
  // thirteen counted below.
  LumoDBHelper* lumo = LumoDBHelper::shareInstance();
  Dict names = Columns(db()->query("PRAGMA table_info(LUMOLOGININFO)"));
  EXPECT_EQ(names.size(), 13u);
  // Columns have to be compared by whole name: a search for "pf" in the table's SQL text would hit
  // "pfKey" and leave the column out.
  EXPECT_NE(std::find(names.begin(), names.end(), "pf"), names.end()) << "\"pf\" beside \"pfKey\" is added";
  EXPECT_TRUE(lumo->insert({{"openId", "L1"}, {"pf", "p"}, {"pfKey", "k"}, {"updateTime", 1}}));
  EXPECT_EQ(lumo->query(Dict{{"openId", "L1"}}, Dict())[0]["pf"], "p");
  EXPECT_TRUE(db()->createTable(lumo->schema)) << "nothing left to add";
}

TEST_F(DbTest, ConditionsMatchEveryTermAndNeverWiden) {
  AdvertisementPicDBHelper* pics = AdvertisementPicDBHelper::shareInstance();
  // Five message ids times two hash values make ten rows. The picUrl joins both, so "ax" in a
  // result tells exactly which row matched.
  for (const char* m : {"a", "b", "c", "ABC", "a%"})
    for (const char* h : {"x", "y"})
      ASSERT_TRUE(pics->insert({{"messageId", m}, {"hashValue", h}, {"picUrl", std::string(m) + h}}));
  // Sorting by picUrl makes the order of the result fixed, so the lists below can be compared
  // directly.
  auto urls = [&](const Dict& cond) {
    std::vector<std::string> out;
    for (const Dict& r : pics->query(cond, Dict{{"by", "picUrl"}})) out.push_back(r["picUrl"]);
    return out;
  };
  using V = std::vector<std::string>;
  // A list matches a column that equals one of its members, and the separate terms must hold
  // together: a or b, and also x.
  Dict both1 = {{"messageId", {"a", "b"}}, {"hashValue", "x"}};
  Dict both2 = Dict::object();
  both2["hashValue"] = "x";
  both2["messageId"] = {"b", "a"};
  EXPECT_EQ(urls(both1), (V{"ax", "bx"}));
  EXPECT_EQ(urls(both2), (V{"ax", "bx"}));
  EXPECT_EQ(urls({{"messageId", {"abc"}}, {"hashValue", "y"}}), (V{"ABCy"})) << "case-insensitive";
  EXPECT_EQ(urls({{"messageId", {"a%"}}, {"hashValue", "x"}}), (V{"a%x"})) << "a wildcard matches only itself";
  // An empty list matches no row. Dropping the term instead would return all ten.
  EXPECT_TRUE(urls({{"messageId", Dict::array()}}).empty());
  // Column names cannot be bound as SQL parameters the way values are, so an unsuitable name has
  // to be refused before it reaches the statement. The sort column below is held to the same rule.
  EXPECT_TRUE(pics->query(Dict{{"hashValue; DROP TABLE ADPICINFO", "x"}}, Dict()).empty());
  EXPECT_TRUE(pics->query(Dict::object(), Dict{{"by", "picUrl desc; --"}}).empty());
  EXPECT_EQ(Count("ADPICINFO"), 10u) << "refused names ran nothing";
  EXPECT_EQ(urls({{"hashValue", "x' OR '1'='1"}}), V{}) << "values are only bound";

  // The empty condition that selects all rows in a query is refused here, so a forgotten condition
  // cannot overwrite the whole table.
  EXPECT_FALSE(pics->update({{"picStatus", "s"}}, Dict::object())) << "an UPDATE names its rows";
  EXPECT_TRUE(pics->query(Dict{{"picStatus", "s"}}, Dict()).empty());
  EXPECT_TRUE(pics->deleteWith(Dict{{"hashValue", "y"}}));
  EXPECT_EQ(Count("ADPICINFO"), 5u);
  // Unlike the update, a delete with null is accepted and empties the table.
  EXPECT_TRUE(pics->deleteWith(nullptr));
  EXPECT_EQ(Count("ADPICINFO"), 0u);
}

TEST_F(DbTest, RowsReplaceByKeyAndTheNewestRowIsUpdated) {
  GuestDBHelper* guest = GuestDBHelper::shareInstance();
  EXPECT_FALSE(guest->updateWith({{"pf", "x"}})) << "an empty table";
  ASSERT_TRUE(guest->insert({{"openId", "G"}, {"accessTokenValue", "one"}, {"updateTime", 10}}));
  // The same openId is the same primary key, so this replaces the first row instead of failing or
  // adding a second.
  ASSERT_TRUE(guest->insert({{"openId", "G"}, {"accessTokenValue", "two"}, {"updateTime", 20}}));
  Dict rows = guest->query(Dict::object(), Dict());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["accessTokenValue"], "two");
  // H is inserted last but has the older updateTime, 5 against 20. The update below lands on G, so
  // newest goes by updateTime and not by insertion order.
  ASSERT_TRUE(guest->insert({{"openId", "H"}, {"updateTime", 5}}));
  EXPECT_TRUE(guest->updateWith({{"pf", "newest"}}));
  EXPECT_EQ(guest->query(Dict{{"openId", "G"}}, Dict())[0]["pf"], "newest");
  EXPECT_TRUE(guest->query(Dict{{"openId", "H"}}, Dict())[0]["pf"].is_null());
  // Text in an integer column reads back as text; the typed getters take
  // its leading number.
  ASSERT_TRUE(db()->sqlUpdateOperation("UPDATE GUESTLOGININFO SET flag='12abc' WHERE openId='H'", Dict::array()));
  // SQLite's integer affinity converts text only when it is a well-formed number, so "12abc" is
  // kept as it is.
  EXPECT_EQ(guest->query(Dict{{"openId", "H"}}, Dict())[0]["flag"], "12abc");
}

TEST_F(DbTest, OnePermissionRowAfterThreeStartsWithTheSeventhColumn) {
  // Each round drops the helpers and rereads the defaults over the same database, as a new start
  // of the program would. The starting row must not be added again.
  for (int start = 0; start < 3; ++start) {
    ResetTableHelpersForTesting();
    lb::Defaults::Standard().Reload();
    PermissionDBHeper::shareInstance();
  }
  Dict rows = db()->query("ORVIKPERMISSIONINFO", Dict::object(), Dict());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["LQPushOrvik"], 0);
  EXPECT_EQ(rows[0]["LQRefreshNRToken"], 0);
}

TEST_F(DbTest, MigrationCopiesByColumnNameOrKeepsTheOldTable) {
  // The old table has its own column order, one column fewer and one the
  // schema no longer has.
  Dict schema = {{"tableName", "MESSAGEINFO"},
                 {"structure", {{"a", "text"}, {"b", "integer"}, {"c", "text"}}},
                 {"primaryKey", {"a", "c"}},
                 {"addtion", {"CONSTRAINT b FOREIGN KEY (b) REFERENCES OTHER (b)"}}};
  // Column order here is b, gone, a. Copying by position into a, b, c would put the number 1 into
  // a.
  ASSERT_TRUE(db()->sqlUpdateOperation("CREATE TABLE MESSAGEINFO(b integer, gone text, a text, PRIMARY KEY(a))",
                                       Dict::array()));
  ASSERT_TRUE(db()->sqlUpdateOperation("INSERT INTO MESSAGEINFO VALUES(1, 'x', 'one')", Dict::array()));
  EXPECT_TRUE(db()->migrateTable(schema));
  Dict rows = db()->query("SELECT * FROM MESSAGEINFO");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["a"], "one");
  EXPECT_EQ(rows[0]["b"], 1);
  // The old table had no c, so the copied row has null there. SQLite accepts that although c is
  // part of the new primary key, because the key is not a single integer column and the table is
  // not declared WITHOUT ROWID.
  EXPECT_TRUE(rows[0]["c"].is_null());
  EXPECT_FALSE(rows[0].contains("gone"));
  // This is the CREATE statement as SQLite keeps it, so it shows the key and the extra constraint
  // in the order they were written. The table OTHER need not exist for a foreign key to be
  // declared.
  const std::string sql = db()->tableSql("MESSAGEINFO").value_or("");
  EXPECT_NE(sql.find("PRIMARY KEY(a,c), CONSTRAINT b FOREIGN KEY (b) REFERENCES OTHER (b)"), std::string::npos) << sql;

  // Nothing in common: nothing moves, the old table stays.
  Dict other = {{"tableName", "MESSAGEINFO"}, {"structure", {{"x", "text"}}}};
  EXPECT_FALSE(db()->migrateTable(other));
  EXPECT_EQ(Columns(db()->query("PRAGMA table_info(MESSAGEINFO)")).size(), 3u);
  EXPECT_EQ(db()->query("SELECT * FROM MESSAGEINFO").size(), 1u);
  // A migration that is given up must not leave a table behind under the "_old" name.
  EXPECT_FALSE(db()->tableSql("MESSAGEINFO_old"));
  // A constraint is the code's own clause: one that could end the statement
  // makes no table.
  Dict sneaky = {{"tableName", "OTHERINFO"}, {"structure", {{"x", "text"}}}, {"addtion", {"x); DROP TABLE MESSAGEINFO; --"}}};
  EXPECT_FALSE(db()->createTable(sneaky));
  EXPECT_FALSE(db()->tableSql("OTHERINFO"));
}

TEST_F(DbTest, AFileThatIsNotADatabaseFailsEveryStatementAndStays) {
  // Written before the first helper is asked for, so the database code meets this file when it
  // opens its path.
  dir_.Write("Documents/ORVIKINFO.sqlite", "this is not a database, but it is someone's file");
  // Getting the helper still works; the failure shows in the result of each statement, as false or
  // as no rows.
  GuestDBHelper* guest = GuestDBHelper::shareInstance();
  EXPECT_FALSE(guest->insert({{"openId", "G"}}));
  EXPECT_TRUE(guest->query(Dict::object(), Dict()).empty());
  EXPECT_FALSE(guest->deleteWith(nullptr));
  // The content is compared in full to show that the file was neither truncated nor replaced by a
  // new database.
  EXPECT_EQ(lbtest::ReadFile(dir_.path() + "/Documents/ORVIKINFO.sqlite"),
            "this is not a database, but it is someone's file");
}

}  // namespace

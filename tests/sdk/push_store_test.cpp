// The push service's local state in both copies: keychain token, the
// registration table and its file moves, the shared version key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/defaults.h"
#include "platform/keychain_file.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "sdk/analytics2/zeda_store.h"
#include "sdk/push/hv_store.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Runs both copies of the push store against a temporary folder of its own. The machine name is
// set to one that is no simulator, since a simulator gets a fixed token instead of the stored one.
class PushStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders were already switched when the members were built, so this drops values loaded
    // before and reads from the new place.
    lb::Defaults::Standard().Reload();
    lb::SetMachineNameForTesting("arm64");
    Fresh();
  }
  void TearDown() override {
    // Resets the databases while their folder is still in use.
    Fresh();
    lb::SetMachineNameForTesting("");
    // The folders go back before the defaults are reloaded, or the reload would read the temporary
    // ones again.
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  static void Fresh() {
    HVSqlite::getInstance()->ResetForTesting();
    HVMSqlite::getInstance()->ResetForTesting();
  }
  std::string Docs() { return GetDocumentsPath(); }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Has to stay below dir_: members are built in the order of declaration, and this one reads its
  // path.
  std::unique_ptr<lbtest::ScopedFolders> folders_ =
      std::make_unique<lbtest::ScopedFolders>(dir_.path() + "/bundle", dir_.path() + "/data");
};

TEST_F(PushStore, TokenIsKeptPerCopyAndADesktopAlwaysHasTheFixedToken) {
  auto* first = HVStore::getInstance();
  auto* second = HVMStore::getInstance();
  // Starts both copies from no token, since the keychain may hold one already.
  first->delToken();
  second->delToken();
  EXPECT_EQ(first->getLocalToken(), std::nullopt);

  first->saveToken(std::string("aa11"));
  // Saving "" or nil is ignored and does not erase what is stored: "aa11" is still there
  // afterwards.
  first->saveToken(std::string(""));
  first->saveToken(std::nullopt);
  EXPECT_EQ(first->getLocalToken(), "aa11");
  EXPECT_EQ(second->getLocalToken(), std::nullopt);
  second->saveToken(std::string("bb22"));
  EXPECT_EQ(second->getLocalToken(), "bb22");
  EXPECT_EQ(first->getLocalToken(), "aa11");

  // A simulator name hides the stored "aa11" behind the fixed token.
  lb::SetMachineNameForTesting("x86_64");
  EXPECT_EQ(first->getLocalToken(), kSimulatorToken);

  // Data that is no dictionary reads as no token.
  lb::KeychainItem junk;
  junk.identifier = HVCopy::First().tokenItem;
  junk.value = {'[', '1'};
  // The token saved above still sits under this identifier, so it is removed before the broken
  // value is added.
  lb::KeychainFile::Standard().Delete(junk.identifier);
  ASSERT_TRUE(lb::KeychainFile::Standard().Add(junk));
  // With the simulator name still set, the fixed token would be returned and the broken value
  // never read.
  lb::SetMachineNameForTesting("arm64");
  EXPECT_EQ(first->getLocalToken(), std::nullopt);
}

TEST_F(PushStore, RegistrationRecordAndUnregisterStatusRoundTrip) {
  auto* db = HVSqlite::getInstance();
  EXPECT_EQ(db->loadRegisterModel(), std::nullopt);
  // 2 is the answer while no unregister status has been stored.
  EXPECT_EQ(db->loadUnRegisterStatus(), 2);

  HVRegisterModel model;
  model.IsRegistered = 1;
  db->storeRegisterModel(model);
  // Stores are queued, so the queue is emptied before the record is read back.
  db->Drain();
  auto back = db->loadRegisterModel();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Account, "");
  EXPECT_EQ(back->IsRegistered, 1);
  // The model had no time set; storing fills in one of 19 characters, the length of "2024-02-29
  // 13:05:09".
  EXPECT_EQ(back->UpdateTime.size(), 19u);

  db->updateRegisterStatus(0);
  bool called = false;
  // The callback refers to a local variable, so the Drain below must run before the test returns.
  db->storeUnRegisterStatus(1, [&] { called = true; });
  db->Drain();
  EXPECT_TRUE(called);
  EXPECT_EQ(db->loadRegisterModel()->IsRegistered, 0);
  EXPECT_EQ(db->loadUnRegisterStatus(), 1);

  struct stat st {};
  ASSERT_EQ(::stat(db->HiddenPath().c_str(), &st), 0);
  // The mask drops the file type bits; what remains is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(lb::Defaults::Standard().GetInt("ZEDA_SDK_DB_VER"), 1);
}

TEST_F(PushStore, BothCopiesKeepSeparateRecordsInSeparateFiles) {
  HVRegisterModel a;
  a.Account = "first";
  a.IsRegistered = 1;
  HVRegisterModel b;
  b.Account = "second";
  HVSqlite::getInstance()->storeRegisterModel(a);
  HVMSqlite::getInstance()->storeRegisterModel(b);
  HVSqlite::getInstance()->Drain();
  HVMSqlite::getInstance()->Drain();
  EXPECT_EQ(HVSqlite::getInstance()->loadRegisterModel()->Account, "first");
  EXPECT_EQ(HVMSqlite::getInstance()->loadRegisterModel()->Account, "second");
  EXPECT_EQ(std::filesystem::path(HVSqlite::getInstance()->HiddenPath()).filename(), ".karvane_analysis.db");
  EXPECT_EQ(std::filesystem::path(HVMSqlite::getInstance()->HiddenPath()).filename(),
            ".karvane_analysis_orvik.db");
}

TEST_F(PushStore, SecondCopyLeavesTheAnalyticsVersionKeyAlone) {
  // Opening the database is enough to show it, as the first copy's test above finds this key set
  // after use.
  HVMSqlite::getInstance()->getDB();
  EXPECT_FALSE(lb::Defaults::Standard().Contains("ZEDA_SDK_DB_VER"));
}

// The old file is moved to the hidden name when it is alone; when both
// exist the hidden (newer) one is kept and the old one left in place.
TEST_F(PushStore, OldDatabaseFileIsMovedOnlyWhenTheHiddenOneIsMissing) {
  auto* db = HVSqlite::getInstance();
  HVRegisterModel model;
  model.Account = "old";
  model.IsRegistered = 1;
  db->storeRegisterModel(model);
  db->Drain();
  // Makes the next load open the database again, and so look at which files exist.
  db->ResetForTesting();
  std::filesystem::rename(db->HiddenPath(), db->OldPath());

  // The load itself triggers the move, so the old path is checked after it.
  ASSERT_TRUE(db->loadRegisterModel());
  EXPECT_EQ(db->loadRegisterModel()->Account, "old");
  EXPECT_FALSE(std::filesystem::exists(db->OldPath()));

  db->ResetForTesting();
  // An old file holding nothing must not replace the hidden one's records.
  dir_.Write("data/Documents/karvane_analysis.db", "");
  // "old" can come only from the hidden file here, because the file at the old path is empty.
  EXPECT_EQ(db->loadRegisterModel()->Account, "old");
  EXPECT_TRUE(std::filesystem::exists(db->OldPath()));
}

TEST_F(PushStore, ConfigIsStartedOnlyWithAnIdAndAKey) {
  auto* config = HVConfig::getInstance();
  config->Reset();
  EXPECT_FALSE(config->isStarted());
  config->appId = 2290000001u;
  EXPECT_FALSE(config->isStarted());
  // An empty key counts as set; what matters is that it is no longer nil.
  config->appkey = "";
  EXPECT_TRUE(config->isStarted());
  // The configuration is a shared instance, so it is left unstarted for later tests.
  config->Reset();
}

}  // namespace

namespace {

// The analytics store shares the first copy's file: its tables sit beside
// the registration table, and neither store's statements break the other's.
TEST_F(PushStore, AnalyticsStoreSharesTheFirstCopysFile) {
  // The fixture resets the two push stores but not this one, so it is done here to open the file
  // in this test's folder.
  ZedaStore::getInstance()->ResetForTesting();
  ASSERT_TRUE(ZedaStore::getInstance()->execute("create table if not exists zeda_events(id INTEGER)"));
  EXPECT_EQ(lb::Defaults::Standard().GetInt("ZEDA_SDK_DB_VER"), 1);
  HVRegisterModel model;
  model.IsRegistered = 1;
  HVSqlite::getInstance()->storeRegisterModel(model);
  // Runs without a Drain first, so the queued registration write may still be pending; both writes
  // have to succeed.
  EXPECT_TRUE(ZedaStore::getInstance()->execute("insert into zeda_events values(1)"));
  HVSqlite::getInstance()->Drain();
  EXPECT_EQ(HVSqlite::getInstance()->loadRegisterModel()->IsRegistered, 1);
  // This table was made by the push store, so finding it through the analytics store proves that
  // both use one file.
  EXPECT_TRUE(ZedaStore::getInstance()->execute("select * from register_tag_model"));
  // Done before TearDown takes the folder away.
  ZedaStore::getInstance()->ResetForTesting();
}

}  // namespace

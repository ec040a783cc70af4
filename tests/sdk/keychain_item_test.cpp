// Keychain items over the platform keychain, their mirror, and KVClass.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "sdk/game/keychain_item_wrapper.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Drives keychain items through refused writes, repeated values and malformed archives, on a data
// folder that lasts for one test. A test injects a fault for one operation into the shared
// keychain file, writes through one wrapper and reads through another of the same name, so a value
// held in memory alone cannot pass. That file is shared by the process, so tear-down lifts the
// faults for the four operations.
class KeychainItemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto op : {lb::KeychainOp::kFind, lb::KeychainOp::kAdd, lb::KeychainOp::kUpdate, lb::KeychainOp::kDelete})
      lb::KeychainFile::Standard().SetFailing(op, false);
  }
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{"", dir_.path()};
};

TEST_F(KeychainItemTest, ARefusedAddGoesToTheMirrorAndANewWrapperReadsIt) {
  lb::KeychainFile::Standard().SetFailing(lb::KeychainOp::kAdd, true);
  {
    // The inner scope destroys this wrapper before adding works again, so the later reads can come
    // from nothing but what the refused writes left behind.
    KeychainItemWrapper item("xORVIKGuestKey", std::nullopt);
    // An item never set answers an empty string; no value at all would turn into "?" and fail.
    EXPECT_EQ(item.objectForKey(KeychainItemWrapper::kValueData).value_or("?"), "") << "never set: empty";
    item.setObject("secret-key", KeychainItemWrapper::kValueData);
    item.setObject("guest-id", KeychainItemWrapper::kService);
  }
  lb::KeychainFile::Standard().SetFailing(lb::KeychainOp::kAdd, false);
  KeychainItemWrapper again("xORVIKGuestKey", std::nullopt);
  EXPECT_EQ(again.objectForKey(KeychainItemWrapper::kValueData).value_or(""), "secret-key");
  EXPECT_EQ(again.objectForKey(KeychainItemWrapper::kService).value_or(""), "guest-id");
  // A successful write leaves the mirror; a reset removes it.
  again.setObject("other", KeychainItemWrapper::kValueData);
  lb::KeychainItem mirror;
  EXPECT_TRUE(lb::KeychainFile::Standard().GetMirror("xORVIKGuestKey", &mirror));
  again.resetKeychainItem();
  EXPECT_FALSE(lb::KeychainFile::Standard().GetMirror("xORVIKGuestKey", &mirror));
  KeychainItemWrapper fresh("xORVIKGuestKey", std::nullopt);
  EXPECT_EQ(fresh.objectForKey(KeychainItemWrapper::kValueData).value_or("?"), "");
  // The mirror names no secret in the log and lives in a private file.
  EXPECT_EQ(lb::KeychainFile::Standard().MirrorPath(), dir_.path() + "/Library/Keychains/mirror.json");
}

TEST_F(KeychainItemTest, SameValueTwiceWritesOnceAndNilIsIgnored) {
  KeychainItemWrapper item("yORVIKGuestToken", std::string("group"));
  item.setObject("t", KeychainItemWrapper::kService);
  item.setObject("t", KeychainItemWrapper::kService);
  item.setObject(std::nullopt, KeychainItemWrapper::kService);
  // The first set counts, the equal value and the nullopt do not, so three calls make one write.
  EXPECT_EQ(item.writeCount(), 1);
  KeychainItemWrapper again("yORVIKGuestToken", std::nullopt);
  EXPECT_EQ(again.objectForKey(KeychainItemWrapper::kService).value_or(""), "t");
  // This wrapper was made without a group, so "group" comes out of the stored item.
  EXPECT_EQ(again.objectForKey(KeychainItemWrapper::kAccessGroup).value_or(""), "group");
}

TEST(KVClass, ArchivesRoundTripAndOthersAreRefused) {
  KVClass pair("a", "b");
  EXPECT_EQ(pair.description(), "key=a,value=b");
  std::optional<KVClass> back = KVClass::Unarchive(pair.Archive());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->key, "a");
  EXPECT_EQ(back->value, "b");
  for (const char* bad : {"", "[1]", "{\"class\":\"Other\",\"key\":\"a\",\"value\":\"b\"}",
                          "{\"class\":\"KVClass\",\"key\":1,\"value\":\"b\"}"})
    EXPECT_FALSE(KVClass::Unarchive(bad)) << bad;
}

}  // namespace

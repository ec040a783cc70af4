// The account configuration file, read at start and written back at the
// end as it was read.
#include "data/user_config.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

class AccountFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lb::EnsureDataFolders());
  }
  void TearDown() override {
    UserConfig::Release();
  }
  // Loads `file` (from the bundle), releases (which saves) and answers
  // what was written.
  std::string RoundTrip(const std::string& file) {
    bundle_.Write("UserConfig.xml", file);
    UserConfig::GetInstance()->Load();
    UserConfig::Release();
    EXPECT_EQ(lbtest::ReadFile(bundle_.path() + "/UserConfig.xml"), file) << "the bundle is never written";
    return lbtest::ReadFile(GetUpgradePath("UserConfig.xml"));
  }

  lbtest::TempDir dir_, bundle_;
  lbtest::ScopedLogMute mute_;
  lbtest::ScopedFolders folders_{bundle_.path(), dir_.path()};
};

TEST_F(AccountFile, ValuesAreWrittenBackAsTheyWereRead) {
  const std::string long300(300, 'v');
  const std::string out = RoundTrip("<UserConfig><Account Name=\"b\"><speed value=\"1\"/><volume value=\"0.8\"/>"
                                    "<note value=\"" + long300 + "\"/></Account><Account Name=\"a\"/></UserConfig>");
  EXPECT_NE(out.find("<speed value=\"1\" />"), std::string::npos) << out;
  EXPECT_NE(out.find("<volume value=\"0.8\" />"), std::string::npos) << out;
  EXPECT_NE(out.find("value=\"" + long300 + "\""), std::string::npos) << "a 300-character value survives whole";
  EXPECT_LT(out.find("Name=\"a\""), out.find("Name=\"b\"")) << "accounts in name order";
}

TEST_F(AccountFile, AccountsByNameFirstOneWinsAndOtherElementsCount) {
  const std::string out =
      RoundTrip("<Odd><Account Name=\"x\"><k value=\"1\"/></Account><Account Name=\"x\"><k value=\"2\"/></Account>"
                "<Other Name=\"y\"><k value=\"3\"/></Other><Account><k value=\"4\"/></Account></Odd>");
  EXPECT_NE(out.find("<Odd>"), std::string::npos) << "the root keeps its name";
  EXPECT_NE(out.find("<k value=\"1\" />"), std::string::npos);
  EXPECT_EQ(out.find("value=\"2\""), std::string::npos) << "the second x is dropped";
  EXPECT_NE(out.find("<Account Name=\"y\">"), std::string::npos) << "Other is read and written as an account";
  EXPECT_EQ(out.find("value=\"4\""), std::string::npos) << "an account without a name is skipped";
}

TEST_F(AccountFile, AMissingFileIsMadeEmpty) {
  EXPECT_TRUE(UserConfig::GetInstance()->Load());
  EXPECT_TRUE(UserConfig::GetInstance()->Accounts().empty());
  EXPECT_NE(lbtest::ReadFile(GetUpgradePath("UserConfig.xml")).find("<UserConfig"), std::string::npos);
}

// The player's accounts in a file that no longer parses are kept aside,
// not replaced by the empty file the game starts again from.
TEST_F(AccountFile, ADamagedFileIsKeptAsideAndTheGameStartsFromDefaults) {
  const std::string damaged = "<UserConfig><Account Name=\"me\"><speed value=\"3\"/></Acc";
  dir_.Write("Documents/Upgrade/UserConfig.xml", damaged);
  EXPECT_TRUE(UserConfig::GetInstance()->Load());
  EXPECT_TRUE(UserConfig::GetInstance()->Accounts().empty());
  EXPECT_EQ(lbtest::ReadFile(GetUpgradePath("UserConfig.xml.bad")), damaged);
  UserConfig::Release();
  EXPECT_NE(lbtest::ReadFile(GetUpgradePath("UserConfig.xml")).find("<UserConfig"), std::string::npos)
      << "a fresh file in its place";
  EXPECT_EQ(lbtest::ReadFile(GetUpgradePath("UserConfig.xml.bad")), damaged) << "the kept copy stays as it was";

  // With no way to keep it aside (a folder holds the name), the damaged
  // file is left alone, also by the save at the end.
  dir_.Write("Documents/Upgrade/UserConfig.xml", damaged);
  std::remove(GetUpgradePath("UserConfig.xml.bad").c_str());
  dir_.Write("Documents/Upgrade/UserConfig.xml.bad/in-the-way", "x");
  EXPECT_FALSE(UserConfig::GetInstance()->Load());
  UserConfig::Release();
  EXPECT_EQ(lbtest::ReadFile(GetUpgradePath("UserConfig.xml")), damaged);
}

}  // namespace

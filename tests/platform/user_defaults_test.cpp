/*
 * Checks that stored settings survive a reload and that a file with a foreign root reads as empty.
 * The store is shared by the whole process, so the data folder is set before the first Reload, and
 * put back before the last one so that no test values stay.
 */
#include "platform/user_defaults.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

TEST(UserDefaults, ValuesOutliveTheRunAndAForeignFileReadsEmpty) {
  lb::SetLogMuted(true);
  const std::string saved = lb::DataDir();
  lbtest::TempDir dir;
  lb::SetDataDir(dir.path());
  lb::UserDefaults& store = lb::UserDefaults::Standard();
  store.Reload();
  EXPECT_FALSE(store.Contains("Interruption"));
  EXPECT_TRUE(store.SetFloat("Interruption", 12.25f));
  EXPECT_TRUE(store.SetString("name", "a <b> & c"));
  store.Reload();  // as the next run would
  EXPECT_FLOAT_EQ(store.GetFloat("Interruption"), 12.25f);
  EXPECT_EQ(store.GetString("name").value_or(""), "a <b> & c");
  EXPECT_TRUE(store.Remove("Interruption"));
  store.Reload();
  EXPECT_FALSE(store.Contains("Interruption"));
  EXPECT_EQ(store.GetInt("missing"), 0);

  // Well-formed XML, so only its unfamiliar structure can keep x out.
  dir.Write("Library/Preferences/defaults.xml", "<Other><Item key='x'>1</Item></Other>");
  store.Reload();
  EXPECT_FALSE(store.Contains("x"));
  lb::SetDataDir(saved);
  store.Reload();
  lb::SetLogMuted(false);
}

}  // namespace

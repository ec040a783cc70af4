// The log files the game keeps stay within their cap, whatever writes to
// them, and one that cannot be written is said once, never at every line.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/log_limits.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

class LogFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { lb::LogFiles::Get().SetMaxBytesForTesting(1000); }
  void TearDown() override { lb::LogFiles::Get().SetMaxBytesForTesting(0); }
  lbtest::TempDir dir_;
};

TEST_F(LogFilesTest, AFileIsHeldToItsCapWithOneOlderFileBeside) {
  const std::string path = dir_.path() + "/app.log";
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(lb::LogFiles::Get().Append(path, "line " + std::to_string(i) + " of a page that says a lot"));
  const std::string now = lbtest::ReadFile(path), before = lbtest::ReadFile(path + ".1");
  EXPECT_LE(now.size(), 1000u);
  EXPECT_LE(before.size(), 1000u);
  EXPECT_GT(before.size(), 900u) << "a file moves aside only when full";
  EXPECT_FALSE(lb::IsRegularFile(path + ".2"));
  // Whole lines only, the newest in the file written now.
  for (const std::string* text : {&now, &before}) {
    ASSERT_FALSE(text->empty());
    EXPECT_EQ(text->rfind("line ", 0), 0u);
    EXPECT_EQ(text->back(), '\n');
  }
  EXPECT_NE(now.find("line 199 of a page that says a lot\n"), std::string::npos);
}

TEST_F(LogFilesTest, AFileThatCannotBeWrittenIsSaidOnceUntilItCanAgain) {
  const std::string folder = dir_.path() + "/gone";
  const std::string path = folder + "/app.log";
  const bool muted = lb::SetLogMuted(true);
  unsigned before = lb::LogLineCount();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(lb::LogFiles::Get().Append(path, "a line"));
  EXPECT_EQ(lb::LogLineCount() - before, 1u);
  // The folder is back: the lines go on, and it is said once.
  ASSERT_TRUE(lb::MakeDirs(folder));
  before = lb::LogLineCount();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(lb::LogFiles::Get().Append(path, "a line"));
  EXPECT_EQ(lb::LogLineCount() - before, 1u);
  EXPECT_EQ(lbtest::ReadFile(path).size(), 10 * std::string("a line\n").size());
  lb::SetLogMuted(muted);
}

}  // namespace

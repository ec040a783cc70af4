/*
 * Checks the millisecond clock's arithmetic and the rules for finding and naming files. The clock
 * tests cover the 32-bit wrap and a replaceable time source; the path tests build a bundle and a
 * data folder in temporary directories and look up the same name in both.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

TEST(Clock, ElapsedIsWrapSafeAndNeverNegative) {
  struct Case { uint32_t earlier, later, want; };
  const Case cases[] = {
      {100, 250, 150},
      {0xFFFFFFF0u, 0x10u, 0x20u},  // across the wrap
      {500, 400, 0},                // clock went back
      {7, 7, 0},
  };
  // Across the wrap, 0x10 - 0xFFFFFFF0 is 0x20 in 32-bit arithmetic. From 500 to 400 the same
  // subtraction gives a huge number, which must be taken as going back and answered with 0.
  for (const auto& c : cases) EXPECT_EQ(lb::ElapsedMs(c.earlier, c.later), c.want) << c.earlier << "->" << c.later;
  EXPECT_TRUE(lb::TimeAfter(0x10u, 0xFFFFFFF0u));
  EXPECT_FALSE(lb::TimeAfter(0xFFFFFFF0u, 0x10u));
}

TEST(Clock, MonotonicAndReplaceable) {
  uint32_t a = GetTimeMs();
  uint32_t b = GetTimeMs();
  EXPECT_LE(lb::ElapsedMs(a, b), 1000u);
  {
    lbtest::ScopedTimeSource fixed([] { return 42u; });
    EXPECT_EQ(GetTimeMs(), 42u);
  }
  EXPECT_NE(GetTimeMs(), 42u + 0u * a);
}

TEST(Paths, UpgradeFolderWinsOverBundle) {
  lbtest::TempDir bundle, data;
  lbtest::ScopedFolders folders(bundle.path(), data.path());
  ASSERT_TRUE(lb::EnsureDataFolders());
  bundle.Write("Tap/a.uilayout", "bundle");
  EXPECT_EQ(ResolveResourcePath("Tap/a.uilayout"), bundle.path() + "/Tap/a.uilayout");
  data.Write("Documents/Upgrade/Tap/a.uilayout", "upgrade");
  // The same name was resolved to the bundle a moment ago, so this also shows that the earlier
  // answer is not held on to.
  EXPECT_EQ(ResolveResourcePath("Tap/a.uilayout"), data.path() + "/Documents/Upgrade/Tap/a.uilayout");
  EXPECT_EQ(GetCachesPath(), data.path() + "/Library/Caches");
}

TEST(Paths, OutsideNamesStayOneComponent) {
  struct Case { const char* name; bool component; bool relative; };
  const Case cases[] = {
      {"song.mp3", true, true},   {"a/b.png", false, true},   {"../x", false, false},
      {"..", false, false},       {"/etc/passwd", false, false}, {"", false, false},
      {"a//b", false, false},     {"a\\b", false, false},     {"a/./b", false, false},
  };
  // A relative path may contain single slashes, a component none; empty names, dot parts, doubled
  // slashes and backslashes fail both.
  for (const auto& c : cases) {
    EXPECT_EQ(lb::IsSafeComponent(c.name), c.component) << c.name;
    EXPECT_EQ(lb::IsSafeRelativePath(c.name), c.relative) << c.name;
  }
}

/*
 * Checks that a cached zip either unpacks as asked or leaves its target alone, and that the date,
 * network, file and spinner helpers give fixed answers for fixed input. The unzip tests share a
 * fixture that points the process-wide data folder at a temporary one, so archives, targets and
 * leftovers sit under one root. The failure reason comes back through an out parameter, which the
 * loops reset for each archive. The remaining tests pass their input directly or inject it, as the
 * spinner test does with its clock.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/unzip.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using Entry = lbtest::ZipEntry;

// ASSERT macros need a function that returns void, and a failure leaves only this helper: the test
// is marked failed but its next lines still run.
void WriteZip(const std::string& path, const std::vector<Entry>& entries) { ASSERT_TRUE(lbtest::MakeZip(path, entries)); }

class Unzip : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetDataDir(data.path());
    ASSERT_TRUE(lb::EnsureDataFolders());
    // Read after SetDataDir, because the tests write through data under Library/Caches and read
    // the same files back through this path.
    caches = GetCachesPath();
  }
  lbtest::TempDir data;
  std::string caches;
};

TEST_F(Unzip, ExtractsAndOverwrites) {
  // keep.txt has no counterpart in the archive and must survive, while a.txt must be replaced:
  // unpacking merges into the folder instead of swapping it.
  data.Write("Library/Caches/res/song/keep.txt", "kept");
  data.Write("Library/Caches/res/song/a.txt", "old");
  WriteZip(caches + "/dl/pack.zip", {{"a.txt", "new"}, {"sub/", ""}, {"sub/b.txt", "bee"}});
  EXPECT_TRUE(UnzipCachedFile("/dl/", "pack.zip", "res/song"));
  EXPECT_EQ(lbtest::ReadFile(caches + "/res/song/a.txt"), "new");
  EXPECT_EQ(lbtest::ReadFile(caches + "/res/song/sub/b.txt"), "bee");
  EXPECT_EQ(lbtest::ReadFile(caches + "/res/song/keep.txt"), "kept");
}

TEST_F(Unzip, HostileOrBrokenArchivesChangeNothing) {
  struct Case {
    const char* why;
    std::vector<Entry> entries;
  };
  // The good entry comes first, so unpacking straight into the target would already have left
  // ok.txt there when the bad entry turns up.
  const Case cases[] = {
      {"parent folder", {{"ok.txt", "1"}, {"../escape.txt", "x"}}},
      {"nested parent", {{"ok.txt", "1"}, {"sub/../../escape.txt", "x"}}},
      {"absolute path", {{"ok.txt", "1"}, {"/tmp/escape.txt", "x"}}},
      {"link", {{"ok.txt", "1"}, {"evil", "/etc/passwd", true}}},
  };
  lbtest::ScopedLogMute mute;
  for (const auto& c : cases) {
    WriteZip(caches + "/bad.zip", c.entries);
    UnzipFailure failure = UnzipFailure::kNone;
    EXPECT_FALSE(UnzipCachedFile("", "bad.zip", "out", {}, &failure)) << c.why;
    EXPECT_EQ(failure, UnzipFailure::kDamaged) << c.why;
    EXPECT_FALSE(FileExists((caches + "/out/ok.txt").c_str())) << c.why << ": nothing moved into place";
    // Both parent cases aim here: out/../escape.txt and out/sub/../../escape.txt resolve to
    // escape.txt in the caches folder.
    EXPECT_FALSE(FileExists((caches + "/escape.txt").c_str())) << c.why;
  }
  EXPECT_FALSE(UnzipCachedFile("", "missing.zip", "out"));
  data.Write("Library/Caches/garbage.zip", "PK not really");
  UnzipFailure failure = UnzipFailure::kNone;
  EXPECT_FALSE(UnzipCachedFile("", "garbage.zip", "out", {}, &failure));
  EXPECT_EQ(failure, UnzipFailure::kDamaged);
  // failure still holds kDamaged from the call before, so kRefusedPath shows that this call set
  // its own reason.
  EXPECT_FALSE(UnzipCachedFile("../..", "bad.zip", "out", {}, &failure)) << "outside folder argument";
  EXPECT_EQ(failure, UnzipFailure::kRefusedPath);
  EXPECT_FALSE(UnzipCachedFile("", "bad.zip", "../out"));
  // No temporary folders are left behind.
  int leftovers = 0;
  // rfind with position 0 can match only at the start of the name, so each folder beginning with
  // the prefix adds 1.
  for (const auto& e : std::filesystem::directory_iterator(data.path() + "/Library"))
    leftovers += e.path().filename().string().rfind(".unzip-", 0) == 0;
  EXPECT_EQ(leftovers, 0);
}

TEST_F(Unzip, OnlyWantedEntriesComeOutAndTheWholeIsBounded) {
  lbtest::ScopedLogMute mute;
  WriteZip(caches + "/pack.zip", {{"a.bin", "aa"}, {"b.bin", "bb"}, {"sub/", ""}, {"sub/c.bin", "cc"}});
  UnzipRules rules;
  // Neither "sub/" nor "sub/c.bin" passes, so not even an empty sub folder may appear.
  rules.wanted = [](const std::string& entry) { return entry == "a.bin"; };
  EXPECT_TRUE(UnzipCachedFile("", "pack.zip", "out", rules));
  EXPECT_EQ(lbtest::ReadFile(caches + "/out/a.bin"), "aa");
  EXPECT_FALSE(FileExists((caches + "/out/b.bin").c_str()));
  EXPECT_FALSE(FileExists((caches + "/out/sub").c_str()));

  // Over the bound, counted over every entry: refused whole, before a byte
  // of it is written.
  struct Case {
    const char* why;
    std::vector<Entry> entries;
  };
  // With a bound of 5000, the first archive comes to 1 + 5000 = 5001 bytes and the second to 1 +
  // 2600 + 2600 = 5201, though each of its entries would fit alone.
  const Case cases[] = {
      {"one entry too large", {{"ok.txt", "1"}, {"big.bin", "", false, 5000}}},
      {"entries that add up", {{"ok.txt", "1"}, {"x.bin", "", false, 2600}, {"y.bin", "", false, 2600}}},
  };
  // A fresh object drops the filter set above, leaving the bound as the only reason to refuse.
  rules = UnzipRules{};
  rules.maxTotalBytes = 5000;
  for (const Case& c : cases) {
    WriteZip(caches + "/big.zip", c.entries);
    UnzipFailure failure = UnzipFailure::kNone;
    EXPECT_FALSE(UnzipCachedFile("", "big.zip", "big", rules, &failure)) << c.why;
    EXPECT_EQ(failure, UnzipFailure::kTooLarge) << c.why;
    EXPECT_FALSE(FileExists((caches + "/big").c_str())) << c.why;
  }
}

TEST(Services, DatesAreReadInUtc8) {
  long long t = 0;
  ASSERT_TRUE(lb::ParseDateUtc8("2013-01-01 00:00:00", &t));
  // 1356998400 is that midnight in UTC; the same wall time in UTC+8 comes 8 hours earlier.
  EXPECT_EQ(t, 1356998400LL - 8 * 3600);
  EXPECT_TRUE(IsDateBeforeNow("2013-01-01 00:00:00"));
  // One hour ahead of now in UTC+8.
  std::time_t ahead = static_cast<std::time_t>(lb::WallClockSeconds()) + 8 * 3600 + 3600;
  std::tm tm{};
  // gmtime_r applies no zone, so the 8 hours already added make these fields UTC+8 wall time
  // whatever zone the machine uses.
  gmtime_r(&ahead, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  EXPECT_FALSE(IsDateBeforeNow(text)) << text;
  // Text that fails to parse counts as not before now, even where the date meant is long past.
  for (const char* bad : {"", "2013-1-01 00:00:00", "2013-02-30 00:00:00", "2013-01-01T00:00:00", "2013-01-01 24:00:00"})
    EXPECT_FALSE(IsDateBeforeNow(bad)) << bad;
  // This day falls in ISO week 1 of 2015, so mixing up the week-based year with the calendar year
  // would show here.
  ASSERT_TRUE(lb::ParseDateUtc8("2014-12-30 12:00:00", &t));
  EXPECT_EQ(t, 1419940800LL - 8 * 3600) << "30 December stays in its own year";
}

TEST(Services, ReachabilityStandIn) {
  using I = lb::NetInterface;
  struct Case {
    std::vector<I> ifs;
    int want;
  };
  // Only an interface with its first and third flags set and its second clear gives 1; lo, the
  // loopback, has all three set and does not count.
  const Case cases[] = {
      {{}, 0},
      {{{"lo", true, true, true}}, 0},
      {{{"lo", true, true, true}, {"eth0", false, false, true}}, 0},
      {{{"eth0", true, false, false}}, 0},
      {{{"lo", true, true, true}, {"wlan0", true, false, true}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(lb::ReachabilityOf(c.ifs), c.want);
}

TEST(Services, FilesCountdownAndFolders) {
  lbtest::TempDir dir;
  const std::string f = dir.Write("sub/a.txt", "x");
  EXPECT_TRUE(FileExists(f.c_str()));
  EXPECT_TRUE(FileExists((dir.path() + "/sub").c_str()));
  // A folder is never removed, whatever it holds.
  EXPECT_FALSE(RemoveFile((dir.path() + "/sub").c_str()));
  EXPECT_TRUE(FileExists(f.c_str()));
  EXPECT_TRUE(RemoveFile(f.c_str()));
  EXPECT_FALSE(FileExists(f.c_str()));
  // Removing a file that is already gone reports false, not success.
  EXPECT_FALSE(RemoveFile(f.c_str()));
  // The function returns a reference to stored state, so the assignment is still there at the next
  // call.
  GetCountdownMs() = 5000;
  EXPECT_EQ(GetCountdownMs(), 5000);
  lbtest::ScopedFolders folders("", dir.path());
  EXPECT_EQ(GetCachesResDir(), dir.path() + "/Library/Caches/res/");
  EXPECT_EQ(GetDocumentsDir(), dir.path() + "/Documents/");
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
}

TEST(Spinner, CyclesEightPicturesEvery800Ms) {
  uint32_t now = 10000;
  lbtest::ScopedTimeSource clock([&] { return now; });
  CustomActivityIndicatorController spinner;
  spinner.ViewDidLoad(960, 640, 64, 64);
  // The picture is centred: (960 - 64) / 2 = 448 and (640 - 64) / 2 = 288.
  EXPECT_EQ(spinner.Frame().x, 448);
  EXPECT_EQ(spinner.Frame().y, 288);
  EXPECT_EQ(spinner.CurrentPicture(now), "data/spinner/LoadingIcon/status1.png");
  spinner.StartAnimating();
  EXPECT_TRUE(spinner.IsAnimating());
  // Eight pictures in 800 ms give 100 ms each, counted from the clock at StartAnimating: 100 ms is
  // index 1, status2; 799 ms is index 7, status8; 800 ms wraps to status1.
  EXPECT_EQ(spinner.CurrentPicture(now + 100), "data/spinner/LoadingIcon/status2.png");
  EXPECT_EQ(spinner.CurrentPicture(now + 799), "data/spinner/LoadingIcon/status8.png");
  EXPECT_EQ(spinner.CurrentPicture(now + 800), "data/spinner/LoadingIcon/status1.png");
  spinner.StopAnimating();
  EXPECT_FALSE(spinner.IsAnimating());
}

}  // namespace

// The small stores and runners of the platform layer: defaults, keychain,
// information files, notifications and timers.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/json_file.h"
#include "platform/keychain_file.h"
#include "platform/note_center.h"
#include "platform/timers.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Returns the permission bits without the file type, or -1 when stat fails, so a missing file
// can't match an expected mode.
int ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Points the process-wide stores at a temporary folder for one test. The members are built before
// SetUp runs, so its Reload already reads from that folder and starts without values from an
// earlier test.
class StoresTest : public ::testing::Test {
 protected:
  void SetUp() override { lb::Defaults::Standard().Reload(); }
  void TearDown() override {
    // Cleared here too, so that a test that ends early can't leave later writes failing.
    lb::SetJsonWriteStopsBeforeRenameForTesting(false);
    // The folders go back before the Reload; the other way round, the shared store would keep this
    // test's values.
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Declared after dir_, whose path it needs, and held by pointer so that TearDown can end it
  // before the members are destroyed.
  std::unique_ptr<lbtest::ScopedFolders> folders_ = std::make_unique<lbtest::ScopedFolders>("", dir_.path());
};

TEST_F(StoresTest, DefaultsKeepTypedValuesAcrossARestartPrivately) {
  lb::Defaults& d = lb::Defaults::Standard();
  EXPECT_FALSE(d.Contains("Interruption"));
  // No save call follows the setters: the Reload below finds the values, so each setter must have
  // written its change to the file.
  EXPECT_TRUE(d.SetFloat("Interruption", 12.25f));
  EXPECT_TRUE(d.SetString("name", "a \"b\" # c"));
  // Too large for 32 bits, hence the read through GetInt64 below.
  EXPECT_TRUE(d.SetInt("big", 5000000000LL));
  EXPECT_TRUE(d.SetBool("on", true));
  // 0xFE and 0xFF can't occur in UTF-8, so these bytes can't be stored as plain JSON text.
  EXPECT_TRUE(d.SetData("bytes", {0, 1, 0xFE, 0xFF}));
  d.Reload();  // as the next run would
  EXPECT_FLOAT_EQ(d.GetFloat("Interruption"), 12.25f);
  EXPECT_EQ(d.GetString("name").value_or(""), "a \"b\" # c");
  EXPECT_EQ(d.GetInt64("big"), 5000000000LL);
  EXPECT_TRUE(d.GetBool("on"));
  EXPECT_EQ(d.GetData("bytes").value_or(std::vector<uint8_t>{}), (std::vector<uint8_t>{0, 1, 0xFE, 0xFF}));
  EXPECT_FALSE(d.GetBool("missing"));
  EXPECT_EQ(d.GetInt("missing"), 0);
  EXPECT_FALSE(d.GetString("big").has_value()) << "a number is not a text";
  EXPECT_TRUE(d.Remove("Interruption"));
  d.Reload();
  EXPECT_FALSE(d.Contains("Interruption"));
  EXPECT_EQ(ModeOf(d.Path()), 0600);
  EXPECT_EQ(ModeOf(dir_.path() + "/Library/Preferences"), 0700);
}

TEST_F(StoresTest, AStoppedWriteLeavesTheOldFileAndABadFileIsKeptAside) {
  lb::Defaults& d = lb::Defaults::Standard();
  ASSERT_TRUE(d.SetString("k", "old"));
  lb::SetJsonWriteStopsBeforeRenameForTesting(true);
  EXPECT_FALSE(d.SetString("k", "new"));
  lb::SetJsonWriteStopsBeforeRenameForTesting(false);
  // Drops what is in memory, so the value compared next comes from the file.
  d.Reload();
  EXPECT_EQ(d.GetString("k").value_or(""), "old");

  // In turn: valid JSON whose root is not an object, an object cut short, and bytes that are not
  // UTF-8.
  for (const char* bad : {"[1,2]", "{\"a\":", "\xff\xfe"}) {
    SCOPED_TRACE(bad);
    dir_.Write("Library/Preferences/defaults.json", bad);
    d.Reload();
    EXPECT_FALSE(d.Contains("k"));
    // Each round expects its own text here, so a newer bad file replaces the copy set aside before
    // it.
    EXPECT_EQ(lbtest::ReadFile(d.Path() + ".bad"), bad) << "kept unread, never overwritten";
  }
}

TEST_F(StoresTest, KeychainItemsUnderEachInjectedFailure) {
  lb::KeychainFile& k = lb::KeychainFile::Standard();
  lb::KeychainItem item{"guest", {{"acct", "a"}}, {1, 2, 3}};
  struct Case {
    lb::KeychainOp failing;
    bool add, find, update, del;
  } cases[] = {{lb::KeychainOp::kAdd, false, false, false, false},
               {lb::KeychainOp::kFind, true, false, true, true},
               {lb::KeychainOp::kUpdate, true, true, false, true},
               {lb::KeychainOp::kDelete, true, true, true, false}};
  for (const Case& c : cases) {
    k.SetFailing(c.failing, true);
    lb::KeychainItem found;
    EXPECT_EQ(k.Add(item), c.add);
    EXPECT_EQ(k.Find("guest", &found), c.find);
    if (c.find) {
      EXPECT_EQ(found.value, item.value);
    }
    lb::KeychainItem changed = item;
    changed.value = {9};
    EXPECT_EQ(k.Update(changed), c.update);
    EXPECT_EQ(k.Delete("guest"), c.del);
    // Must come before the clean-up Delete: in the kDelete round the item would otherwise stay,
    // and the Add after the loop would be refused as a duplicate.
    k.SetFailing(c.failing, false);
    k.Delete("guest");
  }
  EXPECT_TRUE(k.Add(item));
  EXPECT_FALSE(k.Add(item)) << "one item per identifier";
  // Update changes an existing item only; it does not create one.
  EXPECT_FALSE(k.Update({"other", {}, {}}));
  EXPECT_FALSE(k.Delete("other"));
  EXPECT_EQ(ModeOf(k.Path()), 0600);
  EXPECT_EQ(ModeOf(dir_.path() + "/Library/Keychains"), 0700);
}

TEST_F(StoresTest, InformationFileReadsEveryKindAndAMissingFileReadsAbsent) {
  dir_.Write("Info.xml",
             "<plist><dict><key>S</key><string>text</string><key>N</key><integer>42</integer>"
             "<key>T</key><true/><key>Y</key><string>NO</string><key>A</key><array><string>x</string>"
             "<integer>2</integer></array></dict></plist>");
  const std::string file = dir_.path() + "/Info.xml";
  EXPECT_EQ(lb::AppInfo::String("S", file).value_or(""), "text");
  EXPECT_EQ(lb::AppInfo::Integer("N", file).value_or(0), 42);
  // The fallback here and in the next check is the opposite of the expected value, so an absent
  // result fails the test.
  EXPECT_TRUE(lb::AppInfo::Bool("T", file).value_or(false));
  EXPECT_FALSE(lb::AppInfo::Bool("Y", file).value_or(true));
  // Array members come back as text, so the integer 2 reads as "2".
  EXPECT_EQ(lb::AppInfo::Array("A", file).value_or(std::vector<std::string>{}), (std::vector<std::string>{"x", "2"}));
  EXPECT_FALSE(lb::AppInfo::String("missing", file));
  EXPECT_FALSE(lb::AppInfo::String("T", file)) << "a boolean is not a text";
  dir_.Write("Bad.xml", "<plist><dict><key>S</key>");
  // A damaged file and a missing one both give an empty result, which is what lets StringOr fall
  // back.
  EXPECT_FALSE(lb::AppInfo::String("S", dir_.path() + "/Bad.xml"));
  EXPECT_FALSE(lb::AppInfo::String("S", dir_.path() + "/None.xml"));
  EXPECT_EQ(lb::AppInfo::StringOr("S", "fallback", dir_.path() + "/None.xml"), "fallback");
}

TEST(NoteCenter, ObserversHearTheirNameInOrder) {
  lb::NoteCenter center;
  std::vector<std::string> heard;
  int a = center.Add(lb::kNoteWillResignActive, [&](const std::string& n) { heard.push_back("a " + n); });
  center.Add(lb::kNoteWillResignActive, [&](const std::string& n) {
    heard.push_back("b " + n);
    // Removes an observer while a post is still running. It has already been called in this round,
    // so the first post gives a then b, and the second only b.
    center.Remove(a);  // from the next post on
  });
  center.Add(lb::kNoteDidBecomeActive, [&](const std::string& n) { heard.push_back("c " + n); });
  center.Post(lb::kNoteWillResignActive);
  center.Post(lb::kNoteWillResignActive);
  center.Post(lb::kNoteDidBecomeActive);
  EXPECT_EQ(heard, (std::vector<std::string>{"a WillResignActive", "b WillResignActive", "b WillResignActive",
                                             "c DidBecomeActive"}));
}

TEST(Timers, RepeatingKeepsItsBeatAndDelayedCallsRunOnce) {
  int64_t now = 0;
  lb::Timers timers;
  // The clock reads now by reference, so the test moves time just by assigning to it.
  timers.SetClock([&] { return now; });
  std::vector<int64_t> fired;
  // The last argument makes the first call due at once: the list below starts at 0, not at 300000.
  int id = timers.Every(300000, [&] { fired.push_back(now); }, true);
  int once = 0;
  timers.After(0, [&] { ++once; });
  // The loop variable is the clock itself. Seven runs from 0 to 600000 meet three beats, while the
  // delayed call runs in just one of them.
  for (now = 0; now <= 600000; now += 100000) timers.Run();
  EXPECT_EQ(fired, (std::vector<int64_t>{0, 300000, 600000}));
  EXPECT_EQ(once, 1);
  // The beats at 900000, 1200000 and 1500000 have all come due, yet one call is made and the count
  // goes from 3 to 4.
  now = 1500000;  // a late run fires once
  timers.Run();
  EXPECT_EQ(fired.size(), 4u);
  timers.Cancel(id);
  // Later than a further 300000 beat after 1500000, so silence here comes from the Cancel and not
  // from the timer being early.
  now = 2000000;
  timers.Run();
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_FALSE(timers.IsScheduled(id));
}

}  // namespace

// The game information file, one file per case; the MD5 check it ends
// with is seen as the list fetch it queues.
#include <gtest/gtest.h>

#include <functional>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "fakes/fake_platform_downloader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::GameConfig;

// Points GameConfig at the real bundle but at a temporary data folder, and puts a fake downloader
// behind the DownloadManager so that a queued fetch can be counted without any transfer.
class GameInfoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lb::EnsureDataFolders());
    config = GameConfig::GetInstance();
    config->LoadAll();
    DownloadManager::GetInstance()->SetPlatformForTesting(&platform_);
    // The manager is shared by the whole process, so entries queued by an earlier test are cleared
    // before they can be counted here.
    DownloadManager::GetInstance()->ResetForTesting();
  }
  // The manager outlives the fixture while platform_ is one of its members, so the pointer is
  // taken back before the fake is destroyed.
  void TearDown() override {
    DownloadManager::GetInstance()->ResetForTesting();
    DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
  }
  // Reads a file of the given body (inside a "GameInfo" root unless
  // `raw`); reports whether the MD5 check ran (it queues the list).
  bool Read(const std::string& body, bool* checked = nullptr, bool raw = false) {
    // Clearing the queue first makes the count below speak for this one read; otherwise a fetch
    // queued by the previous call would be reported again.
    DownloadManager::GetInstance()->ResetForTesting();
    const std::string path = dir_.Write("Library/Caches/res/GameInfo.xml", raw ? body : "<GameInfo>" + body + "</GameInfo>");
    bool ok = config->ReadGameInfoRest(path);
    if (checked) *checked = DownloadManager::GetInstance()->QueuedCount(2) == 1;
    return ok;
  }

  lbtest::TempDir dir_;
  lbtest::ScopedLogMute mute_;
  // Must be declared after dir_, because members are built in this order and the path is read
  // here.
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, dir_.path()};
  GameConfig* config = nullptr;
  lbtest::FakePlatformDownloader platform_;
};

TEST_F(GameInfoFile, KeysValuesAndTexts) {
  // The rows run in order on the same object and partly build on each other: "missing keeps"
  // expects the true that the row before it has set.
  struct Case {
    const char* what;
    std::string body;
    std::function<void(GameConfig&)> expect;
  } cases[] = {
      {"atoi reading", "<LockEasyToNormal> 5x</LockEasyToNormal><LockNormalToHard>x5</LockNormalToHard>",
       [](GameConfig& c) {
         // Reading stops at the first character that is no digit, so " 5x" gives 5, and "x5" has
         // no leading number and gives 0.
         EXPECT_EQ(c.info.LockEasyToNormal, 5);
         EXPECT_EQ(c.info.LockNormalToHard, 0);
       }},
      {"DownloadNoWifi 1", "<DownloadNoWifi>1</DownloadNoWifi>", [](GameConfig& c) { EXPECT_TRUE(c.info.DownloadNoWifi); }},
      {"missing keeps", "", [](GameConfig& c) { EXPECT_TRUE(c.info.DownloadNoWifi); }},
      {"DownloadNoWifi 2", "<DownloadNoWifi>2</DownloadNoWifi>", [](GameConfig& c) { EXPECT_FALSE(c.info.DownloadNoWifi); }},
      {"three tips, two present",
       "<LoadingTipCount>3</LoadingTipCount><LoadingTipPer1>one</LoadingTipPer1><LoadingTipPer3>three</LoadingTipPer3>"
       "<LoadingTipPer4>four</LoadingTipPer4>",
       [](GameConfig& c) {
         // Tip 2 is absent and tip 4 lies beyond the count of 3, so only tips 1 and 3 are stored.
         EXPECT_EQ(c.GameInfoTextTable.size(), 2u);
         EXPECT_EQ(c.GameInfoTextTable["LoadingTipPer3"], L"three");
       }},
      {"no tips below 1", "<LoadingTipCount>-2</LoadingTipCount><LoadingTipPer1>one</LoadingTipPer1>",
       [](GameConfig& c) { EXPECT_TRUE(c.GameInfoTextTable.empty()); }},
      {"a four-byte character",
       "<SelectLineTip>a\xF0\x9F\x8E\xB5z</SelectLineTip><LockEasyToNormalTip>a\xF0\x9F\x8E\xB5z</LockEasyToNormalTip>",
       [](GameConfig& c) {
         // The wide text gets a blank in place of the character that takes four bytes in UTF-8,
         // while the byte string keeps it unchanged.
         EXPECT_EQ(c.GameInfoTextTable["SelectLineTip"], L"a z");
         EXPECT_EQ(c.GameInfoStringTable["LockEasyToNormalTip"], "a\xF0\x9F\x8E\xB5z");
       }},
      {"a share icon is a number and a text", "<ShareIconRank>0</ShareIconRank><GalaTips></GalaTips>",
       [](GameConfig& c) {
         // The same element fills both the text table and the number in info, and the number 0 is
         // what turns rank sharing off.
         EXPECT_EQ(c.GameInfoStringTable["ShareIconRank"], "0");
         EXPECT_EQ(c.info.ShareIconRank, 0);
         EXPECT_TRUE(c.IsRankShareOff());
         EXPECT_EQ(c.GameInfoTextTable.count("GalaTips"), 0u) << "an element without text adds nothing";
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(c.body)) << c.what;
    c.expect(*config);
  }
}

TEST_F(GameInfoFile, ALaterFileKeepsValuesItLacksAndOnlyItsOwnTexts) {
  ASSERT_TRUE(Read("<LockCoinPapaMode>700</LockCoinPapaMode><GalaTips>first</GalaTips>"));
  EXPECT_EQ(config->info.LockCoinPapaMode, 700);
  // The second file has neither of the first one's keys. The number 700 stays, but the text table
  // is emptied on each read and ends with just the new tip.
  ASSERT_TRUE(Read("<SelectLineTip>second</SelectLineTip>"));
  EXPECT_EQ(config->info.LockCoinPapaMode, 700);
  EXPECT_EQ(config->GameInfoTextTable.size(), 1u);
  EXPECT_EQ(config->GameInfoTextTable.count("GalaTips"), 0u);
}

TEST_F(GameInfoFile, FilesThatCannotBeUsedChangeNothingButTheTables) {
  bool checked = true;
  // Sets up something to lose: a number, a text and a pending floor help, which the refused files
  // below must then keep or clear.
  ASSERT_TRUE(Read("<LockCoinPapaMode>700</LockCoinPapaMode><GalaTips>tip</GalaTips><ShowFloorHelp>2</ShowFloorHelp>",
                   &checked));
  EXPECT_TRUE(checked) << "no local MD5 list: a valid read fetches one";
  EXPECT_TRUE(config->FloorHelpPending);
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {{"another root", "<Other><LockCoinPapaMode>5</LockCoinPapaMode></Other>"},
               {"not XML", "<GameInfo><LockCoinPapaMode>5</LockCoinPapaMode>"}};
  // Passed as raw, so no GameInfo root is put around the text. The first file has the wrong root
  // and the second never closes its own.
  for (const Case& c : cases) {
    EXPECT_FALSE(Read(c.file, &checked, true)) << c.what;
    EXPECT_FALSE(checked) << c.what << ": no MD5 check";
    // Texts and the floor help mark are cleared before the file is judged, so they are gone even
    // after a refused read, whereas the numbers in info are untouched.
    EXPECT_TRUE(config->GameInfoTextTable.empty()) << c.what;
    EXPECT_FALSE(config->FloorHelpPending) << c.what;
    EXPECT_EQ(config->info.LockCoinPapaMode, 700) << c.what;
  }
}

TEST_F(GameInfoFile, TheLoadingTipCountIsBounded) {
  std::string body = "<LoadingTipCount>100000</LoadingTipCount><LoadingTipPer200>last</LoadingTipPer200>"
                     "<LoadingTipPer201>beyond</LoadingTipPer201>";
  // Taken before the read, because only the growth counts. The lines are counted even though the
  // fixture mutes the log.
  const unsigned lines = lb::LogLineCount();
  ASSERT_TRUE(Read(body));
  EXPECT_EQ(config->GameInfoTextTable.count("LoadingTipPer200"), 1u);
  EXPECT_EQ(config->GameInfoTextTable.count("LoadingTipPer201"), 0u);
  EXPECT_GT(lb::LogLineCount(), lines) << "the cut is logged";
}

TEST_F(GameInfoFile, FloorHelpIsPendingUntilTheStoredTagMatches) {
  // The row without a stored tag must come first, as the tags saved by the later rows stay in the
  // data folder. Any stored tag other than 7 leaves the help pending, including the older 6.
  struct Case {
    const char* stored;  // null: nothing stored
    bool pending;
  } cases[] = {{nullptr, true}, {"7", false}, {"6", true}};
  for (const Case& c : cases) {
    if (c.stored) {
      ASSERT_TRUE(config->SetPublicConfig("floorhelp", c.stored));
    }
    ASSERT_TRUE(Read("<ShowFloorHelp>7</ShowFloorHelp>"));
    EXPECT_EQ(config->FloorHelpPending, c.pending) << (c.stored ? c.stored : "none");
  }
}

}  // namespace

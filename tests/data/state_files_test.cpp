// The notice and race state files and the player record files.
#include <gtest/gtest.h>

#include <regex>

#include "data/game_config.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::GameConfig;
using Ids = std::vector<int32_t>;

// Runs GameConfig on a temporary data folder with the real bundle, starting with freshly made
// state files and the player "player@one" on platform 2.
class StateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes googletest skip the test body.
    ASSERT_TRUE(lb::EnsureDataFolders());
    config = GameConfig::GetInstance();
    config->LoadAll();  // makes the state files
    config->SetIdentityForTesting(2, "player@one");
  }
  void TearDown() override {
    // GameConfig outlives the test, so the player must not leak into the next one.
    config->SetIdentityForTesting(0, "");
    // The date source may hold a reference to a local variable of the test body, which is gone by
    // now, so it must not stay installed.
    config->SetDateTextSourceForTesting(nullptr);
  }
  std::string Doc(const std::string& name) const { return GetDocumentsPath() + "/" + name; }
  void WriteDoc(const std::string& name, const std::string& body) {
    dir_.Write("Documents/" + name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body);
  }
  // Numbers the elements from 1 and pastes each string in as raw attributes: slot "innerrace" with
  // value="5" gives <innerrace1 value="5"/>.
  std::string Slots(const char* slot, std::initializer_list<const char*> values) {
    std::string s = "<InfoConfig>";
    int k = 1;
    for (const char* v : values) s += "<" + std::string(slot) + std::to_string(k++) + " " + v + "/>";
    return s + "</InfoConfig>";
  }

  // The order of these members matters: folders_ is built from dir_.path(), so dir_ must come
  // first, and in reverse order the folders are put back before dir_ goes.
  lbtest::TempDir dir_;
  lbtest::ScopedLogMute mute_;
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, dir_.path()};
  GameConfig* config = nullptr;
};

TEST_F(StateFiles, NoticeStatesKeepTheFiveSmallestIdsAndTheFirstOfAnId) {
  ASSERT_EQ(config->NoticeStates(), (std::map<int32_t, int32_t>{})) << "a new file was made, nothing read";
  // Seven ids for five slots: the map is sorted by id, so 10 to 50 are kept, and 60 and 70 are
  // dropped.
  config->NoticeStates() = {{70, 1}, {10, 0}, {40, 1}, {20, 1}, {60, 0}, {30, 0}, {50, 1}};
  ASSERT_TRUE(config->SavePublicNotify());
  ASSERT_TRUE(config->ReadNotifyConfig());
  EXPECT_EQ(config->NoticeStates(), (std::map<int32_t, int32_t>{{10, 0}, {20, 1}, {30, 0}, {40, 1}, {50, 1}}));
  // A smaller map replaces the file's pairs: no id comes back from the
  // save before.
  config->NoticeStates() = {{20, 1}, {35, 0}};
  ASSERT_TRUE(config->SavePublicNotify());
  ASSERT_TRUE(config->ReadNotifyConfig());
  // Two pairs leave three slots holding zeros, which read back as the single pair {0, 0}, since a
  // map keeps an id once.
  EXPECT_EQ(config->NoticeStates(), (std::map<int32_t, int32_t>{{0, 0}, {20, 1}, {35, 0}}));
  config->innerNotifyList = {1, 2, 3, 4, 5};
  ASSERT_TRUE(config->SaveInnerNotify());
  config->innerNotifyList = {9};
  ASSERT_TRUE(config->SaveInnerNotify());
  ASSERT_TRUE(config->ReadInnerNotifyConfig());
  // Unlike the notice map, the list skips zero slots, so the four unused ones leave no trace.
  EXPECT_EQ(config->innerNotifyList, (Ids{9}));

  WriteDoc("cz_notify_config.xml", Slots("publicnotify", {"value=\"9\" value2=\"1\"", "value=\"9\" value2=\"0\"",
                                                          "value=\"x\" value2=\"0\"", "value=\"4\" value2=\"1\""}));
  ASSERT_TRUE(config->ReadNotifyConfig());
  EXPECT_EQ(config->NoticeStates(), (std::map<int32_t, int32_t>{{9, 1}, {4, 1}}))
      << "the first slot of an id stands; a slot without a number is skipped and the walk goes on";

  WriteDoc("cz_notify_config.xml",
           "<InfoConfig><publicnotify1 value=\"1\" value2=\"1\"/><publicnotify3 value=\"3\" value2=\"1\"/></InfoConfig>");
  ASSERT_TRUE(config->ReadNotifyConfig());
  EXPECT_EQ(config->NoticeStates().size(), 1u) << "a missing publicnotify2 ends the reading";
}

TEST_F(StateFiles, InGameAndRaceListsRoundTripWithoutTheirZeroSlots) {
  config->innerNotifyList = {7, 7, 3};
  ASSERT_TRUE(config->SaveInnerNotify());
  // Emptied first, so the values checked next must come from the file. The list keeps its order
  // and the repeated 7, where the map would sort and merge.
  config->innerNotifyList.clear();
  ASSERT_TRUE(config->ReadInnerNotifyConfig());
  EXPECT_EQ(config->innerNotifyList, (Ids{7, 7, 3}));

  WriteDoc("innerraceconfig.xml", Slots("innerrace", {"value=\"5\"", "value=\"0\"", "value=\"6\""}));
  ASSERT_TRUE(config->ReadInnerRaceConfig());
  EXPECT_EQ(config->innerRaceList, (Ids{5, 6}));

  // A damaged file reads as empty, not as what was read before it.
  WriteDoc("innerraceconfig.xml", "<InfoConfig><innerrace1 value=\"5\"");
  // The damaged file still returns true with an empty list, whereas a file with another root
  // returns false, as the next test shows.
  ASSERT_TRUE(config->ReadInnerRaceConfig());
  EXPECT_TRUE(config->innerRaceList.empty());
}

TEST_F(StateFiles, SavesMakeAMissingFileAndWriteInTheSameCall) {
  std::remove(Doc("cz_notify_config.xml").c_str());
  config->NoticeStates() = {{12, 1}};
  ASSERT_TRUE(config->SavePublicNotify());
  ASSERT_TRUE(config->ReadNotifyConfig());
  EXPECT_EQ(config->NoticeStates(), (std::map<int32_t, int32_t>{{0, 0}, {12, 1}}))
      << "slot 1 holds the state, slots 2 to 5 the zero of the new file";

  // Another root: read as empty and never replaced.
  WriteDoc("innernotifyconfig.xml", "<Other><innerpublicnotify1 value=\"4\"/></Other>");
  EXPECT_FALSE(config->ReadInnerNotifyConfig());
  EXPECT_TRUE(config->innerNotifyList.empty());
  config->innerNotifyList = {8};
  EXPECT_FALSE(config->SaveInnerNotify());
  EXPECT_NE(lbtest::ReadFile(Doc("innernotifyconfig.xml")).find("<Other>"), std::string::npos);

  // A save that cannot be written says so.
  std::remove(Doc("innerraceconfig.xml").c_str());
  lb::MakeDirs(Doc("innerraceconfig.xml"));  // a folder where the file belongs
  config->innerRaceList = {1};
  // The log is muted by the fixture, so the line counter is what proves the failure was reported.
  const unsigned lines = lb::LogLineCount();
  EXPECT_FALSE(config->SaveInnerRace());
  EXPECT_GT(lb::LogLineCount(), lines);
}

TEST_F(StateFiles, RecordsOfPlayersAndPlatforms) {
  // The last front-login record in document order, not the largest.
  WriteDoc("front_logincontrol_info.xml",
           "<Info><child plat=\"2\" time=\"100\"/><child plat=\"2\" time=\"250\"/><child plat=\"1\" time=\"900\"/>"
           "<child plat=\"2\" time=\"180\"/></Info>");
  // Platform 2 has the times 100, 250 and 180; the record of platform 1 is not counted, and 180
  // wins because it stands last.
  EXPECT_EQ(config->CountLoginControlRecords(2), 3);
  EXPECT_EQ(config->GetLoginControlTime(2), 180);

  ASSERT_TRUE(config->AddHiddenSong(41));
  // Hiding the same song twice succeeds but adds no second record. With the second player's own
  // record the file holds song 41 twice, not three times.
  ASSERT_TRUE(config->AddHiddenSong(41));
  config->SetIdentityForTesting(2, "player@two");
  EXPECT_FALSE(config->IsHiddenSong(41));
  ASSERT_TRUE(config->AddHiddenSong(41));
  const std::string file = lbtest::ReadFile(config->GetHiddenSongPath());
  const std::regex song41("songId=\"41\"");
  EXPECT_EQ(std::distance(std::sregex_iterator(file.begin(), file.end(), song41), std::sregex_iterator()), 2);

  // A record without an owner belongs to every player of its platform and
  // goes with the first clear.
  WriteDoc("hidesonginfo.xml",
           "<Info><child plat=\"2\" songId=\"7\"/><child plat=\"1\" openId=\"player-two\" songId=\"8\"/>"
           "<child openId=\"player-two\" songId=\"9\"/></Info>");
  // The current player is "player@two", stored in these files as "player-two", with '-' for '@'.
  EXPECT_TRUE(config->IsHiddenSong(7));
  EXPECT_FALSE(config->IsHiddenSong(8)) << "another platform";
  EXPECT_FALSE(config->IsHiddenSong(9)) << "no platform: skipped";
  config->SetIdentityForTesting(2, "player@one");
  EXPECT_TRUE(config->HasHiddenSongs());
  // Clearing as "player@one" also removes the ownerless song 7, so the second player has none left
  // either, while song 8 of platform 1 survives.
  config->ClearHiddenSongs();
  config->SetIdentityForTesting(2, "player@two");
  EXPECT_FALSE(config->HasHiddenSongs());
  EXPECT_NE(lbtest::ReadFile(config->GetHiddenSongPath()).find("songId=\"8\""), std::string::npos);
}

TEST_F(StateFiles, NoviceRecordFollowsTheClientVersion) {
  // Pins the version in the bundle, so the replacement below is known to be a different one.
  ASSERT_EQ(config->GetVersion(), "1.0.11.3");
  EXPECT_FALSE(config->IsNoviceDone());
  config->SetNoviceDone();
  EXPECT_TRUE(config->IsNoviceDone());
  std::string newer = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/GameConfig.xml");
  newer = std::regex_replace(newer, std::regex("<Version>[^<]*</Version>"), "<Version>1.0.12.0</Version>");
  // LoadAll takes the version from this copy under Upgrade, and a record made under the old
  // version no longer counts.
  dir_.Write("Documents/Upgrade/GameConfig.xml", newer);
  config->LoadAll();
  EXPECT_FALSE(config->IsNoviceDone());
}

TEST_F(StateFiles, RankShareStampsByTheDay) {
  std::string today = "2015-03-01 22";
  // Captures by reference, so assigning to today later moves the clock that GameConfig sees.
  config->SetDateTextSourceForTesting([&today] { return today; });
  std::remove(config->GetRtInfoPath().c_str());
  EXPECT_FALSE(config->StampRtInfo()) << "no file at the stamp: nothing is written";
  EXPECT_FALSE(lb::IsRegularFile(config->GetRtInfoPath()));

  ASSERT_TRUE(config->CheckRtInfo());  // makes the file
  EXPECT_TRUE(config->GetRankShareFlag()) << "no record";
  ASSERT_TRUE(config->StampRtInfo());
  EXPECT_FALSE(config->GetRankShareFlag());

  WriteDoc("rtinfo.xml", "<Info><child openId=\"player-one\" value=\"2015-03-01 09\"/></Info>");
  ASSERT_TRUE(config->CheckRtInfo());
  // Hour 09 against hour 22 of one day: the hour is ignored.
  EXPECT_FALSE(config->GetRankShareFlag()) << "stamped the same day";
  EXPECT_EQ(config->GetRankShareDateText(), "2015-03-01 09");
  today = "2015-03-02 08";
  ASSERT_TRUE(config->CheckRtInfo());
  // Only 23 hours have passed since the stamp, from 09 to 08 the next day, but the day differs, so
  // the flag is on again.
  EXPECT_TRUE(config->GetRankShareFlag()) << "stamped the day before";
  ASSERT_TRUE(config->StampRtInfo());
  // No CheckRtInfo runs in between, so StampRtInfo itself must refresh the flag.
  EXPECT_FALSE(config->GetRankShareFlag()) << "the flag follows the date just written";
  EXPECT_NE(lbtest::ReadFile(config->GetRtInfoPath()).find("2015-03-02 08"), std::string::npos);
}

}  // namespace

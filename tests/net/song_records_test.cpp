// The player's song records: the copy in use by client version, lookups,
// the lock rule, updates, orderings and the lists' rooms.
#include <gtest/gtest.h>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "tests/net/manager_fixture.h"

using nettest::ManagerTest;
using nettest::SoundsPlayed;
namespace StageId = GamePlay::StageId;

using SongRecords = ManagerTest;

// The version is read at each call, not when an answer arrives: the test changes versionNumber
// between lookups without delivering the login answer again, and the same manager turns from the
// login copy to the song data copy.
TEST_F(SongRecords, TheCopyInUseFollowsTheClientVersion) {
  Deliver(LoginAnswer(0, {Song(5, 3, {{1, 5}}), Song(6, 2)}));

  // Below 10110003 the login answer holds the records.
  rig.services.versionNumber = 10110002;
  ASSERT_NE(rig.mgr.FindSongEntry(5, 0), nullptr);
  EXPECT_EQ(rig.mgr.FindSongEntry(5, 0)->grade, 5);
  // The only chart of song 5 has key 1, which is key mode 0 at difficulty 0. Difficulty 1 asks for
  // key 2, and difficulty 0 at key mode 1 asks for key 6, so neither lookup finds a chart.
  EXPECT_EQ(rig.mgr.FindSongEntry(5, 1), nullptr);
  sources.keyMode = 1;
  EXPECT_EQ(rig.mgr.FindSongEntry(5, 0), nullptr) << "another key mode";
  sources.keyMode = 0;

  // From 10110003 on, nothing until the song data answer; a play still
  // counts in the total.
  rig.services.versionNumber = 10110003;
  EXPECT_EQ(rig.mgr.GetSongRecordBase(), nullptr);
  EXPECT_EQ(rig.mgr.FindSongEntry(5, 0), nullptr);
  EXPECT_EQ(rig.mgr.GetMarkedSongIds(), nullptr);
  // The total is taken before the three calls, so that only their effect is checked: one play
  // counted, nothing added by the update or the purchase.
  const int32_t total = rig.mgr.GetTotalPlayCount();
  rig.mgr.CountSongPlay(5);
  rig.mgr.UpdateSongRecord(5, 1, 1);
  rig.mgr.MarkSongBought(5, 3);
  EXPECT_EQ(rig.mgr.GetTotalPlayCount(), total + 1);
  EXPECT_EQ(rig.mgr.GetLoginResponse()->player.songRecords.songs[0].playCount, 3) << "the login copy is not in use";

  Deliver(SongData({Song(7, 1, {{1, 4}})}));
  // The total is now the sum over the delivered records, here the 1 of song 7. The play counted
  // while there were no records is replaced, not added.
  EXPECT_EQ(rig.mgr.GetTotalPlayCount(), 1);
  EXPECT_EQ(RecordIds(), (std::vector<uint16_t>{7}));
  EXPECT_EQ(rig.mgr.FindSongRecord(7)->grade, 4);
  rig.mgr.CountSongPlay(7);
  EXPECT_EQ(rig.mgr.GetSongRecordBase()->songs[0].playCount, 2);
  EXPECT_EQ(rig.mgr.GetTotalPlayCount(), 2);
}

TEST_F(SongRecords, BoughtChartsAndTheDifficultyLock) {
  GamePlay::GameConfig::GetInstance()->info.LockEasyToNormal = 4;
  GamePlay::GameConfig::GetInstance()->info.LockNormalToHard = 5;
  // The lock rule reads this text from the catalogue: song 3, left without it, is open at
  // difficulty 1 below even with no easy record.
  catalog->FindSong(2)->extraText = "lock";  // tagged
  Deliver(SongData({Song(1, 0, {{1, 1}})}));

  struct Case {
    const char* what;
    int keyMode;
    std::vector<std::pair<int, int>> charts;  // of song 2
    int boughtKey;                            // -1: none
    // Indexed by difficulty, 0 to 2. In these cases easy at grade 4 opens difficulty 1 and normal
    // at grade 5 opens difficulty 2, with records of the current key mode only. A bought chart
    // opens itself but not the one above it.
    bool locked[3];
  } cases[] = {
      {"no easy record", 0, {}, -1, {false, true, true}},
      {"easy below the grade", 0, {{1, 3}}, -1, {false, true, true}},
      {"easy at the grade, no normal", 0, {{1, 4}}, -1, {false, false, true}},
      {"normal at its grade", 0, {{1, 4}, {2, 5}}, -1, {false, false, false}},
      {"records of another key mode", 1, {{1, 7}, {2, 7}}, -1, {false, true, true}},
      {"normal bought at key mode 1: bit 7", 1, {}, 7, {false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the clear, the manager would keep the records of the case before and ignore this
    // song data, since the first delivery stays until ClearSongList.
    rig.mgr.ClearSongList();
    Deliver(SongData({Song(2, 1, c.charts)}));
    sources.keyMode = c.keyMode;
    if (c.boughtKey >= 0) {
      rig.mgr.MarkSongBought(2, c.boughtKey);
      // The key is the bit number itself: key 7 sets 1 << 7 = 128. IsSongLevelBought takes a
      // difficulty instead and reaches the same bit from key mode 1 and difficulty 1, as 5 + 1 + 1
      // = 7.
      EXPECT_EQ(rig.mgr.GetSongRecordBase()->songs[0].boughtMask, 1u << c.boughtKey);
      EXPECT_TRUE(rig.mgr.IsSongLevelBought(2, 1));
    }
    for (int d = 0; d < 3; ++d) EXPECT_EQ(rig.mgr.IsSongLevelLocked(2, d), c.locked[d]) << "difficulty " << d;
  }
  sources.keyMode = 0;
  EXPECT_FALSE(rig.mgr.IsSongLevelLocked(3, 1)) << "no tag";
  EXPECT_FALSE(rig.mgr.IsSongLevelLocked(999, 1)) << "not in the catalogue";

  // Buying a chart of a song without a record makes one.
  rig.mgr.MarkSongBought(3, 7);
  // A new record goes to the end of the list, with the given key as its one chart and no play
  // counted. The key is stored as passed, though the key mode is back at 0.
  const SongRecordInfo& made = rig.mgr.GetSongRecordBase()->songs.back();
  EXPECT_EQ(made.songId, 3);
  EXPECT_EQ(made.playCount, 0);
  EXPECT_EQ(made.chartCount, 1);
  EXPECT_EQ(made.charts[0].modeKey, 7);
  EXPECT_EQ(made.boughtMask, 1u << 7);
}

TEST_F(SongRecords, PlayCountsSortStablyHighestFirst) {
  Deliver(SongData({Song(11, 3), Song(12, 9), Song(13, 9), Song(14, 1)}));
  // Songs 12 and 13 tie at 9 plays and keep the order they were delivered in. The total is 3 + 9 +
  // 9 + 1 = 22.
  EXPECT_EQ(RecordIds(), (std::vector<uint16_t>{12, 13, 11, 14}));
  EXPECT_EQ(rig.mgr.GetTotalPlayCount(), 22);

  rig.services.versionNumber = 10110002;
  Deliver(LoginAnswer(0, {Song(21, 1), Song(22, 4), Song(23, 4)}));
  EXPECT_EQ(RecordIds(), (std::vector<uint16_t>{22, 23, 21}));
}

TEST_F(SongRecords, UpdatesAppendWithinTheRoomOfEachList) {
  std::vector<SongRecordInfo> full;
  for (uint16_t id = 1; id <= 300; ++id) full.push_back(Song(id, 1));
  full[0] = Song(1, 1);
  // All 300 songs have one play, so the stable sort leaves this one at index 0, where the chart
  // count is read below.
  for (int k = 1; k <= 16; ++k) full[0].charts[full[0].chartCount++].modeKey = static_cast<uint8_t>(k);
  std::vector<SongLevelInfo> levels(990, SongLevelInfo{5, 1});
  Deliver(SongData(full, levels));
  ASSERT_EQ(rig.mgr.GetSongRecordBase()->songCount, 300);

  rig.mgr.UpdateSongRecord(301, 100, 3);   // a new song: no room
  rig.mgr.MarkSongBought(302, 1);          // likewise
  sources.difficulty = 2;
  rig.mgr.UpdateSongRecord(1, 100, 3);     // a new chart of a full song
  EXPECT_EQ(rig.mgr.GetSongRecordBase()->songCount, 300);
  EXPECT_EQ(rig.mgr.GetSongRecordBase()->songs.size(), 300u);
  EXPECT_EQ(rig.mgr.GetSongRecordBase()->songs[0].chartCount, 16) << "no 17th chart";
  // Song 2 came without charts, so this adds one for the current key mode and difficulty.
  // FindSongRecord takes no difficulty and reads that same current pair.
  rig.mgr.UpdateSongRecord(2, 640000, 6);  // a chart of a song with room
  EXPECT_EQ(rig.mgr.FindSongRecord(2)->score, 640000u);

  MessageRecord more;
  more.head.msgId = 166;
  OwnedSongLevelsNotify& n = more.SetBody<OwnedSongLevelsNotify>();
  // 990 levels are held and 20 arrive: the first 10 fill the list to 1000 and the rest are
  // dropped. All 20 are equal, so the lookup below finds the pair whichever ones fit.
  n.levels.assign(20, SongLevelInfo{9, 2});
  n.levelCount = 20;
  Deliver(more);
  EXPECT_EQ(rig.mgr.OwnedLevels().size(), 1000u);
  EXPECT_TRUE(rig.mgr.HasOwnedSongLevel(9, 2));
  EXPECT_FALSE(rig.mgr.HasOwnedSongLevel(9, 1));
}

TEST_F(SongRecords, ChartFlagsInThreeBranches) {
  Deliver(SongData({Song(1, 2, {{1, 5}})}));
  auto chartUpdate = [&](uint16_t song, uint8_t key, uint8_t flag) {
    MessageRecord m;
    m.head.msgId = 142;
    m.SetBody<ChartStateChangeNotify>() = ChartStateChangeNotify{song, key, flag};
    Deliver(m);
  };
  struct Case {
    const char* what;
    int stage;
    uint16_t song;
    uint8_t key;
    uint8_t flag;
    size_t sounds;
    size_t alerts;
  } cases[] = {
      {"a new flag", StageId::kMainPage, 1, 1, 1, 1, 1},
      {"the same flag again", StageId::kMainPage, 1, 1, 1, 0, 0},
      {"a chart the song lacks", StageId::kMainPage, 1, 2, 1, 1, 1},
      {"a song without a record", StageId::kMainPage, 8, 1, 1, 0, 1},
      {"on the floor summary", StageId::kFloorSum, 1, 3, 1, 1, 0},
  };
  // The cases share one set of records and depend on their order: the second is silent only
  // because the first has already stored flag 1 for the same chart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stage changes before the two lists are cleared, so that whatever the change itself plays
    // or shows is not counted for the notice.
    rig.game.ChangeStage(c.stage);
    SoundsPlayed().clear();
    alerts.shown.clear();
    chartUpdate(c.song, c.key, c.flag);
    EXPECT_EQ(SoundsPlayed().size(), c.sounds);
    if (c.sounds) {
      EXPECT_EQ(SoundsPlayed()[0], 14);
    }
    EXPECT_EQ(alerts.shown.size(), c.alerts);
    // At key mode 0 a key is the difficulty plus one, so key - 1 makes FindSongRecord read the
    // very chart the notice named.
    sources.difficulty = c.key - 1;
    ASSERT_NE(rig.mgr.FindSongRecord(c.song), nullptr);
    EXPECT_EQ(rig.mgr.FindSongRecord(c.song)->flag, c.flag);
  }
  // Song 8 got its record in the fourth case; the fifth only added a chart to song 1, so song 8 is
  // still last. A record made by a notice starts at one play, one made by a purchase at none.
  const SongRecordInfo* made = &rig.mgr.GetSongRecordBase()->songs.back();
  EXPECT_EQ(made->songId, 8);
  EXPECT_EQ(made->playCount, 1);
}

TEST_F(SongRecords, TheFirstSongDataStaysAndTheSongListFillsItsSlots) {
  Deliver(SongData({Song(1, 4)}, {{1, 2}}));
  EXPECT_EQ(rig.game.GetCurrentStageId(), StageId::kMainPage);
  EXPECT_TRUE(rig.Logged("OnSongListChanged"));
  EXPECT_TRUE(rig.Logged("HideLoading"));
  rig.game.ChangeStage(StageId::kLogin);
  // The stage and the log are put back first, so that a second answer that still had an effect
  // would show in either.
  rig.log.clear();
  Deliver(SongData({Song(9, 9)}, {{9, 9}}));
  EXPECT_EQ(RecordIds(), (std::vector<uint16_t>{1})) << "a second 168 changes nothing";
  EXPECT_EQ(rig.mgr.OwnedLevels().size(), 1u);
  EXPECT_EQ(rig.game.GetCurrentStageId(), StageId::kLogin);
  EXPECT_FALSE(rig.Logged("OnSongListChanged"));

  // After a clear, the next one is kept again.
  rig.mgr.ClearSongList();
  EXPECT_EQ(rig.mgr.GetKeptSongs(), nullptr);
  EXPECT_TRUE(rig.mgr.OwnedLevels().empty());

  MessageRecord list;
  list.head.msgId = 106;
  FetchSongListResponse& l = list.SetBody<FetchSongListResponse>();
  // Each entry is a song id and its sort key. The slot comes from the song's index in the
  // catalogue, not from its place in this list: song 1 stands second here and is read at
  // GetSongIndex(1).
  l.entries = {{3, 5}, {1, 9}, {777, 10}, {2, 9}};
  l.entryCount = 4;
  Deliver(list);
  const int32_t at1 = catalog->GetSongIndex(1), at2 = catalog->GetSongIndex(2), at3 = catalog->GetSongIndex(3);
  ASSERT_GE(at1, 0);
  ASSERT_LT(at3, 5);
  EXPECT_EQ(rig.mgr.GetSongListSlot(at1)->sortKey, 9u);
  EXPECT_EQ(rig.mgr.GetSongListSlot(at2)->songId, 2u);
  EXPECT_EQ(rig.mgr.GetSongListSlot(at3)->sortKey, 5u);
  EXPECT_EQ(rig.mgr.GetSongListSlot(5), nullptr);
}

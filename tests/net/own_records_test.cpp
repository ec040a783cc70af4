// The player's own records and prices, from the real local server through
// the client's connection, on fresh accounts: the rank details' own side
// is the player's best play of the chart (and of the PaPa song), the
// result names the place among everyone beside the friends' place of its
// rank notice, the guild match's week rank and list are the player's own
// matches, the floor pass and the points box are paid once, a friends'
// floor step passed stays on the map, every floor mode's result earns its
// experience and a race start its energy, and a survival play passes the
// friends its end screen names (a guest none).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/md5.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "road_client.h"
#include "road_plays.h"
#include "support/account_parts.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nettest::LaterMessage;
using nettest::LongAnswer;
using nettest::Pair;
using nettest::RoadClient;
using Json = nlohmann::json;

const std::string kSongs = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";
// First Light on four lanes: easy (key 1, 177 judge points) and normal
// (key 2, 253).
constexpr uint16_t kFirstLight = 1;
constexpr uint8_t kEasy = 1, kNormal = 2;
const char* const kNormalChart = "first_light/first_light_4k_nm.imd";
const char* const kEasyChart = "first_light/first_light_4k_ez.imd";
constexpr size_t kEasyPoints = 177, kNormalPoints = 253;
// Report grades: 5 perfect, 10 a miss.
constexpr uint8_t kPerfect = 5, kMiss = 10;

long long Diamonds(const std::string& state, const std::string& player) {
  const auto account = lbtest::AccountOf(state, player);
  auto wallet = account.find("wallet");
  return wallet == account.end() ? 35 : Pair(wallet->second.at("balances"), 1, 35);
}

// A key-mode play's start (the request's mode, a versus room, a second
// mode value) naming the chart, then its reports; the start's answer.
std::shared_ptr<MessageRecord> StartAndReport(RoadClient& c, uint16_t song, uint8_t key, const std::string& chart,
                                              const std::vector<uint8_t>& codes, uint8_t mode = 0,
                                              LongId room = {}) {
  const std::string digest = MD5::OfFile(kSongs + chart);
  PlayRequest& start = c.Ask<PlayRequest>(107);
  start.songId = song;
  start.levelKey = key;
  start.mode = mode;
  start.roomId = room;
  std::memcpy(start.songName, digest.data(), std::min(digest.size(), sizeof start.songName));
  auto started = LongAnswer(c, 108);
  if (started == nullptr || started->Body<PlayResponse>()->result != 0) return started;
  ReportRequest& report = c.Ask<ReportRequest>(109);
  for (size_t i = 0; i < codes.size(); ++i) report.notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), codes[i]});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  return LongAnswer(c, 110) == nullptr ? nullptr : started;
}

// A key-mode song played to its end: the result's answer (215).
std::shared_ptr<MessageRecord> SongPlay(RoadClient& c, uint16_t song, uint8_t key, const std::string& chart,
                                        const std::vector<uint8_t>& codes, LongId room = {}) {
  if (StartAndReport(c, song, key, chart, codes, 0, room) == nullptr) return nullptr;
  GameScoreRequest& result = c.Ask<GameScoreRequest>(214);
  result.songId = song;
  result.modeKey = key;
  return LongAnswer(c, 215);
}

// A rank list's own place (111 of that kind on First Light's normal chart).
uint32_t ListedPlace(RoadClient& c, uint8_t kind) {
  FetchRankRequest& ask = c.Ask<FetchRankRequest>(111);
  ask.songId = kFirstLight;
  ask.levelKey = kNormal;
  ask.rankKind = kind;
  ask.count = 25;
  auto page = LongAnswer(c, 112);
  return page ? page->Body<FetchRankResponse>()->value12 : 9999;
}

FetchSongRankDetailResponse Detail(RoadClient& c, const char* other) {
  FetchSongRankDetailRequest& ask = c.Ask<FetchSongRankDetailRequest>(118);
  ask.songId = kFirstLight;
  ask.modeKey = kNormal;
  std::strncpy(ask.openId, other, sizeof ask.openId - 1);
  auto a = LongAnswer(c, 119);
  return a ? *a->Body<FetchSongRankDetailResponse>() : FetchSongRankDetailResponse{};
}

// A PaPa play of First Light, easy: `hits` best notes, then `misses`.
bool PaPaPlay(RoadClient& c, uint16_t hits, uint16_t misses) {
  return nettest::PlayPaPa(c, kFirstLight, 1, hits, misses) != nullptr;
}

FetchRankDetailResponse PaPaDetail(RoadClient& c, uint8_t kind, const char* other = "friend-jonas") {
  FetchRankDetailRequest& ask = c.Ask<FetchRankDetailRequest>(300, 407);
  ask.songId = kFirstLight;
  ask.value1 = 1;
  ask.kind = kind;
  std::strncpy(ask.openId, other, sizeof ask.openId - 1);
  auto a = LongAnswer(c, 408);
  return a ? *a->Body<FetchRankDetailResponse>() : FetchRankDetailResponse{};
}

}  // namespace

// [SECTION] the rank details and the result's ranks

// A chart never played has no own record; after a perfect play and a worse
// one the detail's own side is the perfect play (its grade, counts and
// time), also after a restart, and an account kept before the play was
// kept shows its best with the best grade and no counts; the player's own
// row shows that record on both sides. The result names
// the place among everyone, its rank notice the friends' place: each the
// place its own list shows.
TEST(OwnRecords, TheRankDetailIsTheBestPlayAndTheResultNamesBothLists) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const std::string me = "record-holder";
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  {
    RoadClient c(server, me.c_str());
    const FetchSongRankDetailResponse none = Detail(c, "rank-player-1");
    EXPECT_EQ(none.record1.score, 0u);
    EXPECT_EQ(none.record1.grade, 0);
    EXPECT_EQ(none.record1.recordTime, 0u) << "never played: no time";
    EXPECT_EQ(none.record1.count1 + none.record1.count2 + none.record1.count3 + none.record1.count4, 0);
    EXPECT_EQ(none.record2.score, 99000u) << "the listed player's own";

    const size_t from = c.ReceivedCount();
    auto best = SongPlay(c, kFirstLight, kNormal, kNormalChart, std::vector<uint8_t>(kNormalPoints, kPerfect));
    ASSERT_NE(best, nullptr) << server.Output();
    auto notice = LaterMessage(c, 216, from);
    ASSERT_NE(notice, nullptr);
    const auto* r = best->Body<GameScoreResponse>();
    EXPECT_EQ(r->rankValue, ListedPlace(c, 0)) << "the place among everyone";
    EXPECT_GT(r->rankValue, 0u);
    EXPECT_EQ(notice->Body<SongRankChangeNotify>()->rankPosition, ListedPlace(c, 2)) << "the friends' place";

    std::vector<uint8_t> worse(kNormalPoints, kPerfect);
    for (size_t i = 3; i < worse.size(); i += 10) worse[i] = kMiss;
    ASSERT_NE(SongPlay(c, kFirstLight, kNormal, kNormalChart, worse), nullptr);
  }
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  for (bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "at once");
    if (restarted) {
      ASSERT_TRUE(server.Restart()) << server.Output();
    }
    RoadClient c(server, me.c_str());
    const ChartRecordInfo own = Detail(c, "rank-player-1").record1;
    EXPECT_EQ(own.modeKey, kNormal);
    EXPECT_EQ(own.score, 129060u) << "the chart's maximum";
    EXPECT_EQ(own.grade, 7);
    EXPECT_EQ(own.count1, kNormalPoints) << "perfect";
    EXPECT_EQ(own.count2 + own.count3 + own.count4, 0) << "great, good, miss";
    EXPECT_GE(own.recordTime, before);
    EXPECT_LE(own.recordTime, after);
    // The player's own row of the list: its record on both sides.
    const FetchSongRankDetailResponse self = Detail(c, me.c_str());
    EXPECT_EQ(self.record2.score, 129060u);
    EXPECT_EQ(self.record2.grade, 7);
    EXPECT_EQ(self.record2.count1, kNormalPoints);
    EXPECT_EQ(self.record2.recordTime, own.recordTime);
  }
  // The account as an older server kept it: the best without its play.
  server.Kill();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((state.path() + "/accounts.sqlite").c_str(), &db), SQLITE_OK);
    Json songs = lbtest::AccountOf(state.path(), me).at("songs");
    songs.erase("bestPlay");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE parts SET value = ? WHERE open_id = ? AND part = 'songs'", -1, &st, nullptr);
    const std::string text = songs.dump();
    sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, me.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient c(server, me.c_str());
  const ChartRecordInfo kept = Detail(c, "rank-player-1").record1;
  EXPECT_EQ(kept.score, 129060u);
  EXPECT_EQ(kept.grade, 7) << "the best grade";
  EXPECT_EQ(kept.count1, 0) << "counts the old account never kept";
  EXPECT_GE(kept.recordTime, before);
}

// The PaPa detail's own side: nothing before a play; then the best play of
// the song and difficulty, all time (first set) and this week (second),
// not the worse play after it; the other side is the listed player's, or
// the player's own again on its own row.
TEST(OwnRecords, ThePaPaDetailIsThePaPaBest) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "papa-record");
  const FetchRankDetailResponse none = PaPaDetail(c, 0);
  EXPECT_EQ(none.detail1.value4, 0u);
  EXPECT_EQ(none.detail1.value13, 0u);
  EXPECT_EQ(none.detail1.count6, 0);
  EXPECT_EQ(none.detail2.value4, 488u) << "Jonas on the song's list";
  ASSERT_TRUE(PaPaPlay(c, 45, 0));
  ASSERT_TRUE(PaPaPlay(c, 30, 10));
  for (uint8_t kind : {0, 1}) {
    SCOPED_TRACE(kind == 0 ? "all time" : "this week");
    const FetchRankDetailResponse d = PaPaDetail(c, kind);
    EXPECT_EQ(d.flag2, kind) << "the set the screen shows";
    const PlayerRankDetailInfo& own = d.detail1;
    EXPECT_EQ(kind == 0 ? own.value4 : own.value13, 540u) << "45 best notes";
    EXPECT_EQ(kind == 0 ? own.count6 : own.count15, 45);
    EXPECT_EQ(kind == 0 ? own.count9 : own.count18, 0) << "no miss";
    EXPECT_EQ(kind == 0 ? own.flag3 : own.flag12, 5) << "stars";
    const FetchRankDetailResponse self = PaPaDetail(c, kind, "papa-record");
    EXPECT_EQ(kind == 0 ? self.detail2.value4 : self.detail2.value13, 540u) << "the player's own row";
    EXPECT_EQ(kind == 0 ? self.detail2.count6 : self.detail2.count15, 45);
  }
}

// [SECTION] the guild match

// A fresh member has no guild match and no place on the week rank; a guild
// match won puts it there by its guild points (system parameter 170: 50,
// the last of the 37 members who hold 1850 down to 50, ahead of the equal
// one) and on its list; a versus match of another room counts for neither.
TEST(OwnRecords, TheGuildWeekPlaceAndMatchesAreThePlayersOwn) {
  lbtest::LocalServerProcess server({"--guild", "1001:3", "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const char* me = "guild-matcher";
  RoadClient c(server, me);
  const auto weekRank = [&](uint32_t* total) {
    uint32_t place = 0;
    for (uint16_t first = 0; first < 60; first += 20) {
      FetchGuildPageRequest& ask = c.Ask<FetchGuildPageRequest>(300, 547);
      ask.kind = 0;
      ask.first = first;
      ask.count = 20;
      auto page = LongAnswer(c, 548);
      if (page == nullptr) return 9999u;
      const auto* r = page->Body<FetchGuildPageResponse>();
      *total = r->total;
      for (size_t i = 0; i < r->entries.size(); ++i)
        if (std::strcmp(r->entries[i].openId, me) == 0) place = first + static_cast<uint32_t>(i) + 1;
    }
    return place;
  };
  const auto guildMatches = [&] {
    c.Ask<FetchPvpInfoRequest>(300, 440).kind = 1;
    auto list = LongAnswer(c, 441);
    return list ? list->Body<FetchPvpInfoResponse>()->records : std::vector<PvpRecordInfo>{};
  };
  const auto match = [&](uint32_t room) {
    c.Ask<PvpEnterRequest>(300, 434).roomType = room;
    const size_t entered = c.ReceivedCount();
    auto entry = LongAnswer(c, 435);
    if (entry == nullptr || entry->Body<PvpEnterResponse>()->result != 0) return false;
    auto found = LaterMessage(c, 436, entered);
    if (found == nullptr) return false;
    const PvpRoomInfo r = found->Body<PvpMatchFoundNotify>()->room;
    const size_t played = c.ReceivedCount();
    const bool easy = r.levelKey == kEasy;
    const std::vector<uint8_t> perfect(easy ? kEasyPoints : kNormalPoints, kPerfect);
    if (SongPlay(c, r.songId, r.levelKey, easy ? kEasyChart : kNormalChart, perfect, r.roomId) == nullptr) return false;
    return LaterMessage(c, 437, played) != nullptr;
  };
  uint32_t total = 0;
  EXPECT_EQ(weekRank(&total), 0u) << "no guild match yet";
  EXPECT_EQ(total, 37u);
  EXPECT_TRUE(guildMatches().empty()) << "a fresh player played none";

  ASSERT_TRUE(match(4)) << server.Output();
  EXPECT_EQ(weekRank(&total), 0u) << "a versus room is no guild match";
  EXPECT_TRUE(guildMatches().empty());

  ASSERT_TRUE(match(10)) << server.Output();
  EXPECT_EQ(weekRank(&total), 37u);
  EXPECT_EQ(total, 38u);
  const std::vector<PvpRecordInfo> rows = guildMatches();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].roomType, 10u);
  EXPECT_EQ(rows[0].outcome, 1u) << "won";
}

// [SECTION] prices of the floors

// The pass costs floor.txt's 20 diamonds, shown and kept: 39 pass once and
// the 19 left are refused (1202) with the floor unchanged; the same pass
// sent again is answered once; a pass ticket pays instead. The points box
// opened early costs its 30 gold once; short of gold its price and its
// opening are refused (1008); a box not yet full does not open as full.
TEST(OwnRecords, ThePassAndThePointsBoxArePaidOnce) {
  lbtest::TempDir data, state;
  lbtest::ServerDataWith(data, {{"player.txt", "balance 0 1200\nbalance 1 39\nbalance 2 500\nenergy 5\n"},
                                {"items.txt", lbtest::BuiltServerFile("items.txt") + "\nstart 403 1\n"}});
  lbtest::LocalServerProcess server({"--data", data.path(), "--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const auto floorOf = [](RoadClient& c) {
    c.Ask<FetchFloorInfoRequest>(300, 308);
    auto info = LongAnswer(c, 309);
    return info ? info->Body<FetchFloorInfoResponse>()->floorToken : 0u;
  };
  const auto pass = [](RoadClient& c, uint32_t serial, bool paid = true) {
    c.Ask<EnterFloorRequest>(300, 326);
    c.Request().head.word0 = serial;
    const size_t from = c.ReceivedCount();
    auto a = LongAnswer(c, 327);
    // The wallet follows a pass paid in diamonds.
    if (paid && a && a->Body<EnterFloorResponse>()->result == 0) LaterMessage(c, 352, from);
    return a ? a->Body<EnterFloorResponse>()->result : 0xFFFF;
  };
  {
    RoadClient c(server, "passer");
    EXPECT_EQ(pass(c, 0, false), 0) << server.Output();
    EXPECT_EQ(Pair(lbtest::AccountOf(state.path(), "passer").at("items").at("items"), 403, -1), 0) << "the ticket paid";
    EXPECT_EQ(Diamonds(state.path(), "passer"), 39);
    EXPECT_EQ(pass(c, 71), 0);
    EXPECT_EQ(Diamonds(state.path(), "passer"), 19) << "20 diamonds";
    EXPECT_EQ(floorOf(c), 3u);
    EXPECT_EQ(pass(c, 71), 0) << "the same pass again: its first answer";
    EXPECT_EQ(pass(c, 72), 1202) << "19 diamonds are short";
    EXPECT_EQ(Diamonds(state.path(), "passer"), 19);
    EXPECT_EQ(floorOf(c), 3u) << "no floor up";
  }
  {
    RoadClient c(server, "box-opener");
    const auto price = [&] {
      c.Ask<FetchBoxInfoRequest>(300, 380).value = 1;
      auto a = LongAnswer(c, 381);
      return a ? a->Body<FetchBoxInfoResponse>()->result : 0xFFFF;
    };
    const auto open = [&](uint8_t type) {
      c.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = type;
      auto a = LongAnswer(c, 313);
      return a ? a->Body<OpenFloorBoxResponse>()->result : 0xFFFF;
    };
    EXPECT_EQ(open(2), 1162) << "not full";
    EXPECT_EQ(price(), 0);
    EXPECT_EQ(open(3), 0);
    const auto account = lbtest::AccountOf(state.path(), "box-opener");
    // The box's first reward is 50 gold.
    EXPECT_EQ(Pair(account.at("wallet").at("balances"), 0, -1), 1200 - 30 + 50);
  }
  data.Write("player.txt", "balance 0 29\nbalance 1 0\nbalance 2 500\nenergy 5\n");
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient poor(server, "poor-opener");
  poor.Ask<FetchBoxInfoRequest>(300, 380).value = 1;
  auto price = LongAnswer(poor, 381);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->Body<FetchBoxInfoResponse>()->result, 1008);
  poor.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 3;
  auto opened = LongAnswer(poor, 313);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Body<OpenFloorBoxResponse>()->result, 1008);
  const auto poorAccount = lbtest::AccountOf(state.path(), "poor-opener");
  EXPECT_EQ(Pair(poorAccount.at("wallet").at("balances"), 0, -1), 29) << "nothing charged or granted";
}

// [SECTION] the map

// A friends' floor step passed is the map's: the next step opens, the step
// passed again or a step not yet open counts nothing, and the map stands
// after a restart.
TEST(OwnRecords, AFriendsFloorStepPassedStaysOnTheMap) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const char* me = "map-walker";
  const auto map = [&](RoadClient& c) {
    c.Ask<MapEnterRequest>(300, 490);
    auto a = LongAnswer(c, 491);
    return a ? *a->Body<MapEnterResponse>() : MapEnterResponse{};
  };
  // Step 1 plays First Light's easy chart; every note perfect meets its goal.
  const auto passStep = [&](RoadClient& c, uint32_t step) {
    if (StartAndReport(c, kFirstLight, kEasy, kEasyChart, std::vector<uint8_t>(kEasyPoints, kPerfect), 8) == nullptr)
      return false;
    FloorResultRequest& r = c.Ask<FloorResultRequest>(300, 310);
    r.playMode = 8;
    r.floorToken = step;
    r.stats.startHp = r.stats.endHp = r.hp = 1000;
    auto a = LongAnswer(c, 311);
    return a != nullptr && a->Body<FloorResultResponse>()->flag2 != 0;
  };
  {
    RoadClient c(server, me);
    EXPECT_EQ(map(c).entryCount, 0);
    ASSERT_TRUE(passStep(c, 1)) << server.Output();
    const MapEnterResponse once = map(c);
    ASSERT_EQ(once.entryCount, 1);
    EXPECT_STREQ(once.entries.at(0).openId, me) << "the step shows its passer's head";
    passStep(c, 1);
    passStep(c, 3);
    EXPECT_EQ(map(c).entryCount, 1) << "passed again, or not open: counted once";
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient c(server, me);
  EXPECT_EQ(map(c).entryCount, 1) << "after a restart";
}

// [SECTION] experience and energy

// Every floor mode's result earns 20 experience finished and 5 lost (the
// tower, a short floor, a friends' floor, the guild song); a race start
// takes an energy as every other start.
TEST(OwnRecords, EveryFloorResultEarnsExperienceAndARaceStartTakesEnergy) {
  lbtest::LocalServerProcess server({"--guild", "1001:3"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const struct {
    const char* what;
    uint8_t playMode;
    uint32_t floorId, token;
  } modes[] = {{"tower", 0, 0, 0}, {"short floor", 0, 1, 0}, {"friends' floor", 8, 0, 1}, {"guild song", 9, 0, 0}};
  for (const auto& m : modes) {
    for (bool lost : {false, true}) {
      SCOPED_TRACE(std::string(m.what) + (lost ? ", lost" : ", finished"));
      RoadClient c(server, (std::string("exp-") + m.what + (lost ? "-lost" : "")).c_str());
      FloorResultRequest& r = c.Ask<FloorResultRequest>(300, 310);
      r.playMode = m.playMode;
      r.floorId = m.floorId;
      r.floorToken = m.token;
      r.gameOver = lost ? 1 : 0;
      r.stats.hitCount = 100;
      r.stats.startHp = r.stats.endHp = r.hp = 1000;
      auto a = LongAnswer(c, 311);
      ASSERT_NE(a, nullptr) << server.Output();
      const auto* f = a->Body<FloorResultResponse>();
      EXPECT_EQ(f->value13 + f->value14 + f->value15, lost ? 5 : 20);
    }
  }
  RoadClient racer(server, "racer");
  auto start = StartAndReport(racer, kFirstLight, kNormal, kNormalChart, {}, 2);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Body<PlayResponse>()->result, 0);
  EXPECT_EQ(start->Body<PlayResponse>()->energy, 4u) << "of 5";
}

// [SECTION] survival

// A survival play's start tells the friends' runs (20 a message, weakest
// first, the friend without a run left out); the friend its rank change
// names is the one the end screen shows first (the last run below the
// player's in that order). A guest is told no friends, ranked nowhere and
// passes nobody.
TEST(OwnRecords, ASurvivalPlayPassesTheFriendsItsEndNamesAndAGuestNone) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  for (bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "a guest" : "a player with friends");
    RoadClient c(server, guest ? "survival-guest" : "survival-friend");
    const auto asGuest = [&] {
      if (guest) c.Request().head.platform = 5;
    };
    PlayRequest& start = c.Ask<PlayRequest>(107);
    asGuest();
    start.songId = kFirstLight;
    start.levelKey = kNormal;
    start.mode = 7;
    const size_t from = c.ReceivedCount();
    ASSERT_NE(LongAnswer(c, 108), nullptr);
    SurviveResultRequest& run = c.Ask<SurviveResultRequest>(300, 454);
    asGuest();
    run.activityId = 1;
    run.playSeconds = 50;
    const size_t ran = c.ReceivedCount();
    auto result = LongAnswer(c, 455);
    auto record = LaterMessage(c, 456, ran);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(record, nullptr);
    std::vector<std::pair<std::string, uint32_t>> told;
    size_t lists = 0;
    for (size_t i = from; i < c.ReceivedCount(); ++i) {
      const auto m = c.At(i);
      if (m->KeyId() != 467) continue;
      ++lists;
      for (const GamePlayerValueInfo& e : m->Body<GamePlayerListNotify>()->entries) told.emplace_back(e.openId, e.value);
    }
    const auto* r = result->Body<SurviveResultResponse>();
    const auto* n = record->Body<SurviveRecordNotify>();
    if (guest) {
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(r->value2, 0u) << "ranked among nobody";
      EXPECT_EQ(n->value5, 0) << "passed nobody";
      continue;
    }
    // survival.txt: 30 friends from 170 s down to 25 s, one without a run.
    ASSERT_EQ(told.size(), 30u);
    EXPECT_EQ(lists, 2u) << "20 a message";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end(), [](const auto& a, const auto& b) { return a.second < b.second; }));
    EXPECT_EQ(r->value2, 25u);
    ASSERT_EQ(n->value5, 1) << "a friend passed";
    auto shownFirst = std::find_if(told.rbegin(), told.rend(), [](const auto& f) { return f.second < 50; });
    ASSERT_NE(shownFirst, told.rend());
    EXPECT_EQ(shownFirst->first, n->openId) << "the friend the rank change names";
    EXPECT_EQ(shownFirst->second, 45u);
  }
}

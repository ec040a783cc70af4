// Every result is the play's own, from the real local server and the
// client's connection: the same judgements on the same chart earn the same
// score, grade, longest run and counts in every mode that plays a song; a
// goal is met by what the play did; each result's rank is the player's
// place on the list the mode ranks it on, which the screens ask for, with
// the rank change only when the play moved the player past someone; and a
// new account meets no figure it did not earn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/md5.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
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
using nettest::RoadClient;

const std::string kSongs = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";
// First Light on four lanes, normal: 253 judge points, song 1, level key 2.
const char* const kChart = "first_light/first_light_4k_nm.imd";
constexpr uint16_t kSong = 1;
constexpr uint8_t kKey = 2;
constexpr size_t kPoints = 253;
constexpr uint8_t kPerfect = 5, kMiss = 10;

// A perfect play, and one that misses every eighth note (31 misses: a
// longest run of 7, 87 in a hundred hit).
std::vector<uint8_t> PerfectPlay() { return std::vector<uint8_t>(kPoints, kPerfect); }
std::vector<uint8_t> BadPlay() {
  std::vector<uint8_t> codes = PerfectPlay();
  for (size_t i = 7; i < codes.size(); i += 8) codes[i] = kMiss;
  return codes;
}
uint16_t LongestRun(const std::vector<uint8_t>& codes) {
  uint16_t run = 0, longest = 0;
  for (uint8_t c : codes) longest = std::max(longest, run = c == kMiss ? 0 : static_cast<uint16_t>(run + 1));
  return longest;
}

// A key-mode play's start in `mode` naming First Light's normal chart and
// its reports; false when an answer did not come.
bool StartAndReport(RoadClient& c, const std::vector<uint8_t>& codes, uint8_t mode) {
  const std::string digest = MD5::OfFile(kSongs + kChart);
  PlayRequest& start = c.Ask<PlayRequest>(107);
  start.songId = kSong;
  start.levelKey = kKey;
  start.mode = mode;
  std::memcpy(start.songName, digest.data(), std::min(digest.size(), sizeof start.songName));
  if (LongAnswer(c, 108) == nullptr) return false;
  ReportRequest& report = c.Ask<ReportRequest>(109);
  for (size_t i = 0; i < codes.size(); ++i) report.notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), codes[i]});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  return LongAnswer(c, 110) != nullptr;
}

// What a result showed, and where the list its mode ranks on puts the
// player afterwards (with the score it shows there).
struct Shown {
  int32_t score = -1;
  uint8_t grade = 0;
  uint16_t combo = 0, perfect = 0, great = 0, miss = 0;
  bool goal = false;
  uint32_t rank = 0;
  bool rankChange = false;
  std::string passed;  // the player the rank change names
  uint32_t listedRank = 0, listedScore = 0;
};

// A rank list (111): its own rank, then the player's score on the page
// that holds it.
void Listed(RoadClient& c, FetchRankRequest ask, const char* me, Shown& s) {
  for (int pass = 0; pass < 2; ++pass) {
    FetchRankRequest& r = c.Ask<FetchRankRequest>(111);
    r = ask;
    r.firstIndex = static_cast<uint16_t>(pass == 0 || s.listedRank == 0 ? 0 : s.listedRank - 1);
    r.count = 25;
    auto page = LongAnswer(c, 112);
    if (page == nullptr) return;
    const auto* a = page->Body<FetchRankResponse>();
    s.listedRank = a->value12;
    for (uint16_t i = 0; i < a->wM_ushNumber; ++i)
      if (std::strcmp(a->entries[i].openId, me) == 0) s.listedScore = static_cast<uint32_t>(a->entries[i].score);
  }
}

Shown FromFloorResult(const FloorResultResponse& f) {
  Shown s;
  s.score = static_cast<int32_t>(f.value3);
  s.grade = f.flag1;
  s.combo = f.value4;
  s.perfect = f.value5;
  s.great = f.value6;
  s.miss = f.value7;
  s.goal = f.flag2 != 0;
  return s;
}

// A floor result (310) of the reported play, with the end HP the play
// kept of its start's 1000.
std::shared_ptr<MessageRecord> FloorResult(RoadClient& c, uint8_t playMode, uint32_t floorId, uint32_t token,
                                           uint32_t endHp) {
  FloorResultRequest& r = c.Ask<FloorResultRequest>(300, 310);
  r.playMode = playMode;
  r.floorId = floorId;
  r.floorToken = token;
  r.stats.startHp = 1000;
  r.stats.endHp = endHp;
  r.hp = endHp;
  return LongAnswer(c, 311);
}

// The end HP a play keeps: all of it without a miss.
uint32_t EndHp(const std::vector<uint8_t>& codes) {
  return std::count(codes.begin(), codes.end(), kMiss) == 0 ? 1000u : 640u;
}

// A floor mode's play: its start in `mode`, its reports and its result
// (310 of `mode`, 0 for the tower and short floors); the answer (null when
// none came) and what it showed.
std::shared_ptr<MessageRecord> PlayFloor(RoadClient& c, const std::vector<uint8_t>& codes, uint8_t mode,
                                         uint32_t floorId, uint32_t token, Shown& s) {
  if (!StartAndReport(c, codes, mode)) return nullptr;
  auto answer = FloorResult(c, mode == 1 ? 0 : mode, floorId, token, EndHp(codes));
  if (answer != nullptr) s = FromFloorResult(*answer->Body<FloorResultResponse>());
  return answer;
}

// [SECTION] the modes that play a key-mode song

Shown SongPlay(RoadClient& c, const std::vector<uint8_t>& codes, const char* me) {
  Shown s;
  if (!StartAndReport(c, codes, 0)) return s;
  GameScoreRequest& result = c.Ask<GameScoreRequest>(214);
  result.songId = kSong;
  result.modeKey = kKey;
  const size_t from = c.ReceivedCount();
  auto answer = LongAnswer(c, 215);
  auto notice = LaterMessage(c, 216, from);
  if (answer == nullptr || notice == nullptr) return s;
  const auto* a = answer->Body<GameScoreResponse>();
  s.score = a->score;
  s.grade = a->grade;
  s.combo = a->maxCombo;
  s.perfect = a->perfectCount;
  s.great = a->greatCount;
  s.miss = a->missCount;
  s.goal = true;
  const auto* n = notice->Body<SongRankChangeNotify>();
  s.rank = n->rankPosition;
  s.rankChange = n->flag5 != 0;
  s.passed = n->text7;
  FetchRankRequest ask;
  ask.songId = kSong;
  ask.levelKey = kKey;
  ask.rankKind = 2;
  Listed(c, ask, me, s);
  return s;
}

// The tower's first floor (node 1005: a run of at least 30).
Shown TowerPlay(RoadClient& c, const std::vector<uint8_t>& codes, const char* me) {
  Shown s;
  const size_t from = c.ReceivedCount();
  if (PlayFloor(c, codes, 1, 0, 0, s) == nullptr) return s;
  if (auto change = c.Find(328, from)) {
    s.rank = change->Body<FloorPlayerInfoNotify>()->value2;
    s.rankChange = change->Body<FloorPlayerInfoNotify>()->flag != 0;
    s.passed = change->Body<FloorPlayerInfoNotify>()->openId;
  }
  for (uint16_t start : {0, 25}) {
    FetchFloorRankRequest& ask = c.Ask<FetchFloorRankRequest>(300, 324);
    ask.kind = 10;
    ask.start = start;
    ask.count = 25;
    auto page = LongAnswer(c, 325);
    if (page == nullptr) return s;
    s.listedRank = page->Body<FetchFloorRankResponse>()->value1;
    for (const WeekRankPlayerInfo& e : page->Body<FetchFloorRankResponse>()->entries)
      if (std::strcmp(e.openId, me) == 0) s.listedScore = e.score;
  }
  return s;
}

// Short floor 7, on node 1003: finish with full HP.
Shown ShortPlay(RoadClient& c, const std::vector<uint8_t>& codes, const char*) {
  Shown s;
  if (PlayFloor(c, codes, 1, 7, 0, s) == nullptr) return s;
  FetchFloorRankRequest& ask = c.Ask<FetchFloorRankRequest>(300, 324);
  ask.kind = 12;
  ask.start = 0;
  ask.count = 25;
  if (auto page = LongAnswer(c, 325)) {
    s.listedRank = page->Body<FetchFloorRankResponse>()->value1;
    s.listedScore = page->Body<FetchFloorRankResponse>()->value2;
  }
  s.rank = s.listedRank;  // the short floors' result names no rank
  return s;
}

// Map step 3, friends' floor 3: nine in ten notes hit.
Shown FriendsFloorPlay(RoadClient& c, const std::vector<uint8_t>& codes, const char* me) {
  Shown s;
  const size_t from = c.ReceivedCount();
  auto answer = PlayFloor(c, codes, 8, 0, 3, s);
  if (answer == nullptr) return s;
  const auto* f = answer->Body<FloorResultResponse>();
  s.rank = f->value17;
  s.rankChange = f->value16 != 0;
  // The rank change follows the result's answer.
  if (auto notice = s.rankChange ? LaterMessage(c, 216, from) : nullptr)
    s.passed = notice->Body<SongRankChangeNotify>()->text7;
  FetchFriendFloorRankRequest& ask = c.Ask<FetchFriendFloorRankRequest>(300, 499);
  ask.kind = 19;
  ask.floor = 3;
  ask.count = 25;
  if (auto page = LongAnswer(c, 500)) {
    const auto* r = page->Body<FetchFriendFloorRankResponse>();
    s.listedRank = r->value2;
    for (const FloorRankPlayerInfo& e : r->entries)
      if (std::strcmp(e.openId, me) == 0) s.listedScore = e.score;
  }
  return s;
}

// The guild song (table 39's first: a run of at least 30), for a member
// of Night Owls.
Shown GuildSongPlay(RoadClient& c, const std::vector<uint8_t>& codes, const char* me) {
  Shown s;
  if (PlayFloor(c, codes, 9, 0, 0, s) == nullptr) return s;
  FetchGuildPageRequest& ask = c.Ask<FetchGuildPageRequest>(300, 547);
  ask.kind = 1;
  ask.count = 20;
  if (auto page = LongAnswer(c, 548)) {
    const auto& entries = page->Body<FetchGuildPageResponse>()->entries;
    for (size_t i = 0; i < entries.size(); ++i)
      if (std::strcmp(entries[i].openId, me) == 0) {
        s.listedRank = static_cast<uint32_t>(i + 1);
        s.listedScore = entries[i].score;
      }
  }
  s.rank = s.listedRank;  // the guild song's result names no rank
  return s;
}

// Race 3, kind 1 (signed up first), on First Light's normal chart, one of
// its race songs; its race value is the player's place in the race's
// ranking, its race best and the race song list's evaluation the
// account's.
Shown RacePlay(RoadClient& c, const std::vector<uint8_t>& codes, const char* me) {
  Shown s;
  RaceApplyRequest& apply = c.Ask<RaceApplyRequest>(300, 314);
  apply.raceId = 3;
  apply.division = 1;
  if (LongAnswer(c, 315) == nullptr || !StartAndReport(c, codes, 3)) return s;
  RaceResultRequest& r = c.Ask<RaceResultRequest>(300, 320);
  r.raceId = 3;
  r.songId = kSong;
  r.levelKey = kKey;
  auto answer = LongAnswer(c, 321);
  if (answer == nullptr) return s;
  const auto* a = answer->Body<RaceResultResponse>();
  s.score = static_cast<int32_t>(a->value3);
  s.grade = a->flag4;
  s.combo = LongestRun(codes);  // the race's evaluation carries no counts
  s.perfect = static_cast<uint16_t>(std::count(codes.begin(), codes.end(), kPerfect));
  s.miss = static_cast<uint16_t>(std::count(codes.begin(), codes.end(), kMiss));
  s.goal = true;
  s.rank = a->value5;
  FetchRankRequest ask;
  ask.rankKind = 4;
  ask.value1 = 3;
  ask.value2 = 1;
  Listed(c, ask, me, s);
  FetchMusicInfoRequest& best = c.Ask<FetchMusicInfoRequest>(300, 338);
  best.raceId = 3;
  best.songId = kSong;
  best.levelKey = kKey;
  auto shownBest = LongAnswer(c, 339);
  c.Ask<GALA2013GetSongRequest>(300, 318).raceId = 3;
  auto songs = LongAnswer(c, 319);
  if (shownBest == nullptr || songs == nullptr) return s;
  EXPECT_EQ(shownBest->Body<FetchMusicInfoResponse>()->value1, a->value3) << "the race best shown";
  // The chart played shows the grade; the other race song none yet.
  for (const RaceSongInfo& song : songs->Body<GALA2013GetSongResponse>()->songs)
    EXPECT_EQ(song.value2, song.songId == kSong && song.value1 == kKey ? a->flag4 : 0)
        << song.songId << ":" << int{song.value1};
  return s;
}

struct Mode {
  const char* name;
  std::function<Shown(RoadClient&, const std::vector<uint8_t>&, const char*)> play;
  bool scoresTheSong;  // its figures are the song result's
};

}  // namespace

// A table of the modes that play First Light's normal chart, a play with
// misses and a perfect one each on a fresh account: the figures are the
// song result's for the same judgements, the goal the play's own, the rank
// the list's, the rank change only for a place gained past someone.
TEST(ResultFigures, EveryModeScoresThePlayAndRanksItOnItsOwnList) {
  lbtest::TempDir data;
  // The tower's first floor and short floor 7 play the chart above: node
  // 1005 asks for a run of 30, node 1003 for full HP.
  lbtest::ServerDataWith(data, {{"floor.txt", "node 1 1005 1 2\nnode 2 1003 1 2\nshort 7 0 600 1003 2\npoints 5\n"
                                               "shortrank 30\n"},
                                 {"race.txt", "division 3 1\nsongs 3 1 1:2 2:6\nranking 3 1 118\n"}});
  lbtest::LocalServerProcess server({"--data", data.path(), "--guild", "1001:3"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;

  const std::vector<uint8_t> bad = BadPlay(), perfect = PerfectPlay();
  RoadClient reference(server, "reference");
  const Shown badSong = SongPlay(reference, bad, "reference");
  ASSERT_GT(badSong.score, 0) << server.Output();
  EXPECT_EQ(badSong.grade, 1) << "87 in a hundred hit, 31 missed: D";
  EXPECT_EQ(badSong.combo, 7);
  EXPECT_EQ(badSong.miss, 31);

  const Mode modes[] = {
      {"song", SongPlay, true},          {"tower", TowerPlay, true},       {"short floor", ShortPlay, true},
      {"friends' floor", FriendsFloorPlay, true}, {"guild song", GuildSongPlay, true}, {"race", RacePlay, false},
  };
  // Whether each goal is met, and where each list places the play (0: not
  // ranked), by mode, for the play with misses and the perfect one.
  const struct {
    bool goal[2];
    uint32_t rank[2];
    bool change[2];
    const char* passed;  // by the perfect play
  } expected[] = {
      // The first tab's 30 players score 99000 down to 55500: the perfect
      // play passes them all.
      {{true, true}, {31, 1}, {false, true}, "rank-player-1"},
      // 30 friends score 300000 down to 39000 in floor score; a floor the
      // goal refused is not passed and earns none.
      {{false, true}, {0, 31}, {false, false}, ""},
      // The short floors' friends: 195000 down to 50000 a week.
      {{false, true}, {0, 15}, {false, false}, ""},
      // Friends' floor 3: seven friends scaled onto its chart, the first at
      // its maximum: the perfect play draws level with them all, and is
      // ranked ahead.
      {{false, true}, {8, 1}, {false, true}, "friend-01"},
      // Night Owls' members: 98400, 91200, 64300, 31000.
      {{false, true}, {4, 1}, {false, false}, ""},
      // Race 3's first kind: 118 racers from 980000 down to 617300.
      {{true, true}, {119, 119}, {false, false}, ""},
  };
  for (size_t m = 0; m < std::size(modes); ++m) {
    for (int p = 0; p < 2; ++p) {
      const std::vector<uint8_t>& codes = p == 0 ? bad : perfect;
      const std::string me = std::string("fresh-") + std::to_string(m) + (p == 0 ? "-bad" : "-perfect");
      SCOPED_TRACE(std::string(modes[m].name) + (p == 0 ? ", with misses" : ", perfect"));
      RoadClient c(server, me.c_str());
      const Shown s = modes[m].play(c, codes, me.c_str());
      ASSERT_GE(s.score, 0) << server.Output();
      if (p == 0) {
        EXPECT_EQ(s.score, badSong.score);
        EXPECT_EQ(s.grade, badSong.grade);
      } else {
        EXPECT_EQ(s.score, 129060) << "the chart's maximum";
        EXPECT_EQ(s.grade, 7);
      }
      EXPECT_EQ(s.combo, LongestRun(codes)) << "the longest run";
      if (modes[m].scoresTheSong) {
        EXPECT_EQ(s.perfect, kPoints - (p == 0 ? 31 : 0));
        EXPECT_EQ(s.great, 0);
        EXPECT_EQ(s.miss, p == 0 ? 31 : 0);
      }
      EXPECT_EQ(s.goal, expected[m].goal[p]);
      EXPECT_EQ(s.rank, expected[m].rank[p]) << "the place its result names";
      EXPECT_EQ(s.listedRank, s.rank) << "the list the screens ask for";
      if (s.listedRank != 0) { EXPECT_EQ(s.listedScore, m == 1 ? 1253u : static_cast<uint32_t>(s.score)) << "its best"; }
      EXPECT_EQ(s.rankChange, expected[m].change[p]);
      if (s.rankChange) { EXPECT_EQ(s.passed, expected[m].passed); }
    }
  }
}

namespace {

struct SurvivalRun {
  uint32_t rank = 0, percent = 0;
  bool newBest = false, rankChange = false;
  std::string passed;
  uint32_t listedRank = 0, listedBest = 0;
};

// A survival run of `seconds`, then the start screen's own record.
SurvivalRun Survive(RoadClient& c, uint32_t seconds) {
  SurvivalRun run;
  SurviveResultRequest& r = c.Ask<SurviveResultRequest>(300, 454);
  r.activityId = 1;
  r.playSeconds = seconds;
  const size_t from = c.ReceivedCount();
  auto answer = LongAnswer(c, 455);
  auto record = LaterMessage(c, 456, from);
  if (answer == nullptr || record == nullptr) return run;
  run.rank = answer->Body<SurviveResultResponse>()->value2;
  run.percent = answer->Body<SurviveResultResponse>()->percent;
  run.newBest = answer->Body<SurviveResultResponse>()->flag != 0;
  run.rankChange = record->Body<SurviveRecordNotify>()->value5 != 0;
  run.passed = record->Body<SurviveRecordNotify>()->openId;
  SurviveBeginRequest& page = c.Ask<SurviveBeginRequest>(300, 452);
  page.activityId = 1;
  page.count = 25;
  if (auto own = LongAnswer(c, 453)) {
    run.listedRank = own->Body<SurviveBeginResponse>()->value2;
    run.listedBest = own->Body<SurviveBeginResponse>()->value3;
  }
  return run;
}

// A PaPa play of First Light, easy: `hits` best-grade notes, then
// `misses`; the result's score and misses, its rank answer, and the
// player's place on the song's list.
struct PaPaRun {
  uint32_t score = 0, misses = 0, rank = 0, kind = 0, listedRank = 0;
  std::string passed;
};
PaPaRun PaPaPlay(RoadClient& c, uint16_t hits, uint16_t misses, const char* me) {
  PaPaRun run;
  size_t from = 0;
  auto answer = nettest::PlayPaPa(c, 1, 1, hits, misses, &from);
  if (answer == nullptr) return run;
  auto rank = LaterMessage(c, 414, from);
  if (answer == nullptr || rank == nullptr) return run;
  run.score = answer->Body<PaPaResultResponse>()->value1;
  run.misses = answer->Body<PaPaResultResponse>()->value12;
  run.rank = rank->Body<PaPaPlayerInfoNotify>()->value1;
  run.kind = rank->Body<PaPaPlayerInfoNotify>()->kind;
  run.passed = rank->Body<PaPaPlayerInfoNotify>()->openId;
  FetchRankRequest& ask = c.Ask<FetchRankRequest>(111);
  ask.songId = 1;
  ask.levelKey = 1;
  ask.rankKind = 15;
  ask.count = 25;
  if (auto page = LongAnswer(c, 112)) {
    const auto* a = page->Body<FetchRankResponse>();
    for (uint16_t i = 0; i < a->wM_ushNumber; ++i)
      if (std::strcmp(a->entries[i].openId, me) == 0) run.listedRank = i + 1u;
  }
  return run;
}

}  // namespace

// Survival and PaPa, a poor and a strong play each on a fresh account: the
// place each result names is the list's, the share of friends beaten and
// the new best the run's own, the rank change only past someone with a
// figure (the friend without a run is no one passed).
TEST(ResultFigures, SurvivalAndPaPaRankByTheirOwnBest) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  {
    RoadClient c(server, "survivor-short");
    // 30 friends from 170 s down to 25 s, one without a run.
    const SurvivalRun first = Survive(c, 12);
    EXPECT_EQ(first.rank, 31u);
    EXPECT_EQ(first.percent, 100u / 31u) << "better than the friend without a run only";
    EXPECT_TRUE(first.newBest);
    EXPECT_FALSE(first.rankChange);
    EXPECT_EQ(first.listedRank, 31u);
    EXPECT_EQ(first.listedBest, 12u);
    const SurvivalRun worse = Survive(c, 10);
    EXPECT_EQ(worse.rank, 31u);
    EXPECT_FALSE(worse.newBest);
    EXPECT_EQ(worse.listedBest, 12u) << "the best stays";
  }
  {
    RoadClient c(server, "survivor-long");
    const SurvivalRun run = Survive(c, 200);
    EXPECT_EQ(run.rank, 1u);
    EXPECT_EQ(run.percent, 100u);
    EXPECT_TRUE(run.rankChange);
    EXPECT_EQ(run.passed, "friend-01");
    EXPECT_EQ(run.listedRank, 1u);
  }
  {
    // First Light's easy list: 520, 488, 412 (12 a best note).
    RoadClient c(server, "papa-poor");
    const PaPaRun run = PaPaPlay(c, 30, 10, "papa-poor");
    EXPECT_EQ(run.score, 360u);
    EXPECT_EQ(run.misses, 10u);
    EXPECT_EQ(run.rank, 4u);
    EXPECT_EQ(run.kind, 0u) << "no rank change";
    EXPECT_EQ(run.listedRank, 4u);
  }
  {
    RoadClient c(server, "papa-strong");
    const PaPaRun run = PaPaPlay(c, 45, 0, "papa-strong");
    EXPECT_EQ(run.score, 540u);
    EXPECT_EQ(run.rank, 1u);
    EXPECT_EQ(run.kind, 1u);
    EXPECT_EQ(run.passed, "friend-mira");
    EXPECT_EQ(run.listedRank, 1u);
  }
}

// A PaPa play is bounded by its chart's judge points, which the server reads
// from the package it serves (First Light, easy: 53 points): every point
// reported at the best grade is all perfect (2), one of them lesser all
// combo (1); a point left unreported earns neither though nothing was
// missed; reports past the chart are not counted, so the score stays the
// chart's maximum. A server started again knows no running play and
// bounds the reports by the chart the result names.
TEST(ResultFigures, APaPaPlayIsBoundedByItsChartsJudgePoints) {
  constexpr uint16_t kPaPaPoints = 53;
  const struct {
    const char* what;
    uint16_t reported;
    bool oneLesser;
    bool restart;  // between the play's start and its reports
    uint32_t score;
    uint8_t achievement;
  } cases[] = {
      {"every point at the best grade", kPaPaPoints, false, false, 12u * kPaPaPoints, 2},
      {"one point lesser", kPaPaPoints, true, false, 12u * (kPaPaPoints - 1) + 10, 1},
      {"a point left unreported", kPaPaPoints - 1, false, false, 12u * (kPaPaPoints - 1), 0},
      {"reports past the chart", kPaPaPoints + 40, false, false, 12u * kPaPaPoints, 2},
      {"reports past the chart, the server started again", kPaPaPoints + 40, false, true, 12u * kPaPaPoints, 2},
  };
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = std::make_unique<RoadClient>(server, "papa-bounds");
    PaPaPlayRequest& start = c->Ask<PaPaPlayRequest>(300, 387);
    start.songId = 1;
    start.difficulty = 1;
    ASSERT_NE(LongAnswer(*c, 388), nullptr);
    if (k.restart) {
      c.reset();
      ASSERT_TRUE(server.Restart()) << server.Output();
      c = std::make_unique<RoadClient>(server, "papa-bounds");
    }
    // In pieces of 200, as the game sends them; the wire carries the grade + 1.
    for (uint16_t first = 0; first < k.reported; first += 200) {
      PaPaReportRequest& report = c->Ask<PaPaReportRequest>(300, 389);
      for (uint16_t i = first; i < std::min<int>(first + 200, k.reported); ++i)
        report.notes.push_back(PaPaNoteJudgement{i, uint8_t(k.oneLesser && i == 3 ? 2 : 1)});
      report.noteCount = static_cast<uint16_t>(report.notes.size());
      ASSERT_NE(LongAnswer(*c, 390), nullptr);
    }
    PaPaResultRequest& result = c->Ask<PaPaResultRequest>(300, 391);
    result.songId = 1;
    result.difficulty = 1;
    auto answer = LongAnswer(*c, 392);
    ASSERT_NE(answer, nullptr);
    const auto* a = answer->Body<PaPaResultResponse>();
    EXPECT_EQ(a->value1, k.score);
    EXPECT_EQ(a->flag2, k.achievement) << "0 none, 1 all combo, 2 all perfect";
    EXPECT_EQ(a->value12, 0) << "nothing missed";
    EXPECT_EQ(a->value9 + a->value10, std::min<uint16_t>(k.reported, kPaPaPoints));
  }
}

// A new account's first screens: no pass used, every short floor on its
// first node with an empty points box, no place on the floor, short floor,
// survival, race or guild song lists, no race best or race grade, a new
// guild without activity and so without an area rank; a member row shows
// a player's level as its account holds it, its own or another's.
TEST(ResultFigures, ANewAccountHasEarnedNothing) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "newcomer");
  c.Ask<FloorStartRequest>(300, 377).floorToken = 1;
  auto offer = LongAnswer(c, 378);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Body<FloorStartResponse>()->value1, 0) << "passes used today";

  c.Ask<FetchShortFloorRequest>(300, 373);
  auto shorts = LongAnswer(c, 374);
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(shorts->Body<FetchShortFloorResponse>()->collected, 0u);
  for (const ShortFloorInfo& f : shorts->Body<FetchShortFloorResponse>()->floors) {
    EXPECT_EQ(f.progress, 1u) << f.floorId;
    EXPECT_EQ(f.boxReady, 0) << f.floorId;
  }
  for (uint8_t kind : {10, 11, 12}) {
    FetchFloorRankRequest& ask = c.Ask<FetchFloorRankRequest>(300, 324);
    ask.kind = kind;
    ask.count = 25;
    auto page = LongAnswer(c, 325);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Body<FetchFloorRankResponse>()->value1, 0u) << "floor rank kind " << int{kind};
    for (const WeekRankPlayerInfo& e : page->Body<FetchFloorRankResponse>()->entries)
      EXPECT_STRNE(e.openId, "newcomer") << int{kind};
  }
  FetchFriendFloorRankRequest& mainPage = c.Ask<FetchFriendFloorRankRequest>(300, 499);
  mainPage.kind = 18;
  mainPage.count = 25;
  auto friends = LongAnswer(c, 500);
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(friends->Body<FetchFriendFloorRankResponse>()->value2, 0u) << "the main page's friends";
  FetchRankRequest& everyone = c.Ask<FetchRankRequest>(111);
  everyone.rankKind = 20;
  everyone.count = 25;
  auto floorRanking = LongAnswer(c, 112);
  ASSERT_NE(floorRanking, nullptr);
  EXPECT_EQ(floorRanking->Body<FetchRankResponse>()->value12, 0u) << "everyone's floor ranking";
  SurviveBeginRequest& survival = c.Ask<SurviveBeginRequest>(300, 452);
  survival.activityId = 1;
  survival.count = 25;
  auto record = LongAnswer(c, 453);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Body<SurviveBeginResponse>()->value2, 0u) << "rank among friends";
  EXPECT_EQ(record->Body<SurviveBeginResponse>()->value3, 0u) << "best seconds";

  // The first race (everyone takes part): no best, no grade, no place.
  FetchMusicInfoRequest& best = c.Ask<FetchMusicInfoRequest>(300, 338);
  best.raceId = 1;
  best.songId = 2;
  best.levelKey = 12;
  auto raceBest = LongAnswer(c, 339);
  ASSERT_NE(raceBest, nullptr);
  EXPECT_EQ(raceBest->Body<FetchMusicInfoResponse>()->value1, 0u);
  c.Ask<GALA2013GetSongRequest>(300, 318).raceId = 1;
  auto songs = LongAnswer(c, 319);
  ASSERT_NE(songs, nullptr);
  ASSERT_FALSE(songs->Body<GALA2013GetSongResponse>()->songs.empty());
  for (const RaceSongInfo& s : songs->Body<GALA2013GetSongResponse>()->songs) EXPECT_EQ(s.value2, 0) << s.songId;
  FetchRankRequest& race = c.Ask<FetchRankRequest>(111);
  race.rankKind = 4;
  race.value1 = 1;
  race.value2 = 1;
  race.count = 25;
  auto ranking = LongAnswer(c, 112);
  ASSERT_NE(ranking, nullptr);
  EXPECT_EQ(ranking->Body<FetchRankResponse>()->value12, 0u);

  // A new guild: no activity, no area rank, no guild song scores.
  CreateGuildRequest& create = c.Ask<CreateGuildRequest>(300, 502);
  std::snprintf(create.guildName, sizeof create.guildName, "%s", "Fresh Start");
  create.area = 2;
  auto made = LongAnswer(c, 503);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->Body<CreateGuildResponse>()->result, 0);
  c.Ask<FetchMyGuildRankRequest>(300, 549).area = 2;
  auto areaRank = LongAnswer(c, 550);
  ASSERT_NE(areaRank, nullptr);
  EXPECT_EQ(areaRank->Body<FetchMyGuildRankResponse>()->result, 0);
  EXPECT_EQ(areaRank->Body<FetchMyGuildRankResponse>()->rank, 0u) << "not ranked";
  FetchGuildPageRequest& songRank = c.Ask<FetchGuildPageRequest>(300, 547);
  songRank.kind = 1;
  songRank.count = 20;
  auto noBests = LongAnswer(c, 548);
  ASSERT_NE(noBests, nullptr);
  EXPECT_EQ(noBests->Body<FetchGuildPageResponse>()->result, 0) << "a guild without bests lists nobody";
  EXPECT_EQ(noBests->Body<FetchGuildPageResponse>()->total, 0);

  // Four finished songs (32 experience each) take a player to level 2; its
  // member row says so, to itself and to a member of its guild.
  RoadClient climber(server, "climber");
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(StartAndReport(climber, {}, 0));
    GameScoreRequest& result = climber.Ask<GameScoreRequest>(214);
    result.songId = kSong;
    result.modeKey = kKey;
    ASSERT_NE(LongAnswer(climber, 215), nullptr);
  }
  RoadClient joiner(server, "newcomer-2");
  for (RoadClient* player : {&climber, &joiner}) {
    player->Ask<GuildApplyRequest>(300, 504).guildId = LongId{0, 1002};  // Lane Runners take anyone
    ASSERT_NE(LongAnswer(*player, 505), nullptr);
  }
  for (RoadClient* viewer : {&climber, &joiner}) {
    viewer->Ask<FetchGuildMembersRequest>(300, 522);
    auto members = LongAnswer(*viewer, 523);
    ASSERT_NE(members, nullptr);
    std::map<std::string, uint32_t> levels;
    for (const GuildMemberEntryInfo& m : members->Body<FetchGuildMembersResponse>()->members) levels[m.openId] = m.level;
    EXPECT_EQ(levels["climber"], 2u) << (viewer == &climber ? "its own level" : "another player's level");
    EXPECT_EQ(levels["newcomer-2"], 1u);
    EXPECT_EQ(levels["guild-lane-2"], 12u) << "a simulated member's, as guild.txt has it";
  }
}

// Nothing owned for good is sold or won: a score offer of Tide Gift to a
// player who owns it for good is refused and takes nothing, an offer of a
// song no longer sold is refused, and a floor box passes a song the player
// owns over for its next reward (a box of nothing else opens nothing).
TEST(ResultFigures, NothingOwnedForGoodIsSoldOrWon) {
  lbtest::TempDir dir, state;
  lbtest::ServerDataWith(dir, {{"songs.txt", "owned 1 2 4 5 6 9\nbought 1 2 7 12\n"},
                               {"floor.txt", "node 1 1001 1 1\nreward row 3 5\nreward kind 1 50\n"}});
  lbtest::LocalServerProcess server({"--data", dir.path(), "--state", state.path(), "--floor-start", "6:box"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "owner");
  const auto offer = [&](uint32_t id) {
    c.Ask<PvpScoreQueryRequest>(300, 470).value = id;
    auto a = LongAnswer(c, 471);
    return a ? static_cast<int>(a->Body<PvpScoreQueryResponse>()->result) : -1;
  };
  const auto before = lbtest::AccountOf(state.path(), "owner");
  EXPECT_EQ(offer(1), 1163) << "30 days of Tide Gift, owned for good";
  EXPECT_EQ(offer(2), 1163) << "7 days of it, for diamonds";
  EXPECT_EQ(offer(4), 1) << "a song no longer sold";
  EXPECT_EQ(lbtest::AccountOf(state.path(), "owner"), before) << "nothing charged, nothing granted";

  c.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 0;
  auto box = LongAnswer(c, 313);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Body<OpenFloorBoxResponse>()->result, 0);
  EXPECT_EQ(box->Body<OpenFloorBoxResponse>()->kind, 1) << "Tide Gift passed over for the gold";
  EXPECT_EQ(box->Body<OpenFloorBoxResponse>()->value1, 50u);

  lbtest::TempDir onlySongs, state2;
  lbtest::ServerDataWith(onlySongs, {{"songs.txt", "owned 1 2 4 5 6 9\n"}, {"floor.txt", "node 1 1001 1 1\nreward row 3 5\n"}});
  lbtest::LocalServerProcess second({"--data", onlySongs.path(), "--state", state2.path(), "--floor-start", "6:box"});
  ASSERT_TRUE(second.Ready()) << second.Output();
  RoadClient d(second, "owner");
  d.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 0;
  auto refused = LongAnswer(d, 313);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Body<OpenFloorBoxResponse>()->result, 1) << "no prize the player does not own";
  d.Ask<FetchFloorInfoRequest>(300, 308);
  auto info = LongAnswer(d, 309);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Body<FetchFloorInfoResponse>()->flag, 1) << "the box still waits";
}

// Results against lists that hold no one to place the player among, and
// reports that lie: a rank list without other players places a scoring
// play first and passes no one; a play that scores nothing is not placed;
// a play of a guild whose song nobody scored yet heads the guild's list;
// reports past the chart's judge points are not counted, so no result
// exceeds the chart's maximum.
TEST(ResultFigures, EmptyListsAndReportsPastTheChart) {
  lbtest::TempDir dir;
  lbtest::ServerDataWith(dir, {{"ranks.txt", "list 2 0 1000 0\n"}});
  lbtest::LocalServerProcess server({"--data", dir.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const struct {
    const char* what;
    std::vector<uint8_t> codes;
    uint32_t rank;
  } cases[] = {
      {"a scoring play on an empty list", BadPlay(), 1},
      {"a play that missed everything", std::vector<uint8_t>(kPoints, kMiss), 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string me = std::string("alone-") + std::to_string(k.rank);
    RoadClient c(server, me.c_str());
    const Shown s = SongPlay(c, k.codes, me.c_str());
    EXPECT_EQ(s.rank, k.rank);
    EXPECT_FALSE(s.rankChange);
    EXPECT_EQ(s.listedRank, k.rank);
  }

  RoadClient liar(server, "liar");
  std::vector<uint8_t> tooMany(kPoints + 47, kPerfect);
  ASSERT_TRUE(StartAndReport(liar, tooMany, 0));
  GameScoreRequest& result = liar.Ask<GameScoreRequest>(214);
  result.songId = kSong;
  result.modeKey = kKey;
  auto answer = LongAnswer(liar, 215);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->Body<GameScoreResponse>()->score, 129060) << "the chart's maximum, not above";
  EXPECT_EQ(answer->Body<GameScoreResponse>()->perfectCount, kPoints);
  EXPECT_EQ(answer->Body<GameScoreResponse>()->maxCombo, kPoints);

  // A guild of its own: no member has a guild song score.
  RoadClient founder(server, "founder");
  CreateGuildRequest& create = founder.Ask<CreateGuildRequest>(300, 502);
  std::snprintf(create.guildName, sizeof create.guildName, "%s", "Solo Band");
  create.area = 3;
  ASSERT_NE(LongAnswer(founder, 503), nullptr);
  const Shown played = GuildSongPlay(founder, BadPlay(), "founder");
  EXPECT_EQ(played.rank, 1u) << "alone on its guild's list";
  EXPECT_EQ(played.listedScore, static_cast<uint32_t>(played.score));
}

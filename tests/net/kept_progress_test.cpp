// What the player does stays the player's, and the world it plays in
// stays within its own rules, through the real local server and the
// client's connection: the map's stars (a step's result, the friends it
// invites) carry it through every step of the level and outlive a
// restart; a race sign-up and the versus rank level with its points are
// kept; the rank lists place the player by its own figure of their chart
// (its PaPa best on the PaPa lists), a guest on no friends' list; every
// listed player's score and counts are a play of the chart it is listed
// on; a rank list of an unknown kind is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "road_client.h"
#include "road_plays.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nettest::LaterMessage;
using nettest::LongAnswer;
using nettest::RankPage;
using nettest::RoadClient;

constexpr uint16_t kFirstLight = 1;
constexpr uint8_t kGuest = 5;
// First Light on four lanes, easy: 177 judge points, 83460 at most; its
// PaPa chart of difficulty 1: 53 notes, 12 points at best each.
constexpr uint8_t kEasy = 1;
constexpr int kEasyPoints = 177, kPaPaNotes = 53;
constexpr uint32_t kEasyMaximum = 83460, kPaPaMaximum = 12 * kPaPaNotes;
const char* const kEasyChart = "first_light/first_light_4k_ez.imd";

// The profile's rule: SSS 5 stars down to B 1.
uint32_t StarsOf(uint8_t grade) { return grade > 2 ? grade - 2u : 0u; }

MapEnterResponse Map(RoadClient& c) {
  c.Ask<MapEnterRequest>(300, 490);
  auto a = LongAnswer(c, 491);
  return a ? *a->Body<MapEnterResponse>() : MapEnterResponse{};
}

// A friends' floor result of map step `step` without reports: `hits` and
// `misses` played out on the step's chart (a hit count past the chart's
// judge points plays all of them). Its answer.
FloorResultResponse StepResult(RoadClient& c, uint32_t step, uint32_t hits, uint32_t misses) {
  FloorResultRequest& r = c.Ask<FloorResultRequest>(300, 310);
  r.playMode = 8;
  r.floorToken = step;
  r.stats.hitCount = hits;
  r.stats.missCount = misses;
  r.stats.startHp = r.stats.endHp = r.hp = 1000;
  auto a = LongAnswer(c, 311);
  return a ? *a->Body<FloorResultResponse>() : FloorResultResponse{};
}

// An invitation to the friends' floors; its result code (498), the map
// progress it sent (491) in `map` when there was one.
uint16_t Invite(RoadClient& c, const char* friendId, MapEnterResponse* map = nullptr) {
  std::strncpy(c.Ask<FriendsFloorInviteRequest>(300, 497).friendOpenId, friendId, 63);
  const size_t from = c.ReceivedCount();
  auto a = LongAnswer(c, 498);
  if (a == nullptr) return 9999;
  if (map != nullptr) {
    auto sent = c.Find(491, from);
    *map = sent ? *sent->Body<MapEnterResponse>() : MapEnterResponse{};
  }
  return a->Body<FriendsFloorInviteResponse>()->result;
}

// Every row of a kind's list, page by page.
std::vector<RankPlayerInfo> WholeList(RoadClient& c, uint8_t kind, uint16_t song, uint8_t key,
                                      uint32_t* ownRank = nullptr) {
  std::vector<RankPlayerInfo> rows;
  for (uint16_t first = 0; first < 200; first += 25) {
    const FetchRankResponse page = RankPage(c, kind, song, key, first);
    if (ownRank != nullptr) *ownRank = page.value12;
    rows.insert(rows.end(), page.entries, page.entries + page.wM_ushNumber);
    if (page.wM_ushNumber < 25) break;
  }
  return rows;
}

}  // namespace

// [SECTION] the map

// A weak result passes the first step with too few stars for the second,
// which stays shut; the friends invited bring its friend bonus (once each,
// a stranger none) and the map hears of each star at once; from there every
// step's result earns its grade's stars (a replay only what it betters)
// and the player climbs all twenty steps. With none left an invitation is
// refused; the steps and stars outlive a restart.
TEST(KeptProgress, TheMapsStarsCarryThePlayerThroughEveryStep) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const char* me = "map-climber";
  constexpr uint32_t kAll = 5000;  // hits past every chart's judge points: all perfect
  uint32_t stars = 0;
  MapEnterResponse map;
  {
    RoadClient c(server, me);
    map = Map(c);
    EXPECT_EQ(map.entryCount, 0);
    EXPECT_EQ(map.starCount, 0u) << "map.txt's new player";

    const FloorResultResponse weak = StepResult(c, 1, 10, kEasyPoints - 10);
    ASSERT_EQ(weak.flag2, 1) << "step 1 asks only that the song is finished\n" << server.Output();
    stars = StarsOf(weak.flag1);
    ASSERT_LT(stars, 3u) << "too few for step 2 (3 stars)";
    EXPECT_EQ(Map(c).starCount, stars);
    StepResult(c, 2, kAll, 0);
    EXPECT_EQ(Map(c).entryCount, 1) << "step 2 is shut until its stars are there";

    // Step 2's friend bonus is 1 star a friend.
    EXPECT_EQ(Invite(c, "friend-01", &map), 0);
    EXPECT_EQ(map.starCount, stars + 1) << "the map hears of the star at once";
    EXPECT_EQ(Invite(c, "friend-01"), 1163) << "a friend helps a step once";
    EXPECT_EQ(Invite(c, "stranger"), 1013);
    EXPECT_EQ(Invite(c, "friend-02"), 0);
    EXPECT_EQ(Invite(c, "friend-03"), 0);
    stars += 3;
    c.Ask<FetchFloorFriendsRequest>(300, 495).count = 25;
    auto friends = LongAnswer(c, 496);
    ASSERT_NE(friends, nullptr);
    const auto& rows = friends->Body<FetchFloorFriendsResponse>()->entries;
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ((std::vector<int>{rows[0].invited, rows[1].invited, rows[2].invited, rows[3].invited}),
              (std::vector<int>{1, 1, 1, 0}))
        << "those who helped the open step";

    for (uint32_t step = 2; step <= 20; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const FloorResultResponse r = StepResult(c, step, kAll, 0);
      ASSERT_EQ(r.flag2, 1) << server.Output();
      stars += StarsOf(r.flag1);
      map = Map(c);
      ASSERT_EQ(map.entryCount, static_cast<int32_t>(step));
      ASSERT_EQ(map.starCount, stars);
    }
    // A better replay of step 1 adds what it betters; the same again
    // nothing.
    const FloorResultResponse replay = StepResult(c, 1, kAll, 0);
    stars += StarsOf(replay.flag1) - StarsOf(weak.flag1);
    StepResult(c, 1, kAll, 0);
    EXPECT_EQ(Map(c).starCount, stars);
    EXPECT_EQ(Invite(c, "friend-04"), 1) << "no step of the level is left to help";
    EXPECT_EQ(Map(c).starCount, stars);
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient c(server, me);
  map = Map(c);
  EXPECT_EQ(map.entryCount, 20) << "after a restart";
  EXPECT_EQ(map.starCount, stars);
  ASSERT_EQ(map.entries.size(), 20u);
  EXPECT_STREQ(map.entries.back().openId, me);
}

// A guest has no friends to invite, and none to pass.
TEST(KeptProgress, AGuestInvitesNobody) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "map-guest", kGuest);
  c.Ask<FetchFloorFriendsRequest>(300, 495).count = 25;
  auto friends = LongAnswer(c, 496);
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(friends->Body<FetchFloorFriendsResponse>()->total, 0);
  EXPECT_EQ(Invite(c, "friend-01"), 1013);
  EXPECT_EQ(Map(c).starCount, 0u);
}

// [SECTION] races and versus

// A sign-up is kept across a restart; one for a division race.txt lacks,
// or of no kind, is refused and signs up nothing.
TEST(KeptProgress, ARaceSignUpOutlivesARestart) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const auto signUp = [](RoadClient& c, uint32_t division, uint8_t kind) {
    RaceApplyRequest& ask = c.Ask<RaceApplyRequest>(300, 314);
    ask.raceId = division;
    ask.division = kind;
    auto a = LongAnswer(c, 315);
    return a ? *a->Body<RaceApplyResponse>() : RaceApplyResponse{};
  };
  const auto state_ = [](RoadClient& c, uint32_t division) {
    c.Ask<FetchRaceInfoRequest>(300, 316).raceId = division;
    auto a = LongAnswer(c, 317);
    return a ? a->Body<FetchRaceInfoResponse>()->signUpState : 99;
  };
  {
    RoadClient c(server, "racer");
    EXPECT_EQ(state_(c, 2), 0);
    const RaceApplyResponse ok = signUp(c, 2, 2);
    EXPECT_EQ(ok.result, 0);
    EXPECT_EQ(ok.signUpState, 2);
    EXPECT_EQ(signUp(c, 99, 1).result, 1) << "no such division";
    EXPECT_EQ(signUp(c, 3, 0).result, 1) << "no kind";
    EXPECT_EQ(state_(c, 3), 0);
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient c(server, "racer");
  EXPECT_EQ(state_(c, 2), 2) << "after a restart";
  EXPECT_EQ(state_(c, 99), 0);
}

// A new player starts on pvp.txt's rank level with that level's points;
// a won match moves both a level up, a lost one (a game over) a level
// down, each told before the match's result and kept across a restart.
TEST(KeptProgress, RankPointsMoveWithTheLevel) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path(), "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const char* me = "ladder-climber";
  const auto login = [](RoadClient& c) {
    const auto* r = c.Find(102)->Body<LoginResponse>();
    return std::vector<uint32_t>{r->versusValue1, r->versusValue2};
  };
  // pvp.txt: a new player on level 1; levels 1 and 2 hold 0 and 100 points.
  const auto match = [&](RoadClient& c, uint32_t serial, bool gameOver) {
    auto found = nettest::EnterAndMeet(c, 4);
    if (found == nullptr) return std::vector<uint32_t>{};
    const PvpRoomInfo room = found->Body<PvpMatchFoundNotify>()->room;
    const size_t from = c.ReceivedCount();
    nettest::Play(c, room.songId, room.levelKey, kEasyChart,
                  std::vector<uint8_t>(kEasyPoints, nettest::kPerfectReport), room.roomId, serial, gameOver);
    auto moved = LaterMessage(c, 477, from);
    if (moved == nullptr) return std::vector<uint32_t>{};
    const auto* p = moved->Body<PlayerValuePairNotify>();
    return std::vector<uint32_t>{p->value1, p->value2};
  };
  {
    RoadClient c(server, me);
    EXPECT_EQ(login(c), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(match(c, 31, false), (std::vector<uint32_t>{2, 100})) << "won\n" << server.Output();
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  {
    RoadClient c(server, me);
    EXPECT_EQ(login(c), (std::vector<uint32_t>{2, 100})) << "after a restart";
    EXPECT_EQ(match(c, 32, true), (std::vector<uint32_t>{1, 0})) << "lost\n" << server.Output();
  }
  RoadClient c(server, me);
  EXPECT_EQ(login(c), (std::vector<uint32_t>{1, 0}));
}

// An opponent due after the search has ended, a second short of the
// game's 25 s wait, never comes: the server says so at the entry.
TEST(KeptProgress, TheSearchEndsBeforeTheGameStopsWaiting) {
  lbtest::LocalServerProcess server({"--match-wait", "24950"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "late-opponent");
  c.Ask<PvpEnterRequest>(300, 434).roomType = 4;
  auto entered = LongAnswer(c, 435);
  ASSERT_NE(entered, nullptr);
  EXPECT_EQ(entered->Body<PvpEnterResponse>()->result, 0);
  EXPECT_TRUE(server.WaitFor("no opponent will come within the search's 24000 ms")) << server.Output();
}

// What a guild's elite does in its guild (a praise given, a chat line, an
// application turned down) and the praises it has left today outlive a
// restart.
TEST(KeptProgress, WhatAMemberDidInItsGuildOutlivesARestart) {
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path(), "--guild", "1001:2"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const char* me = "guild-elite";
  const auto heroes = [](RoadClient& c) {
    c.Ask<FetchGuildHeroesRequest>(300, 543);
    auto a = LongAnswer(c, 544);
    return a ? *a->Body<FetchGuildHeroesResponse>() : FetchGuildHeroesResponse{};
  };
  const auto praisesOf = [](const FetchGuildHeroesResponse& h, const char* who) {
    for (const GuildHeroInfo& e : h.heroes)
      if (std::strcmp(e.member.openId, who) == 0) return e.praiseCount;
    return 9999u;
  };
  const auto applicants = [](RoadClient& c) {
    c.Ask<FetchGuildApplicantsRequest>(300, 512).count = 20;
    auto a = LongAnswer(c, 513);
    return a ? a->Body<FetchGuildApplicantsResponse>()->applicants : std::vector<GuildApplicantInfo>{};
  };
  const auto chat = [](RoadClient& c) {
    c.Ask<GetGuildMsgRequest>(300, 536).msgCursor = 0xFFFFFFFFu;
    auto a = LongAnswer(c, 537);
    std::vector<std::string> lines;
    if (a != nullptr)
      for (const GuildChatInfo& m : a->Body<GetGuildMsgResponse>()->messages) lines.push_back(m.text);
    return lines;
  };
  uint32_t praised = 0;
  std::string refused;
  {
    RoadClient c(server, me);
    praised = praisesOf(heroes(c), "guild-owl-1");
    GuildPraiseRequest& praise = c.Ask<GuildPraiseRequest>(300, 545);
    std::snprintf(praise.openId, sizeof praise.openId, "%s", "guild-owl-1");
    praise.kind = 1;
    auto given = LongAnswer(c, 546);
    ASSERT_NE(given, nullptr);
    ASSERT_EQ(given->Body<GuildPraiseResponse>()->result, 0) << server.Output();
    std::snprintf(c.Ask<GuildMsgRequest>(300, 534).text, 128, "%s", "See you after the restart");
    ASSERT_NE(LongAnswer(c, 535), nullptr);
    const std::vector<GuildApplicantInfo> before = applicants(c);
    ASSERT_FALSE(before.empty());
    refused = before[0].openId;
    GuildApplicantReplyRequest& decide = c.Ask<GuildApplicantReplyRequest>(300, 514);
    decide.applyId = before[0].applyId;
    std::snprintf(decide.openId, sizeof decide.openId, "%s", refused.c_str());
    decide.decision = 2;
    auto decided = LongAnswer(c, 515);
    ASSERT_NE(decided, nullptr);
    ASSERT_EQ(decided->Body<GuildApplicantReplyResponse>()->result, 0);
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  RoadClient c(server, me);
  const FetchGuildHeroesResponse after = heroes(c);
  EXPECT_EQ(praisesOf(after, "guild-owl-1"), praised + 1);
  EXPECT_EQ(after.praisesLeft, 2u) << "guild.txt's 3 a day, one given";
  const std::vector<std::string> lines = chat(c);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "See you after the restart"), lines.end());
  for (const GuildApplicantInfo& a : applicants(c)) EXPECT_NE(a.openId, refused) << "turned down before the restart";
}

// [SECTION] the rank lists

// The PaPa lists of a song (14 everyone, 15 the song's own, whose first
// is its champion) rank the player by its PaPa best there, a guest too, its
// place the page's own rank; a key-mode best of the same song ranks it on
// neither. A guest has no friends' list in key mode, and passes no friend
// with its result. A list of a kind nobody keeps is refused.
TEST(KeptProgress, PaPaRanksAreThePlayersOwnAndAGuestHasNoFriendsList) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  const struct {
    const char* who;
    uint8_t platform;
    bool papa;  // a PaPa play of First Light, else a key-mode one
    bool onEveryone, onSongsList;
  } cases[] = {
      {"papa-player", 1, true, true, true},
      {"key-mode-player", 1, false, false, false},
      {"papa-guest", kGuest, true, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.who);
    RoadClient c(server, k.who, k.platform);
    if (k.papa) {
      // 40 best notes and 13 missed: 480, between the friends' 520 and 488.
      ASSERT_NE(nettest::PlayPaPa(c, kFirstLight, 1, 40, kPaPaNotes - 40), nullptr) << server.Output();
    } else {
      ASSERT_NE(nettest::Play(c, kFirstLight, kEasy, kEasyChart,
                              std::vector<uint8_t>(kEasyPoints, nettest::kPerfectReport)),
                nullptr);
    }
    for (uint8_t kind : {14, 15}) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      uint32_t own = 9999;
      const std::vector<RankPlayerInfo> rows = WholeList(c, kind, kFirstLight, 1, &own);
      size_t listed = 0;
      for (size_t i = 0; i < rows.size(); ++i)
        if (std::strcmp(rows[i].openId, k.who) == 0) {
          listed = i + 1;
          EXPECT_EQ(rows[i].score, 480u) << "its PaPa best";
        }
      const bool ranked = kind == 14 ? k.onEveryone : k.onSongsList;
      EXPECT_EQ(own, listed) << "the own rank is the place listed";
      EXPECT_EQ(listed != 0, ranked);
      if (kind == 15 && ranked) {
        EXPECT_EQ(listed, 3u) << "behind the song's 520 and 488";
      }
    }
  }

  // A guest's key-mode play: everyone's place, no friends' list or place,
  // nobody passed.
  RoadClient guest(server, "key-guest", kGuest);
  const size_t from = guest.ReceivedCount();
  auto result = nettest::Play(guest, kFirstLight, kEasy, kEasyChart,
                              std::vector<uint8_t>(kEasyPoints, nettest::kPerfectReport));
  ASSERT_NE(result, nullptr);
  EXPECT_GT(result->Body<GameScoreResponse>()->rankValue, 0u) << "among everyone";
  auto notice = LaterMessage(guest, 216, from);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Body<SongRankChangeNotify>()->rankPosition, 0u) << "no friends' place";
  EXPECT_EQ(notice->Body<SongRankChangeNotify>()->flag5, 0) << "no friend passed";
  const FetchRankResponse friends = RankPage(guest, 2, kFirstLight, kEasy);
  EXPECT_EQ(friends.wM_ushNumber, 0);
  EXPECT_EQ(friends.value12, 0u);

  const FetchRankResponse unknown = RankPage(guest, 9, kFirstLight, kEasy);
  EXPECT_EQ(unknown.result, 1) << "a kind nobody keeps";
  EXPECT_EQ(unknown.wM_ushNumber, 0);
}

// Every listed player of a chart's lists scores at most the chart's
// maximum, and its detail beside the player's own is a play of that
// chart: its counts are the chart's judge points, its score the listed
// one. So do the friends ranked on a friends' floor.
TEST(KeptProgress, EveryListedPlayerPlaysTheChartItIsListedOn) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient c(server, "list-reader");
  const struct {
    uint8_t kind;
    bool papa;
    uint32_t maximum;
    int points;
  } lists[] = {
      {0, false, kEasyMaximum, kEasyPoints},
      {2, false, kEasyMaximum, kEasyPoints},
      {14, true, kPaPaMaximum, kPaPaNotes},
      {15, true, kPaPaMaximum, kPaPaNotes},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE("kind " + std::to_string(l.kind));
    const std::vector<RankPlayerInfo> rows = WholeList(c, l.kind, kFirstLight, 1);
    ASSERT_FALSE(rows.empty());
    for (const RankPlayerInfo& row : rows) EXPECT_LE(row.score, l.maximum) << row.openId;
    for (const RankPlayerInfo* row : {&rows.front(), &rows[rows.size() / 2], &rows.back()}) {
      SCOPED_TRACE(row->openId);
      if (l.papa) {
        FetchRankDetailRequest& ask = c.Ask<FetchRankDetailRequest>(300, 407);
        ask.songId = kFirstLight;
        ask.value1 = 1;
        std::snprintf(ask.openId, sizeof ask.openId, "%s", row->openId);
        auto a = LongAnswer(c, 408);
        ASSERT_NE(a, nullptr);
        const PlayerRankDetailInfo& d = a->Body<FetchRankDetailResponse>()->detail2;
        EXPECT_EQ(d.value4, row->score);
        EXPECT_EQ(d.count6 + d.count7 + d.count8 + d.count9, l.points);
      } else {
        FetchSongRankDetailRequest& ask = c.Ask<FetchSongRankDetailRequest>(118);
        ask.songId = kFirstLight;
        ask.modeKey = kEasy;
        std::snprintf(ask.openId, sizeof ask.openId, "%s", row->openId);
        auto a = LongAnswer(c, 119);
        ASSERT_NE(a, nullptr);
        const ChartRecordInfo& d = a->Body<FetchSongRankDetailResponse>()->record2;
        EXPECT_EQ(d.score, row->score);
        EXPECT_EQ(d.count1 + d.count2 + d.count3 + d.count4, l.points);
      }
    }
  }

  // The friends ranked on a map step's friends' floor play its chart too:
  // none above the score of every note of it perfect.
  const uint32_t stepMaximum = StepResult(c, 2, 5000, 0).value3;
  ASSERT_GT(stepMaximum, 0u);
  FetchFriendFloorRankRequest& ask = c.Ask<FetchFriendFloorRankRequest>(300, 499);
  ask.kind = 19;
  ask.floor = 2;
  ask.count = 25;
  auto floorRanks = LongAnswer(c, 500);
  ASSERT_NE(floorRanks, nullptr);
  const auto& friends = floorRanks->Body<FetchFriendFloorRankResponse>()->entries;
  ASSERT_FALSE(friends.empty());
  for (const FloorRankPlayerInfo& f : friends) EXPECT_LE(f.score, stepMaximum) << f.openId;
}

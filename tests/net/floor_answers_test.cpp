// The local server's floor tower, from the real process: a tower per
// player from --floor-start, the pass offer of floor.txt, a pass that goes
// one floor up (a box waiting from floor 6) followed by the new floor's
// information, a short floor it does not know refused, the short floors
// (list, nodes, passes, resets, boxes, friend ranks), and a data file it
// will not take.
#include <gtest/gtest.h>

#include <string>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using nettest::RoadClient;

namespace {

std::shared_ptr<MessageRecord> FloorInfo(RoadClient& client, uint32_t shortFloorId = 0) {
  client.Ask<FetchFloorInfoRequest>(300, 308).floorId = shortFloorId;
  return client.Answer(309);
}

}  // namespace

// A new player here holds 40 diamonds: two passes of 20.
static std::string FortyDiamonds(const lbtest::TempDir& data) {
  lbtest::ServerDataWith(data, "player.txt", "balance 0 1200\nbalance 1 40\nbalance 2 500\nenergy 5\n");
  return data.path();
}

TEST(FloorAnswers, TowersPassesAndTheirBoxes) {
  lbtest::TempDir data;
  lbtest::LocalServerProcess server({"--data", FortyDiamonds(data), "--floor-start", "4"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "TOWER-A");

  auto info = FloorInfo(client);
  ASSERT_NE(info, nullptr);
  const auto* floor = info->Body<FetchFloorInfoResponse>();
  EXPECT_EQ(floor->result, 0);
  EXPECT_EQ(floor->floorToken, 4u);
  EXPECT_EQ(floor->flag, 0);
  ASSERT_EQ(floor->nodes.size(), 1u);
  EXPECT_EQ(floor->nodes[0].nodeId, 1004u);
  EXPECT_EQ(floor->nodes[0].value2, 2) << "Night Lanes";
  EXPECT_EQ(floor->nodes[0].flag3, 6) << "five lanes, easy";

  const auto passOffer = [&] {
    client.Ask<FloorStartRequest>(300, 377).floorToken = 4;
    return client.Answer(378);
  };
  auto offer = passOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Body<FloorStartResponse>()->value1, 0) << "a new player used no pass today";
  EXPECT_EQ(offer->Body<FloorStartResponse>()->value2, 20u);
  EXPECT_EQ(offer->Body<FloorStartResponse>()->flag, 1) << "diamonds";

  // 4 -> 5 -> 6, 20 diamonds each: the box waits from floor 6, and each
  // pass brings the new floor's information.
  for (uint32_t next : {5u, 6u}) {
    client.Ask<EnterFloorRequest>(300, 326);
    const size_t before = client.ReceivedCount();
    auto passed = client.Answer(327);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->Body<EnterFloorResponse>()->result, 0);
    EXPECT_EQ(passed->Body<EnterFloorResponse>()->value2, next);
    auto pushed = client.Await(309, before);
    ASSERT_NE(pushed, nullptr) << next;
    EXPECT_EQ(pushed->Body<FetchFloorInfoResponse>()->floorToken, next);
    EXPECT_EQ(pushed->Body<FetchFloorInfoResponse>()->flag, next == 6u ? 1 : 0);
  }
  EXPECT_EQ(FloorInfo(client)->Body<FetchFloorInfoResponse>()->flag, 1) << "the box still waits";
  client.Ask<EnterFloorRequest>(300, 326);
  EXPECT_EQ(client.Answer(327)->Body<EnterFloorResponse>()->result, 1202) << "the diamonds spent";
  EXPECT_EQ(FloorInfo(client)->Body<FetchFloorInfoResponse>()->floorToken, 6u);
  EXPECT_EQ(passOffer()->Body<FloorStartResponse>()->value1, 2) << "the two passes used";

  auto closed = FloorInfo(client, 7);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->Body<FetchFloorInfoResponse>()->result, 1175) << "no such short floor";

  // Another player climbs a tower of their own.
  RoadClient other(server, "TOWER-B");
  EXPECT_EQ(FloorInfo(other)->Body<FetchFloorInfoResponse>()->floorToken, 4u);
}

TEST(FloorAnswers, AStartWithABoxAndFilesOrSwitchesItRefuses) {
  {
    lbtest::TempDir data;
    lbtest::ServerDataWith(data, "player.txt", "balance 0 1200\nbalance 1 60\nbalance 2 500\nenergy 5\n");
    lbtest::LocalServerProcess server({"--data", data.path(), "--floor-start", "11:box"});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    RoadClient client(server);
    auto info = FloorInfo(client);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Body<FetchFloorInfoResponse>()->floorToken, 11u);
    EXPECT_EQ(info->Body<FetchFloorInfoResponse>()->flag, 1);
    // The waiting box opens with floor.txt's rewards in turn, the first
    // gold; then it no longer waits and a second opening finds it gone.
    client.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 0;
    auto opened = client.Answer(313);
    ASSERT_NE(opened, nullptr);
    const auto* reward = opened->Body<OpenFloorBoxResponse>();
    EXPECT_EQ(reward->result, 0);
    EXPECT_EQ(reward->rewardId, 0u);
    EXPECT_EQ(reward->kind, 1) << "gold";
    EXPECT_EQ(reward->value1, 50u);
    EXPECT_EQ(FloorInfo(client)->Body<FetchFloorInfoResponse>()->flag, 0);
    client.Ask<OpenFloorBoxRequest>(300, 312).boxIndex = 0;
    EXPECT_EQ(client.Answer(313)->Body<OpenFloorBoxResponse>()->result, 1162);
    // A short floor's box is ready once its last node is passed (Amber
    // Climb has three); it opens with the next reward: a row and its
    // drawn id.
    const auto shortBoxOpened = [&] {
      OpenFloorBoxRequest& shortBox = client.Ask<OpenFloorBoxRequest>(300, 312);
      shortBox.boxIndex = 1;
      shortBox.floorId = 2;
      return client.Answer(313);
    };
    EXPECT_EQ(shortBoxOpened()->Body<OpenFloorBoxResponse>()->result, 1162) << "a new player's box is not ready";
    for (int node = 0; node < 3; ++node) {
      client.Ask<EnterFloorRequest>(300, 326).floorId = 2;
      ASSERT_NE(client.Answer(327), nullptr);
    }
    reward = shortBoxOpened()->Body<OpenFloorBoxResponse>();
    EXPECT_EQ(reward->result, 0);
    EXPECT_EQ(reward->rewardId, 5u);
    EXPECT_EQ(reward->value2, 1001u);
    client.Ask<FetchBoxInfoRequest>(300, 380).value = 1;
    EXPECT_EQ(client.Answer(381)->Body<FetchBoxInfoResponse>()->boxValue, 30u);
  }
  for (const char* bad : {"0", "x", "5:chest", "-3"}) {
    lbtest::LocalServerProcess server({"--floor-start", bad});
    EXPECT_FALSE(server.Ready()) << bad;
  }
  const struct {
    const char* line;
    const char* why;
  } lines[] = {
      {"node 1 1001 1 16", "a node key is 1 to 15"},
      {"node 0 1001 1 1", "node wants a floor from 1"},
      {"node 2 1001 1 1\nnode 2 1002 1 1", "that floor has a node already"},
      {"start 3 chest", "start takes a floor"},
      {"pass -5 0", "pass wants an amount and a kind"},
      {"tower 9", "unknown line"},
      {"reward row 0 5", "reward row wants a row id other than 0"},
      {"reward chest 1", "reward is"},
      {"boxprice -1", "boxprice wants a price"},
      {"rank 12", "unknown line"},
      {"floorflag", "floorflag wants a value"},
      {"short 0 0 0 1001 3", "short wants an id from 1, a reset value"},
      {"short 1 0 0 1001 0", "short wants an id from 1"},
      {"short 1 3 0 20 90000 1001 10", "more values than the line takes"},
      {"points 3 5", "more values than the line takes"},
      {"points 0", "points wants the points a box needs"},
      {"shortrank x", "shortrank wants the friends ranked"},
      {"shortrank 5 accepts", "shortrank takes"},
      {"pass 20 1 1", "more values than the line takes"},
      {"pass 20 2", "pass wants an amount and a kind"},
  };
  for (const auto& l : lines) {
    lbtest::TempDir data;
    data.Write("floor.txt", std::string(l.line) + "\n");
    lbtest::LocalServerProcess server({"--data", data.path()});
    EXPECT_FALSE(server.Ready()) << l.line;
    EXPECT_NE(server.Output().find(l.why), std::string::npos) << server.Output();
    EXPECT_NE(server.Output().find("floor.txt"), std::string::npos) << "the file is named";
  }
}

// A result without reports (a test's, as a game started before the
// server sends) has its hits and misses played out on the node's chart by
// the song result's rules: a finished play that meets its floor's goal
// (none in this data: finishing meets it) passes its floor, compared with
// the song's best; the player's place among the friends by floor score and
// the floor flag come first, the rank change only when it passed a friend
// with a floor score; a lost play or an error answer passes nothing.
TEST(FloorAnswers, AResultPassesItsFloorAfterItsNotices) {
  lbtest::TempDir data;
  data.Write("floor.txt", "node 1 1001 1 1\nnode 2 1002 1 1\nfloorflag 0\n");
  data.Write("songs.txt", "song 1 1 1:5:61000\n");
  // Forty friends: the last six have passed nothing to speak of (a floor
  // score of 1), the one before them 3000.
  data.Write("main_page.txt", "friends 40\n");
  lbtest::LocalServerProcess server({"--data", data.path(), "--answer", "310=1185"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "CLIMBER");
  const auto report = [&](uint8_t gameOver) {
    FloorResultRequest& ask = client.Ask<FloorResultRequest>(300, 310);
    ask.gameOver = gameOver;
    ask.stats.hitCount = 90;
    ask.stats.missCount = 10;
    return client.Answer(311);
  };
  auto refused = report(0);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Body<FloorResultResponse>()->result, 1185);
  EXPECT_EQ(refused->Body<FloorResultResponse>()->flag2, 0) << "an error answer passes nothing";

  const size_t before = client.ReceivedCount();
  auto answer = report(0);
  ASSERT_NE(answer, nullptr);
  const auto* r = answer->Body<FloorResultResponse>();
  EXPECT_EQ(r->result, 0);
  EXPECT_EQ(r->flag1, 1) << "a tenth of the chart missed: the rank rule's D, as a song's result grades it";
  EXPECT_EQ(r->value3, 18000u) << "the score calculator's count of those hits";
  EXPECT_EQ(r->value5, 90);
  EXPECT_EQ(r->value7, 10);
  EXPECT_LT(r->value4, 90) << "the combo is the longest run, not the hits";
  EXPECT_EQ(r->value12, 61000u) << "the best of songs.txt";
  EXPECT_EQ(r->flag2, 1);
  EXPECT_EQ(r->value8, 1090u) << "floor 1's floor score";
  auto rank = client.Await(328, before);
  ASSERT_NE(rank, nullptr);
  const auto* change = rank->Body<FloorPlayerInfoNotify>();
  EXPECT_EQ(change->value2, 35) << "above the six friends at 1";
  EXPECT_EQ(change->value3, 1090u);
  EXPECT_EQ(change->flag, 1) << "it passed friend-35";
  EXPECT_STREQ(change->openId, "friend-35");
  EXPECT_EQ(change->value6, 36u);
  auto flag = client.Await(364, before);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->Body<FloorFlagNotify>()->value, 0u);
  EXPECT_EQ(FloorInfo(client)->Body<FetchFloorInfoResponse>()->floorToken, 2u) << "one floor up";
  // The friends' rank list places the player where the notice said.
  FetchFloorRankRequest& ask = client.Ask<FetchFloorRankRequest>(300, 324);
  ask.kind = 10;
  ask.start = 25;
  ask.count = 25;
  auto page = client.Answer(325);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Body<FetchFloorRankResponse>()->value1, 35u);
  EXPECT_STREQ(page->Body<FetchFloorRankResponse>()->entries.at(9).openId, "CLIMBER");

  // A second floor (2090 more) passes friend-34's 3000.
  const size_t second = client.ReceivedCount();
  ASSERT_NE(report(0), nullptr);
  auto again = client.Await(328, second);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Body<FloorPlayerInfoNotify>()->value2, 34);
  EXPECT_STREQ(again->Body<FloorPlayerInfoNotify>()->openId, "friend-34");

  auto lost = report(1);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->Body<FloorResultResponse>()->flag2, 0);
  EXPECT_EQ(FloorInfo(client)->Body<FetchFloorInfoResponse>()->floorToken, 3u) << "a lost play stays";
}

// The short floors of floor.txt, per player: the list with its empty
// points box (an id without a table row included), every floor on its
// first node, a pass and a finished result that move it on (its box ready
// after the last node), a reset, the boxes by type, and the friend ranks,
// which hold the player only once a result took a node.
TEST(FloorAnswers, ShortFloorsClimbResetOpenAndRank) {
  lbtest::TempDir data;
  data.Write("floor.txt",
             "node 1 1001 1 1\nnode 2 1002 2 6\nnode 3 1003 1 2\n"
             "short 1 20 90000 1001 3\nshort 99 0 60 1001 2\npoints 5\nshortrank 30 refuses\n");
  // Two passes at the price of a floor.txt without one (100 gold each) and
  // the points box opened early (30).
  data.Write("player.txt", "balance 0 230\n");
  lbtest::LocalServerProcess server({"--data", data.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "SHORT-A");
  const auto list = [&] {
    client.Ask<FetchShortFloorRequest>(300, 373);
    return client.Answer(374);
  };
  const auto ranks = [&](uint8_t kind, uint16_t start) {
    FetchFloorRankRequest& ask = client.Ask<FetchFloorRankRequest>(300, 324);
    ask.kind = kind;
    ask.start = start;
    ask.count = 25;
    return client.Answer(325);
  };
  auto first = list();
  ASSERT_NE(first, nullptr);
  const auto* floors = first->Body<FetchShortFloorResponse>();
  ASSERT_EQ(floors->floors.size(), 2u);
  EXPECT_EQ(floors->floors[1].floorId, 99u);
  EXPECT_EQ(floors->collected, 0u);
  EXPECT_EQ(floors->needed, 5u);
  EXPECT_EQ(floors->floors[0].progress, 1u);
  EXPECT_EQ(floors->floors[0].boxReady, 0);
  EXPECT_EQ(floors->floors[0].resetValue, 20u);
  EXPECT_EQ(floors->floors[0].secondsLeft, 90000u);
  auto unranked = ranks(12, 0);
  ASSERT_NE(unranked, nullptr);
  EXPECT_EQ(unranked->Body<FetchFloorRankResponse>()->total, 30) << "the friends alone";
  EXPECT_EQ(unranked->Body<FetchFloorRankResponse>()->value1, 0u) << "a new player is not ranked";
  EXPECT_EQ(unranked->Body<FetchFloorRankResponse>()->value2, 0u);

  auto node = FloorInfo(client, 1);
  EXPECT_EQ(node->Body<FetchFloorInfoResponse>()->nodes[0].nodeId, 1001u) << "the first node";
  for (uint32_t next : {2u, 3u}) {
    client.Ask<EnterFloorRequest>(300, 326).floorId = 1;
    EXPECT_EQ(client.Answer(327)->Body<EnterFloorResponse>()->value2, next);
  }
  EXPECT_EQ(FloorInfo(client, 1)->Body<FetchFloorInfoResponse>()->nodes[0].flag3, 2) << "node 1003's chart";
  FloorResultRequest& result = client.Ask<FloorResultRequest>(300, 310);
  result.floorId = 1;
  result.stats.hitCount = 10;
  auto scored = client.Answer(311);
  ASSERT_NE(scored, nullptr);
  EXPECT_EQ(scored->Body<FloorResultResponse>()->flag3, 1) << "the last node passed: its box";
  const uint32_t score = scored->Body<FloorResultResponse>()->value3;
  EXPECT_GT(score, 0u);
  auto after = list();
  EXPECT_EQ(after->Body<FetchShortFloorResponse>()->floors[0].progress, 4u);
  EXPECT_EQ(after->Body<FetchShortFloorResponse>()->floors[0].boxReady, 1);
  EXPECT_EQ(after->Body<FetchShortFloorResponse>()->collected, 3u);
  // Another player's floors are untouched.
  RoadClient other(server, "SHORT-B");
  other.Ask<FetchShortFloorRequest>(300, 373);
  EXPECT_EQ(other.Answer(374)->Body<FetchShortFloorResponse>()->floors[0].progress, 1u);

  // The floor's box opens once; then the points box, 3 of 5 points: not as
  // full, but for its price.
  const struct {
    uint8_t type;
    uint16_t result;
  } boxes[] = {{1, 0}, {1, 1162}, {2, 1162}, {3, 0}};
  for (const auto& b : boxes) {
    OpenFloorBoxRequest& open = client.Ask<OpenFloorBoxRequest>(300, 312);
    open.boxIndex = b.type;
    open.floorId = 1;
    auto answer = client.Answer(313);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Body<OpenFloorBoxResponse>()->result, b.result) << int{b.type};
  }
  auto opened = list();
  EXPECT_EQ(opened->Body<FetchShortFloorResponse>()->floors[0].boxReady, 0);
  EXPECT_EQ(opened->Body<FetchShortFloorResponse>()->collected, 0u);

  client.Ask<ShortFloorActionRequest>(300, 375).floorId = 1;
  auto reset = client.Answer(376);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->Body<ShortFloorActionResponse>()->result, 0);
  EXPECT_EQ(reset->Body<ShortFloorActionResponse>()->floor.progress, 1u);
  client.Ask<ShortFloorActionRequest>(300, 375).floorId = 7;
  EXPECT_NE(client.Answer(376)->Body<ShortFloorActionResponse>()->result, 0);

  // Ranks: 30 friends and the player, who refuses presents, by the week's
  // short floors' score (the result's; passes score nothing): last.
  auto page = ranks(12, 0);
  ASSERT_NE(page, nullptr);
  const auto* r = page->Body<FetchFloorRankResponse>();
  EXPECT_EQ(r->kind, 12);
  EXPECT_EQ(r->total, 31);
  EXPECT_EQ(r->value1, 31u);
  EXPECT_EQ(r->value2, score);
  ASSERT_EQ(r->entries.size(), 25u);
  EXPECT_STREQ(r->entries[3].openId, "friend-04");
  EXPECT_GT(r->entries[0].score, r->entries[1].score);
  auto rest = ranks(13, 25);
  const auto* last = rest->Body<FetchFloorRankResponse>();
  EXPECT_EQ(last->kind, 13);
  ASSERT_EQ(last->entries.size(), 6u);
  EXPECT_STREQ(last->entries[5].openId, "SHORT-A");
  EXPECT_EQ(last->entries[5].score, score);
  EXPECT_EQ(last->entries[5].flag5, 1) << "the own entry's byte is the refusal";
}

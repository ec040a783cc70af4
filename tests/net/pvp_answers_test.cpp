// The local server's versus records, from the real process: the rank
// level in the login answer, the result list of a history the data file
// gives with its ids, badges and scores, and the comparison of a listed
// match (an unknown id is an error answer, not a made-up match).
#include <gtest/gtest.h>

#include <cstring>

#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using nettest::RoadClient;

TEST(PvpAnswers, ListedMatchesAndTheirComparisons) {
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "pvp.txt",
                         lbtest::BuiltServerFile("pvp.txt") +
                             "result 1 1 0 Rival 3 82400 41200\nresult 2 0 1 Drummer 2 0 0\n"
                             "result 3 2 1 Rival 4 460 640\nresult 4 4 1 Keymaster 5 70000 70000\n");
  lbtest::LocalServerProcess server({"--data", data.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "VERSUS-A");
  auto login = client.Find(102);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Body<LoginResponse>()->versusValue1, 1u) << "pvp.txt's rank-level";
  EXPECT_EQ(login->Body<LoginResponse>()->versusValue2, 0u) << "its rank-points";

  client.Ask<FetchPvpInfoRequest>(300, 440).kind = 0;
  auto list = client.Answer(441);
  ASSERT_NE(list, nullptr);
  const auto* entries = list->Body<FetchPvpInfoResponse>();
  ASSERT_EQ(entries->records.size(), 4u);
  const PvpRecordInfo& first = entries->records[0];
  EXPECT_EQ(first.outcome, 1u);
  EXPECT_EQ(first.flag, 0) << "one unseen result opens the reward summary";
  EXPECT_EQ(first.value5, 3) << "badge level";
  EXPECT_EQ(first.value10, 100u) << "a won match brought its room's prize";
  EXPECT_FALSE(first.matchId == entries->records[1].matchId);
  EXPECT_EQ(entries->records[3].outcome, 4u);

  client.Ask<FetchPvpResultRequest>(300, 442).matchId = first.matchId;
  auto compare = client.Answer(443);
  ASSERT_NE(compare, nullptr);
  const auto* match = compare->Body<FetchPvpResultResponse>();
  EXPECT_EQ(match->result, 0);
  EXPECT_EQ(match->roomType, 1u);
  // Each play is one on the room's chart (four lanes, easy: at most
  // 85260), the one nearest below the line's score.
  EXPECT_LE(match->playResult1.value2, 82400u);
  EXPECT_GT(match->playResult1.value2, 80000u);
  EXPECT_EQ(match->playResult1.value10, first.value10) << "the list and the comparison agree";
  EXPECT_LE(match->playResult2.value2, 41200u);
  // Both plays count every judge point of the room's chart, by the game's
  // own rules: perfect, great and miss (it judges no "good").
  for (const PvpPlayResultInfo* p : {&match->playResult1, &match->playResult2}) {
    EXPECT_EQ(p->count3, 0);
    EXPECT_EQ(p->count4 + p->count5 + p->count6, match->playResult1.count4 + match->playResult1.count5 +
                                                     match->playResult1.count6);
    EXPECT_GE(p->flag8, 1);
    EXPECT_LE(p->flag8, 7) << "a key-mode grade";
  }
  EXPECT_GT(match->playResult1.flag8, match->playResult2.flag8) << "fewer misses, a better grade";
  EXPECT_STREQ(match->nickName, "Rival");

  client.Ask<FetchPvpResultRequest>(300, 442).matchId = LongId{1, 2};
  auto unknown = client.Answer(443);
  ASSERT_NE(unknown, nullptr);
  EXPECT_NE(unknown->Body<FetchPvpResultResponse>()->result, 0);
}

// A PaPa room's match ends with its PaPa result, as a key-mode room's does
// with the play result: the opponent's score beside the player's, once.
TEST(PvpAnswers, APaPaRoomMatchEndsWithThePaPaResult) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "VERSUS-PAPA");
  client.Ask<PvpEnterRequest>(300, 434).roomType = 3;
  const size_t entered = client.ReceivedCount();
  ASSERT_NE(client.Answer(435), nullptr);
  // The opponent comes after pvp.txt's match wait, in real time.
  std::shared_ptr<MessageRecord> found;
  for (int i = 0; i < 15 && !found; ++i) found = client.Await(436, entered);
  ASSERT_NE(found, nullptr);
  const PvpRoomInfo room = found->Body<PvpMatchFoundNotify>()->room;

  PaPaPlayRequest& play = client.Ask<PaPaPlayRequest>(300, 387);
  play.songId = room.songId;
  play.difficulty = room.levelKey;
  play.roomId = room.roomId;
  ASSERT_NE(client.Answer(388), nullptr);
  const size_t played = client.ReceivedCount();
  PaPaResultRequest& result = client.Ask<PaPaResultRequest>(300, 391);
  result.songId = room.songId;
  result.difficulty = room.levelKey;
  ASSERT_NE(client.Answer(392), nullptr);
  auto match = client.Await(437, played);
  ASSERT_NE(match, nullptr);
  const auto* n = match->Body<PvpMatchResultNotify>();
  EXPECT_EQ(n->roomType, 3u);
  EXPECT_TRUE(n->room.roomId == room.roomId);

  // A second PaPa play outside the room ends no match.
  const size_t again = client.ReceivedCount();
  client.Ask<PaPaPlayRequest>(300, 387).songId = room.songId;
  ASSERT_NE(client.Answer(388), nullptr);
  client.Ask<PaPaResultRequest>(300, 391).songId = room.songId;
  auto alone = client.Answer(392);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Body<PaPaResultResponse>()->result, 0);
  EXPECT_EQ(client.Find(437, again), nullptr);
}

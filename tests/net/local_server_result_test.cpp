// What the local server sends around a song's result: the evaluation 215,
// the song rank notice 216 after each successful one (its change byte as
// play.txt says), the level-up 384 when play.txt asks for it, the race's
// 321, and result codes asked for on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "support/local_server.h"
#include "support/temp_dir.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/raw_client.h"

namespace {

const std::string kShippedData = std::string(LANEBEAT_SOURCE_DIR) + "/assets/server/";

// A data folder like the shipped one with `playExtra` after its play.txt.
std::string DataWith(const lbtest::TempDir& dir, const std::string& playExtra) {
  for (const char* name : {"songs.txt", "player.txt"}) dir.Write(name, lbtest::ReadFile(kShippedData + name));
  dir.Write("play.txt", lbtest::ReadFile(kShippedData + "play.txt") + playExtra);
  return dir.path();
}

MessageRecord Result(bool gameOver) {
  MessageRecord r = nettest::Request(214);
  r.Body<GameScoreRequest>()->songId = 1;
  r.Body<GameScoreRequest>()->modeKey = 1;
  r.Body<GameScoreRequest>()->gameOver = gameOver ? 1 : 0;
  return r;
}

MessageRecord RaceResult() {
  MessageRecord r = nettest::Request(kSubMessageId);
  r.subId = 320;
  proto::PrepareBody(r, kSubMessageId, 320);
  r.Body<RaceResultRequest>()->songId = 1;
  return r;
}

// Sends a result and reads the next message: its 215 result code, -1 when
// nothing or something else came.
int SendResult(nettest::RawClient& client, bool gameOver) {
  client.Send(nettest::Frame(Result(gameOver)));
  MessageRecord got;
  if (!client.Receive(got) || got.Body<GameScoreResponse>() == nullptr) return -1;
  return got.Body<GameScoreResponse>()->result;
}

}  // namespace

TEST(LocalServerResult, ARankNoticeFollowsEachSuccessfulResultAndALevelUpWhenAsked) {
  struct Case {
    const char* what;
    std::string playExtra;
    uint32_t position;
    uint8_t changed;
    bool levelUp;
  };
  const Case cases[] = {
      {"shipped", "", 1, 0, false},
      {"asked", "rank-change 4 1\nlevel-up 12 65535 30 4 250\n", 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lbtest::TempDir dir;
    lbtest::LocalServerProcess server({"--data", DataWith(dir, c.playExtra)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    nettest::RawClient client(server.GamePort());
    ASSERT_TRUE(client.Connected());
    ASSERT_EQ(SendResult(client, false), 0) << server.Output();
    MessageRecord got;
    ASSERT_TRUE(client.Receive(got)) << server.Output();
    const SongRankChangeNotify* rank = got.Body<SongRankChangeNotify>();
    ASSERT_NE(rank, nullptr) << got.head.msgId;
    EXPECT_EQ(rank->rankPosition, c.position);
    EXPECT_EQ(rank->flag5, c.changed);
    if (c.levelUp) {
      ASSERT_TRUE(client.Receive(got)) << server.Output();
      ASSERT_EQ(got.subId, 384);
      ASSERT_NE(got.Body<LevelUpNotify>(), nullptr);
      EXPECT_EQ(got.Body<LevelUpNotify>()->value1, 12);
      EXPECT_EQ(got.Body<LevelUpNotify>()->value2, 65535);
      EXPECT_EQ(got.Body<LevelUpNotify>()->value5, 250);
    }
    // A failed play ranks nothing: the race answer is the next message.
    ASSERT_EQ(SendResult(client, true), 0);
    client.Send(nettest::Frame(RaceResult()));
    ASSERT_TRUE(client.Receive(got)) << server.Output();
    EXPECT_EQ(got.head.msgId, kSubMessageId);
    ASSERT_EQ(got.subId, 321);
    ASSERT_NE(got.Body<RaceResultResponse>(), nullptr);
    EXPECT_EQ(got.Body<RaceResultResponse>()->result, 0);
    EXPECT_EQ(got.Body<RaceResultResponse>()->flag4, 1) << "no reports: the lowest grade";
  }
}

TEST(LocalServerResult, ResultCodesAskedOnTheCommandLineAndNoNoticeAfterThem) {
  for (int code : {1185, 5060}) {
    lbtest::LocalServerProcess server({"--answer", "214=" + std::to_string(code)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    nettest::RawClient client(server.GamePort());
    ASSERT_TRUE(client.Connected());
    ASSERT_EQ(SendResult(client, false), code) << server.Output();
    // The sent-again result succeeds (no notice came between) and is ranked.
    EXPECT_EQ(SendResult(client, false), 0);
    MessageRecord got;
    ASSERT_TRUE(client.Receive(got));
    EXPECT_NE(got.Body<SongRankChangeNotify>(), nullptr);
  }
}

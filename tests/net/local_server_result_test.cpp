// What the local server sends around a song's result: the evaluation 215,
// the song rank notice 216 after each successful one, the experience parts
// of a song played to its end, the level-up 384 when play.txt asks for it,
// the race's 321, and result codes asked for on the command line; the
// player's own
// bests kept by chart, each connection's PaPa play counted apart, and a
// play's start and result sent again on a new line answered as the first
// time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/md5.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/raw_client.h"

namespace {

const std::string kShippedData = std::string(LANEBEAT_SOURCE_DIR) + "/assets/server/";

// A data folder like the shipped one with `playExtra` after its play.txt,
// and the player levels the experience is added by.
std::string DataWith(const lbtest::TempDir& dir, const std::string& playExtra) {
  for (const char* name : {"songs.txt", "player.txt"}) dir.Write(name, lbtest::ReadFile(kShippedData + name));
  dir.Write("play.txt", lbtest::ReadFile(kShippedData + "play.txt") + playExtra);
  dir.Write("tables/vireo_level_client.csv",
            lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_level_client.csv"));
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

// Starts a play of song 1's first chart, sends its result and reads the
// next message after the start's answer: the result's 215 result code, -1
// when nothing or something else came; the answer into `answer` when given.
int SendResult(nettest::RawClient& client, bool gameOver, GameScoreResponse* answer = nullptr) {
  MessageRecord start = nettest::Request(107);
  start.Body<PlayRequest>()->songId = 1;
  start.Body<PlayRequest>()->levelKey = 1;
  client.Send(nettest::Frame(start));
  MessageRecord got;
  if (!client.Receive(got) || got.Body<PlayResponse>() == nullptr || got.Body<PlayResponse>()->result != 0) return -1;
  client.Send(nettest::Frame(Result(gameOver)));
  if (!client.Receive(got) || got.Body<GameScoreResponse>() == nullptr) return -1;
  if (answer) *answer = *got.Body<GameScoreResponse>();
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
    uint16_t experience[3];
  };
  const Case cases[] = {
      // A result without reports scores nothing: no best, no place.
      {"shipped", "", 0, 0, false, {20, 8, 4}},
      // Short of a level: the file's own level-up notice follows.
      {"asked", "level-up 12 65535 30 4 250\nresult-experience 0 60 7\n", 0, 0, true, {0, 60, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lbtest::TempDir dir;
    lbtest::LocalServerProcess server({"--data", DataWith(dir, c.playExtra)});
    ASSERT_TRUE(server.Ready()) << server.Output();
    nettest::RawClient client(server.GamePort());
    ASSERT_TRUE(client.Connected());
    GameScoreResponse answer;
    ASSERT_EQ(SendResult(client, false, &answer), 0) << server.Output();
    EXPECT_EQ(answer.expPart1, c.experience[0]);
    EXPECT_EQ(answer.expPart2, c.experience[1]);
    EXPECT_EQ(answer.expPart3, c.experience[2]);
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
    // A failed play ranks nothing and earns no experience: the race answer
    // is the next message.
    ASSERT_EQ(SendResult(client, true, &answer), 0) << server.Output();
    EXPECT_EQ(answer.expPart1 + answer.expPart2 + answer.expPart3, 0);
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

// The reports are counted by the game's own rules: each hit's points with
// the combo bonus, a miss ending the combo, and the rank on the judge
// points of the chart the play start named by its digest (First Light,
// four lanes, normal: 253 points, 129060 at most).
TEST(LocalServerResult, ReportsAreScoredByTheGamesRules) {
  const std::string chart = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_4k_nm.imd";
  const std::string digest = MD5::OfFile(chart);
  ASSERT_EQ(digest.size(), 32u);
  std::vector<uint8_t> perfect(253, 5), missFirst(perfect), missed(253, 10);
  missFirst[0] = 10;
  struct Case {
    const char* what;
    const std::vector<uint8_t>& codes;
    std::string digest;
    int32_t score;
    uint8_t grade;
    uint16_t maxCombo, perfect, miss;
  } cases[] = {
      {"every note perfect", perfect, digest, 129060, 7, 253, 253, 0},
      {"a miss first: the combo starts after it", missFirst, digest, 128460, 5, 252, 252, 1},
      {"every note missed", missed, digest, 0, 1, 0, 0, 253},
      {"a chart the server does not have: no rank", perfect, std::string(32, 'f'), 129060, 1, 253, 253, 0},
  };
  lbtest::LocalServerProcess server({"--data", std::string(LANEBEAT_BINARY_DIR) + "/server"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient client(server.GamePort());
  ASSERT_TRUE(client.Connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecord play = nettest::Request(107);
    PlayRequest* start = play.Body<PlayRequest>();
    start->songId = 1;
    start->levelKey = 2;
    std::memcpy(start->songName, c.digest.data(), sizeof start->songName);
    client.Send(nettest::Frame(play));
    MessageRecord got;
    ASSERT_TRUE(client.Receive(got)) << server.Output();
    // Two reports, as the game sends them: 500 judgements at most each.
    for (size_t first = 0; first < c.codes.size(); first += 200) {
      MessageRecord report = nettest::Request(109);
      ReportRequest* r = report.Body<ReportRequest>();
      for (size_t i = first; i < std::min(first + 200, c.codes.size()); ++i)
        r->notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), c.codes[i]});
      r->noteCount = static_cast<uint16_t>(r->notes.size());
      client.Send(nettest::Frame(report));
      ASSERT_TRUE(client.Receive(got)) << server.Output();
    }
    MessageRecord result = Result(true);  // a failed play: no rank notice follows
    result.Body<GameScoreRequest>()->modeKey = 2;
    client.Send(nettest::Frame(result));
    ASSERT_TRUE(client.Receive(got)) << server.Output();
    const GameScoreResponse* a = got.Body<GameScoreResponse>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->score, c.score);
    EXPECT_EQ(a->grade, c.grade);
    EXPECT_EQ(a->maxCombo, c.maxCombo);
    EXPECT_EQ(a->perfectCount, c.perfect);
    EXPECT_EQ(a->greatCount, 0);
    EXPECT_EQ(a->missCount, c.miss);
  }
}

// The next message of that key id, the others passed over.
bool NextOf(nettest::RawClient& client, int32_t keyId, MessageRecord& got) {
  for (int i = 0; i < 20; ++i)
    if (!client.Receive(got) || got.KeyId() == keyId) return got.KeyId() == keyId;
  return false;
}

// A play of First Light's normal chart (song 1, key 2) reporting `codes`
// for its first judge points, and its result's answer.
GameScoreResponse PlayFirstLight(nettest::RawClient& client, const std::vector<uint8_t>& codes) {
  const std::string chart = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_4k_nm.imd";
  const std::string digest = MD5::OfFile(chart);
  MessageRecord start = nettest::Request(107);
  start.Body<PlayRequest>()->songId = 1;
  start.Body<PlayRequest>()->levelKey = 2;
  std::memcpy(start.Body<PlayRequest>()->songName, digest.data(), sizeof start.Body<PlayRequest>()->songName);
  client.Send(nettest::Frame(start));
  MessageRecord got;
  EXPECT_TRUE(NextOf(client, 108, got));
  MessageRecord report = nettest::Request(109);
  ReportRequest* r = report.Body<ReportRequest>();
  for (size_t i = 0; i < codes.size(); ++i) r->notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(i), codes[i]});
  r->noteCount = static_cast<uint16_t>(r->notes.size());
  client.Send(nettest::Frame(report));
  EXPECT_TRUE(NextOf(client, 110, got));
  MessageRecord result = Result(false);
  result.Body<GameScoreRequest>()->modeKey = 2;
  client.Send(nettest::Frame(result));
  GameScoreResponse answer;
  if (NextOf(client, 215, got)) answer = *got.Body<GameScoreResponse>();
  return answer;
}

// The account's record of First Light's normal chart, as the song data
// (168) carries it.
ChartRecordInfo FirstLightRecord(nettest::RawClient& client) {
  client.Send(nettest::Frame(nettest::Request(167)));
  MessageRecord got;
  ChartRecordInfo found;
  if (!NextOf(client, 168, got)) return found;
  for (const SongRecordInfo& s : got.Body<FetchSongResponse>()->songRecords.songs)
    for (uint8_t i = 0; s.songId == 1 && i < s.chartCount; ++i)
      if (s.charts[i].modeKey == 2) found = s.charts[i];
  return found;
}

// A player's own records by chart: a play's score and grade are kept when
// they beat the best, a worse play after them changes neither, and the song
// data (168) carries them, with the marks earned, after the server starts
// anew on the same account file.
TEST(LocalServerResult, ABetterPlayReplacesTheBestAndAWorseOneDoesNotAlsoAfterARestart) {
  std::vector<uint8_t> perfect(253, 5), someMissed(perfect);
  for (size_t i = 0; i < someMissed.size(); i += 7) someMissed[i] = 10;
  lbtest::TempDir dir;
  const std::vector<std::string> args = {"--data", std::string(LANEBEAT_BINARY_DIR) + "/server", "--state",
                                         dir.path() + "/state"};
  int32_t best = 0;
  {
    lbtest::LocalServerProcess server(args);
    ASSERT_TRUE(server.Ready()) << server.Output();
    nettest::RawClient client(server.GamePort());
    ASSERT_TRUE(client.Connected());
    const GameScoreResponse first = PlayFirstLight(client, someMissed);
    EXPECT_EQ(first.bestScore, 0) << "nothing played before";
    const GameScoreResponse better = PlayFirstLight(client, perfect);
    EXPECT_EQ(better.bestScore, first.score) << "the best before it";
    EXPECT_GT(better.score, first.score);
    EXPECT_EQ(better.grade, 7);
    const GameScoreResponse worse = PlayFirstLight(client, someMissed);
    EXPECT_EQ(worse.bestScore, better.score);
    best = better.score;
    const ChartRecordInfo kept = FirstLightRecord(client);
    EXPECT_EQ(kept.score, static_cast<uint32_t>(best));
    EXPECT_EQ(kept.grade, 7);
  }
  lbtest::LocalServerProcess server(args);
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient client(server.GamePort());
  ASSERT_TRUE(client.Connected());
  const ChartRecordInfo kept = FirstLightRecord(client);
  EXPECT_EQ(kept.score, static_cast<uint32_t>(best));
  EXPECT_EQ(kept.grade, 7);
  EXPECT_EQ(kept.flag & 3, 3) << "the marks of a play without a miss and of an SSS";
}

// A play that left judge points unjudged, all it reported perfect: no
// miss reported, yet no mark of a play without a miss, and no SSS.
TEST(LocalServerResult, APlayWithJudgePointsLeftOutEarnsNoMarks) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient client(server.GamePort());
  ASSERT_TRUE(client.Connected());
  const GameScoreResponse answer = PlayFirstLight(client, std::vector<uint8_t>(250, 5));
  EXPECT_EQ(answer.missCount, 0);
  EXPECT_LT(answer.grade, 7);
  const ChartRecordInfo kept = FirstLightRecord(client);
  EXPECT_GT(kept.score, 0u);
  EXPECT_EQ(kept.flag & 3, 0) << "neither the no-miss mark nor the SSS";
}

// A play whose answers the line lost: the game logs in again on a new
// connection and sends the play's start and result again with the play's
// serial. The server answers each with the very answer it gave (energy
// taken once, the play scored once, the best from before it), and the
// reports sent on the new line are scored on the chart the start named
// there before. A new serial is a new play.
TEST(LocalServerResult, APlaySentAgainOnANewLineGetsItsFirstAnswersAndCountsOnce) {
  const std::string chart = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_4k_nm.imd";
  const std::string digest = MD5::OfFile(chart);
  lbtest::TempDir dir;
  lbtest::LocalServerProcess server(
      {"--data", std::string(LANEBEAT_BINARY_DIR) + "/server", "--state", dir.path() + "/state"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  auto next = [](nettest::RawClient& client, int32_t keyId, MessageRecord& got) {
    for (int i = 0; i < 40; ++i)
      if (!client.Receive(got) || got.KeyId() == keyId) return got.KeyId() == keyId;
    return false;
  };
  auto login = [&](nettest::RawClient& client) {
    client.Send(nettest::Frame(nettest::Request(101)));
    MessageRecord got;
    EXPECT_TRUE(next(client, 102, got));
  };
  auto start = [&](uint32_t serial) {
    MessageRecord r = nettest::Request(107);
    r.head.word0 = serial;
    r.Body<PlayRequest>()->songId = 1;
    r.Body<PlayRequest>()->levelKey = 2;
    std::memcpy(r.Body<PlayRequest>()->songName, digest.data(), sizeof r.Body<PlayRequest>()->songName);
    return r;
  };
  auto report = [&](uint32_t serial) {
    MessageRecord r = nettest::Request(109);
    r.head.word0 = serial;
    ReportRequest* b = r.Body<ReportRequest>();
    for (uint16_t i = 0; i < 272; ++i) b->notes.push_back(JudgedNoteInfo{i, 5});
    b->noteCount = static_cast<uint16_t>(b->notes.size());
    return r;
  };
  auto result = [&](uint32_t serial) {
    MessageRecord r = Result(false);
    r.head.word0 = serial;
    r.Body<GameScoreRequest>()->modeKey = 2;
    return r;
  };
  MessageRecord firstStart, firstResult, got;
  {
    nettest::RawClient a(server.GamePort());
    ASSERT_TRUE(a.Connected());
    login(a);
    a.Send(nettest::Frame(start(700)));
    ASSERT_TRUE(next(a, 108, firstStart)) << server.Output();
    a.Send(nettest::Frame(report(700)));
    ASSERT_TRUE(next(a, 110, got));
    a.Send(nettest::Frame(result(700)));
    ASSERT_TRUE(next(a, 215, firstResult)) << server.Output();
  }
  // Ranked on its chart: a play the server has no chart for gets grade 1.
  const uint8_t ranked = firstResult.Body<GameScoreResponse>()->grade;
  EXPECT_GT(ranked, 1);
  EXPECT_EQ(firstResult.Body<GameScoreResponse>()->bestScore, 0);
  nettest::RawClient b(server.GamePort());
  ASSERT_TRUE(b.Connected());
  login(b);
  b.Send(nettest::Frame(start(700)));
  ASSERT_TRUE(next(b, 108, got));
  EXPECT_EQ(DumpMsg(got), DumpMsg(firstStart)) << "the start's first answer";
  b.Send(nettest::Frame(report(700)));
  ASSERT_TRUE(next(b, 110, got));
  b.Send(nettest::Frame(result(700)));
  ASSERT_TRUE(next(b, 215, got));
  EXPECT_EQ(DumpMsg(got), DumpMsg(firstResult)) << "the result's first answer, its best from before the play";
  ASSERT_TRUE(server.WaitFor("sent again: its first answer again", 2)) << server.Output();
  EXPECT_EQ(lbtest::Count(server.Output(), "spends one energy"), 1u) << server.Output();
  EXPECT_EQ(lbtest::Count(server.Output(), "localserver: result of song 1 chart 2: "), 1u) << server.Output();

  // A new play, whose line is lost between its reports and its result: its
  // result on the new line is ranked on the chart its start named.
  {
    nettest::RawClient c(server.GamePort());
    ASSERT_TRUE(c.Connected());
    login(c);
    c.Send(nettest::Frame(start(701)));
    ASSERT_TRUE(next(c, 108, got));
    c.Send(nettest::Frame(report(701)));
    ASSERT_TRUE(next(c, 110, got));
  }
  nettest::RawClient d(server.GamePort());
  ASSERT_TRUE(d.Connected());
  login(d);
  d.Send(nettest::Frame(result(701)));
  ASSERT_TRUE(next(d, 215, got)) << server.Output();
  EXPECT_EQ(got.Body<GameScoreResponse>()->score, firstResult.Body<GameScoreResponse>()->score);
  EXPECT_EQ(got.Body<GameScoreResponse>()->grade, ranked) << "the judge points of the start's chart";
  EXPECT_EQ(lbtest::Count(server.Output(), "spends one energy"), 2u);

  // A server started again under a running play knows it from the account:
  // the reports sent again are ranked on the chart its start named, and a
  // result of another serial is none of its.
  {
    nettest::RawClient c(server.GamePort());
    ASSERT_TRUE(c.Connected());
    login(c);
    c.Send(nettest::Frame(start(702)));
    ASSERT_TRUE(next(c, 108, got));
  }
  ASSERT_TRUE(server.Restart()) << server.Output();
  nettest::RawClient e(server.GamePort());
  ASSERT_TRUE(e.Connected());
  login(e);
  e.Send(nettest::Frame(report(702)));
  ASSERT_TRUE(next(e, 110, got));
  e.Send(nettest::Frame(result(703)));
  ASSERT_TRUE(next(e, 215, got)) << server.Output();
  EXPECT_EQ(got.Body<GameScoreResponse>()->result, 1214) << "another serial";
  e.Send(nettest::Frame(result(702)));
  ASSERT_TRUE(next(e, 215, got)) << server.Output();
  EXPECT_EQ(got.Body<GameScoreResponse>()->result, 0);
  EXPECT_EQ(got.Body<GameScoreResponse>()->grade, ranked);
}

// Two PaPa plays on one server at once: each connection's reports make its
// own result, whatever the other reported meanwhile.
TEST(LocalServerResult, TwoPaPaPlaysInterleavedEachGetTheirOwnScore) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient a(server.GamePort()), b(server.GamePort());
  ASSERT_TRUE(a.Connected());
  ASSERT_TRUE(b.Connected());
  auto send = [](nettest::RawClient& c, int32_t subId, const std::function<void(MessageRecord&)>& fill) {
    MessageRecord m = nettest::Request(kSubMessageId);
    m.subId = subId;
    proto::PrepareBody(m, kSubMessageId, subId);
    fill(m);
    c.Send(nettest::Frame(m));
  };
  auto next = [](nettest::RawClient& c, int32_t keyId, MessageRecord& got) {
    for (int i = 0; i < 20; ++i)
      if (!c.Receive(got) || got.KeyId() == keyId) return got.KeyId() == keyId;
    return false;
  };
  auto report = [&](nettest::RawClient& c, std::vector<uint8_t> grades) {
    send(c, 389, [&](MessageRecord& m) {
      auto* r = m.Body<PaPaReportRequest>();
      for (size_t i = 0; i < grades.size(); ++i) r->notes.push_back(PaPaNoteJudgement{static_cast<uint16_t>(i), grades[i]});
      r->noteCount = static_cast<uint16_t>(r->notes.size());
    });
  };
  MessageRecord got;
  for (nettest::RawClient* c : {&a, &b}) {
    send(*c, 387, [](MessageRecord& m) {
      m.Body<PaPaPlayRequest>()->songId = 1;
      m.Body<PaPaPlayRequest>()->difficulty = 1;
    });
    ASSERT_TRUE(next(*c, 388, got));
  }
  // The wire's judgement is the grade + 1: a's four perfect notes, b's two
  // misses, each reported between the other's.
  report(a, {1, 1});
  report(b, {4});
  report(a, {1, 1, 1, 1});
  report(b, {4, 4});
  ASSERT_TRUE(next(a, 390, got));
  ASSERT_TRUE(next(b, 390, got));
  for (nettest::RawClient* c : {&a, &b})
    send(*c, 391, [](MessageRecord& m) {
      m.Body<PaPaResultRequest>()->songId = 1;
      m.Body<PaPaResultRequest>()->difficulty = 1;
    });
  ASSERT_TRUE(next(a, 392, got));
  EXPECT_EQ(got.Body<PaPaResultResponse>()->value1, 4u * 12) << "a's own four perfect notes";
  EXPECT_EQ(got.Body<PaPaResultResponse>()->value9, 4);
  EXPECT_EQ(got.Body<PaPaResultResponse>()->value12, 0);
  ASSERT_TRUE(next(b, 392, got));
  EXPECT_EQ(got.Body<PaPaResultResponse>()->value1, 0u) << "b's own two misses";
  EXPECT_EQ(got.Body<PaPaResultResponse>()->value12, 2);
}

// Message bodies 116 to 216 and the post pair: sizes by version, limits,
// gates, nested versions, and one pass over every id of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "tests/net/body_codec.h"
#include "tests/net/wire_bytes.h"

using nettest::Bytes;
using nettest::PackBody;
using nettest::SetText;
using nettest::UnpackBody;
using nettest::Wire;
using nettest::Zeroed;

TEST(Bodies, SizesByVersion) {
  struct Case {
    int32_t id;
    int version;
    size_t bytes;
  };
  const Case cases[] = {
      // The game score: its head, then the statistics block by its profile.
      {214, 45, 5}, {214, 46, 85}, {214, 49, 85}, {214, 50, 93}, {214, 51, 93}, {214, 52, 101}, {214, 0, 101},
      {191, 16, 36}, {191, 17, 44}, {191, 76, 44}, {191, 77, 48}, {191, 79, 52}, {191, 117, 52}, {191, 118, 56},
      // The rank change with empty texts (each a length and a NUL).
      {216, 33, 9}, {216, 95, 35}, {216, 96, 37}, {216, 137, 37}, {216, 138, 41}, {216, 0, 41},
      {137, 12, 1}, {137, 13, 2},
      {145, 60, 5}, {145, 61, 16},
      {142, 4, 3}, {142, 5, 4},
      {126, 3, 1}, {126, 4, 3}, {126, 5, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PackBody(Zeroed(c.id), c.version).size(), c.bytes) << "id " << c.id << " at " << c.version;
}

TEST(Bodies, SongRankChangeAtVersion33IsItsFirstFourFields) {
  MessageRecord rec = Zeroed(216);
  auto& b = *rec.Body<SongRankChangeNotify>();
  b.value1 = 1;
  b.value2 = 2;
  b.flag3 = 3;
  b.rankPosition = 4;
  SetText(b.text7, sizeof b.text7, "gone");
  b.value13 = 13;
  EXPECT_EQ(PackBody(rec, 33), Wire().u16(1).u16(2).u8(3).u32(4).bytes());

  // Read back at 95: the texts come, value12 and value13 stay 0.
  Bytes at95 = PackBody(rec, 95);
  MessageRecord got;
  size_t used = 0;
  ASSERT_EQ(UnpackBody(got, 216, at95, 95, &used), 0);
  EXPECT_EQ(used, at95.size());
  EXPECT_STREQ(got.Body<SongRankChangeNotify>()->text7, "gone");
  EXPECT_EQ(got.Body<SongRankChangeNotify>()->value13, 0u);
}

TEST(Bodies, GameScoreResponseEndsWhereItsVersionEnds) {
  MessageRecord rec = Zeroed(215);
  auto& b = *rec.Body<GameScoreResponse>();
  b.result = 0;
  b.grade = 7;
  b.score = -5;  // read as it is; the result stage clamps a negative score at 0
  b.bestScore = 1000;
  b.flag8 = 1;
  b.expPart3 = 33;
  b.missCount = 9;
  const Bytes full = PackBody(rec, 155);
  ASSERT_EQ(full.size(), 34u);

  struct Case {
    int version;
    size_t used;
  };
  for (const Case& c : {Case{47, 22}, Case{71, 28}, Case{72, 34}}) {
    MessageRecord got = Zeroed(215);
    got.Body<GameScoreResponse>()->missCount = 77;  // the receive record is reused unzeroed
    got.Body<GameScoreResponse>()->expPart3 = 77;
    size_t used = 0;
    ASSERT_EQ(UnpackBody(got, 215, full, c.version, &used), 0) << c.version;
    EXPECT_EQ(used, c.used) << c.version;
    const auto& g = *got.Body<GameScoreResponse>();
    EXPECT_EQ(g.score, -5);
    EXPECT_EQ(g.flag8, 1);
    EXPECT_EQ(g.expPart3, c.version >= 48 ? 33 : 0) << c.version;
    EXPECT_EQ(g.missCount, c.version >= 72 ? 9 : 0) << c.version;
  }
}

TEST(Bodies, CountLimitsOnBothSides) {
  // Raw byte runs: 1500 pass; 1501 are refused after the count went out.
  MessageRecord raw = Zeroed(116);
  raw.Body<Body116>()->count3 = 1500;
  EXPECT_EQ(PackBody(raw, 155).size(), 1u + 2 + 2 + 1500 + 2);
  raw.Body<Body116>()->count3 = 1501;
  int rc = 0;
  Bytes cut = PackBody(raw, 155, &rc);
  EXPECT_EQ(rc, proto::kOverLimit);
  EXPECT_EQ(cut, Wire().u8(0).u16(0).u16(1501).bytes());

  struct Case {
    int32_t id;
    Wire bytes;  // a body whose count is one above its limit, and nothing after it
    size_t countEnd;
  };
  const Case cases[] = {
      {136, Wire().u16(0).u8(1).u16(40).u16(0).u16(31), 9},
      {166, Wire().u16(1001), 2},
      {174, Wire().u16(0).u16(101), 4},
      {176, Wire().u16(0).u16(101), 4},
      {200, Wire().u16(0).u8(0).u16(0).u16(0).u16(31), 9},
      {1502, Wire().u16(0).u8(6), 3},
      {117, Wire().u16(0).u8(129), 3},
      {158, Wire().u8(129), 1},
      {160, Wire().u32(0).u8(129), 5},
      {140, Wire().u8(21), 1},
      {138, Wire().u16(0).u8(7), 3},
  };
  for (const Case& c : cases) {
    MessageRecord got;
    size_t used = 0;
    EXPECT_EQ(UnpackBody(got, c.id, c.bytes.bytes(), 155, &used), proto::kOverLimit) << c.id;
    EXPECT_EQ(used, c.countEnd) << c.id;  // nothing read past the count
  }
  // The reader keeps the count it refused, and allocates nothing for it.
  MessageRecord page;
  ASSERT_EQ(UnpackBody(page, 136, cases[0].bytes.bytes(), 155), proto::kOverLimit);
  EXPECT_EQ(page.Body<FetchMsgBoxPageResponse>()->entryCount, 31);
  EXPECT_TRUE(page.Body<FetchMsgBoxPageResponse>()->entries.empty());
}

TEST(Bodies, MessageBoxGatesAndNestedCut) {
  MessageRecord rec = Zeroed(138);
  auto& b = *rec.Body<FetchMsgBoxResponse>();
  b.tabCount = 1;
  b.tabs.resize(1);
  b.tabs[0].kind = 2;
  SetText(b.tabs[0].name, sizeof b.tabs[0].name, "inbox");
  b.tabs[0].count = 5;
  b.kind = 3;
  const Wire tab = Wire().u8(2).str("inbox");
  EXPECT_EQ(PackBody(rec, 7), Wire().u16(0).u8(1).append(tab).bytes());
  EXPECT_EQ(PackBody(rec, 8), Wire().u16(0).u8(1).append(tab).u16(5).bytes());
  EXPECT_EQ(PackBody(rec, 12), Wire().u16(0).u8(1).append(tab).u16(5).bytes());
  EXPECT_EQ(PackBody(rec, 13), Wire().u16(0).u8(1).append(tab).u16(5).u8(3).bytes());

  MessageRecord req = Zeroed(137);
  req.Body<FetchMsgBoxRequest>()->flag1 = 9;
  req.Body<FetchMsgBoxRequest>()->kind = 3;
  EXPECT_EQ(PackBody(req, 12), Wire().u8(9).bytes());
}

TEST(Bodies, FieldsBelowTheirSinceReadEmpty) {
  // 142 at 4: the state byte is not on the wire and reads 0.
  MessageRecord chart = Zeroed(142);
  chart.Body<ChartStateChangeNotify>()->flag = 1;
  ASSERT_EQ(UnpackBody(chart, 142, Wire().u16(7).u8(3).bytes(), 4), 0);
  EXPECT_EQ(chart.Body<ChartStateChangeNotify>()->songId, 7);
  EXPECT_EQ(chart.Body<ChartStateChangeNotify>()->flag, 0);

  // 145 at 60: the message text alone; title and link empty, hasLink 0.
  MessageRecord alert = Zeroed(145);
  auto& a = *alert.Body<ServerAlertNotify>();
  SetText(a.title, sizeof a.title, "old");
  SetText(a.link, sizeof a.link, "old");
  a.hasLink = 1;
  size_t used = 0;
  ASSERT_EQ(UnpackBody(alert, 145, Wire().str("hello").u8(0xEE).bytes(), 60, &used), 0);
  EXPECT_EQ(used, 10u);
  EXPECT_STREQ(a.message, "hello");
  EXPECT_STREQ(a.title, "");
  EXPECT_STREQ(a.link, "");
  EXPECT_EQ(a.hasLink, 0);
}

TEST(Bodies, NestedRecordsGetTheClampedVersion) {
  // 119 hands min(v, 5) to its chart records: at 4 they lack their flag.
  MessageRecord rec = Zeroed(119);
  rec.Body<FetchSongRankDetailResponse>()->record1.flag = 1;
  EXPECT_EQ(PackBody(rec, 4).size(), 4u + 2 * 22);
  EXPECT_EQ(PackBody(rec, 5).size(), 4u + 2 * 23);
  EXPECT_EQ(PackBody(rec, 155).size(), 4u + 2 * 23);

  // 163 is a Block162Info and nothing else.
  MessageRecord whole = Zeroed(163);
  uint32_t seed = 0;
  nettest::FillSample(Block162Info::Desc(), &whole.Body<Body163>()->block1, 155, seed);
  Bytes alone(64);
  proto::PackBuffer pb{alone.data(), 0, alone.size()};
  ASSERT_EQ(proto::Pack(&whole.Body<Body163>()->block1, pb, 155), 0);
  alone.resize(pb.used);
  EXPECT_EQ(PackBody(whole, 155), alone);
  EXPECT_EQ(alone.size(), 17u);
}

TEST(Bodies, ShortBodyAndRawIds) {
  // Shorter than its fields: -2, and what was read stays in the record.
  MessageRecord rec;
  ASSERT_EQ(UnpackBody(rec, 191, Wire().u32(500).u32(1).bytes(), 155), proto::kShort);
  EXPECT_EQ(rec.Body<PlayerValuesNotify>()->balance1, 500u);
  EXPECT_EQ(rec.Body<PlayerValuesNotify>()->value2, 1u);

  // 146 and ids past 216 keep the raw form: fewer than 32000 bytes is -2.
  for (int32_t id : {146, 217, 1500, 1503}) {
    MessageRecord raw;
    EXPECT_EQ(UnpackBody(raw, id, Bytes(RawBody::kSize - 1), 155), proto::kShort) << id;
    EXPECT_EQ(UnpackBody(raw, id, Bytes(RawBody::kSize), 155), 0) << id;
    EXPECT_NE(raw.Body<RawBody>(), nullptr) << id;
  }
}

// Every body id of the codec at the newest version and at 1.
TEST(Bodies, EveryIdRoundTripsAndDumps) {
  for (int32_t id = 101; id <= 216; ++id) {
    if (id == 146) {
      EXPECT_EQ(proto::FindMessage(id), nullptr);
      continue;
    }
    ASSERT_NE(proto::FindMessage(id), nullptr) << id;
    for (int version : {155, 1}) nettest::ExpectRoundTrip(id, 0, version);
  }
  for (int32_t id : {1501, 1502})
    for (int version : {155, 1}) nettest::ExpectRoundTrip(id, 0, version);
}

// A play-start answer lists at most 100 items: a count above it is
// refused before any item is read, so nothing of it reaches the game.
TEST(Bodies, APlayStartAnswerWithMoreThanAHundredItemsIsRefused) {
  MessageRecord rec = nettest::Zeroed(108);
  PlayResponse& body = nettest::Body<PlayResponse>(rec);
  body.itemCount = 100;
  for (uint16_t& id : body.itemIds) id = 0xABCD;
  int rc = -1;
  nettest::Bytes bytes = nettest::PackBody(rec, 155, &rc);
  ASSERT_EQ(rc, 0);
  const uint8_t firstId[] = {0xAB, 0xCD};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(firstId), std::end(firstId));
  ASSERT_GE(at - bytes.begin(), 2);
  MessageRecord back;
  ASSERT_EQ(nettest::UnpackBody(back, 108, bytes, 155), 0);
  *(at - 1) = 101;  // the count's low byte, just before the first id
  EXPECT_EQ(nettest::UnpackBody(back, 108, bytes, 155), proto::kOverLimit);
}

// The notice list's texts come from the server: a text without its
// terminating zero, or longer than its field, refuses the whole list.
TEST(Bodies, ANoticeListRefusesTextsWithoutTheirEndOrTooLong) {
  auto notice = [](const Wire& title) {
    return Wire().u16(0).u8(1).u32(7).u32(0).u8(1).u8(0).u8(2).u8(1).u8(1).append(title).str("text").str("");
  };
  const std::string longest(63, 'a');
  struct Case {
    const char* what;
    Wire bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"a title of 64 bytes with its zero", notice(Wire().str(longest)), true},
      {"a title of 65 bytes", notice(Wire().str(longest + "a")), false},
      {"a title without its zero", notice(Wire().u32(3).raw("abc", 3)), false},
      {"a length of 0", notice(Wire().u32(0)), false},
      {"a length past the body", notice(Wire().u32(40).raw("ab", 2)), false},
  };
  for (const Case& c : cases) {
    MessageRecord got;
    const int rc = UnpackBody(got, 1502, c.bytes.bytes(), 155);
    EXPECT_EQ(rc == 0, c.accepted) << c.what << " rc " << rc;
    if (c.accepted) { EXPECT_EQ(std::string(got.Body<YARN_FetchPostResponse>()->posts.at(0).title), longest); }
  }
}

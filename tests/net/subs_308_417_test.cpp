// Sub-messages 308 to 417: one golden table per id range, the orders that
// break a rising Since, signed counts, secrets in dumps, and one pass over
// every sub id.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "tests/net/body_codec.h"
#include "tests/net/wire_bytes.h"

using namespace nettest;  // the body helpers of these tests

// The Golden test of each range starts with a table of sizes and codes, then pins exact bytes and
// reads where a size alone would not show a wrong order or a value left behind. Version 0 asks for
// the complete layout, so it behaves like a newest version and not like one below 1.
TEST(Subs308To348, Golden) {
  // Block sizes are written as this total minus what an older version lacks: 310 at 50 is 13 + 100
  // - 8 = 105 bytes, at 130 it is 113, and 320 at 49 is 9 + 100 - 16 = 93.
  const size_t kStats = 100;  // the whole statistics block
  // A row holds its name, the sub id, an optional setup of the body, the version, the expected
  // code and the bytes expected after the four-byte sub id. A refused count is itself still
  // written: 309 puts out 2 + 4 + 4 + 1 bytes and the count byte, so 12 come with kOverLimit.
  RunPackCases({
      {"309 with nodeCount 4", 309, Count(&FetchFloorInfoResponse::nodeCount, 4), 155,
       proto::kOverLimit, 12},
      {"309 with no nodes ends after the count", 309, nullptr, 155, 0, 12},
      {"310 at 45 ends after floorId", 310, nullptr, 45, 0, 13},
      {"310 at 50: second counters, no frame gaps", 310, nullptr, 51, 0, 13 + kStats - 8},
      {"310 at 130: no playMode", 310, nullptr, 130, 0, 13 + kStats},
      {"310 at 0: complete", 310, nullptr, 0, 0, 13 + kStats + 1},
      {"320 at 48 has no block", 320, nullptr, 48, 0, 9},
      {"320 at 49: no second counters yet", 320, nullptr, 49, 0, 9 + kStats - 16},
      {"335 with 301 friends", 335,
       Items(&FetchPresentListResponse::friendCount, &FetchPresentListResponse::friends, 301),
       155, proto::kOverLimit, 4},
  });

  // 319: each race song is 3 bytes at 30, 4 from 31 and at 0.
  MessageRecord songs = Zeroed(300, 319);
  auto& s = Body<GALA2013GetSongResponse>(songs);
  s.songCount = 2;
  // The last value of each song differs from the others, so the bytes at 30 show that it is the
  // one dropped and not its neighbour.
  s.songs = {{7, 1, 2}, {8, 3, 4}};
  // The head is 2 + 1 + 4 + 1 + 1 + 2 = 11 bytes and ends with the song count. It is the same at
  // the versions compared below, which leaves the song entries as the sole difference.
  const Wire head = Wire().u16(0).u8(0).u32(0).u8(0).u8(0).u16(2);
  EXPECT_EQ(PackBody(songs, 30), SubBytes(319, Wire().append(head).u16(7).u8(1).u16(8).u8(3).bytes()));
  for (int v : {31, 0})
    EXPECT_EQ(PackBody(songs, v), SubBytes(319, Wire().append(head).u16(7).u8(1).u8(2).u16(8).u8(3).u8(4).bytes()));

  // 310 read at 45 leaves the block and playMode 0 in a reused record.
  MessageRecord floor = Zeroed(300, 310);
  // Both values are set to something other than 0 first. On a fresh record the checks below would
  // pass even if the reader left fields newer than 45 untouched.
  Body<FloorResultRequest>(floor).stats.hitCount = 9;
  Body<FloorResultRequest>(floor).playMode = 8;
  size_t used = 0;
  ASSERT_EQ(ReadSub(floor, 310, Wire().u8(1).u32(2).u32(3).u32(4), 45, &used), 0);
  // ReadSub counts from behind the sub id: 1 + 3 * 4 = 13 bytes, the same number the table expects
  // when packing at 45.
  EXPECT_EQ(used, 13u);
  EXPECT_EQ(Body<FloorResultRequest>(floor).floorId, 4u);
  EXPECT_EQ(Body<FloorResultRequest>(floor).stats.hitCount, 0u);
  EXPECT_EQ(Body<FloorResultRequest>(floor).playMode, 0);

  // 340 at 76: kind (and the period) read 0, so the song is hidden.
  MessageRecord change = Zeroed(300, 340);
  Body<SongChangeNotify>(change).kind = 1;
  ASSERT_EQ(ReadSub(change, 340, Wire().u16(12), 76), 0);
  EXPECT_EQ(Body<SongChangeNotify>(change).songId, 12);
  EXPECT_EQ(Body<SongChangeNotify>(change).kind, 0);

  // The reader stores the refused count and reads nothing after it.
  MessageRecord nodes;
  ASSERT_EQ(ReadSub(nodes, 309, Wire().u16(0).u32(0).u32(0).u8(0).u8(4), 155, &used), proto::kOverLimit);
  EXPECT_EQ(used, 12u);
  // After a refusal the record holds a count of 4 beside an empty list. Code that looks at the
  // record must therefore go by the return code or the list's own size, not by nodeCount.
  EXPECT_EQ(Body<FetchFloorInfoResponse>(nodes).nodeCount, 4);
  EXPECT_TRUE(Body<FetchFloorInfoResponse>(nodes).nodes.empty());
}

TEST(Subs349To390, Golden) {
  // Variable parts are spelled out in the sizes: three itemIds of two bytes give 387 at 55 its 6 +
  // 6, and 200 notes of five bytes give 389 its 5 + 1000 + 4 = 1009. Count changes the number
  // alone, while Items is also given the list that belongs to it.
  RunPackCases({
      {"387 with itemCount 4", 387, Count(&PaPaPlayRequest::itemCount, 4), 155,
       proto::kOverLimit, 6},
      {"387 at 55 ends after itemIds", 387, Count(&PaPaPlayRequest::itemCount, 3), 55, 0,
       6 + 6},
      {"387 at 73: startTime and flag, no roomId", 387, nullptr, 73, 0, 6 + 4 + 1},
      {"387 at 74: roomId", 387, nullptr, 74, 0, 6 + 4 + 1 + 8},
      {"388 at 64 has no item list", 388, nullptr, 64, 0, 14 + 24},
      {"388 at 145 has no value3", 388, nullptr, 145, 0, 14 + 24 + 2},
      {"388 at 146", 388, nullptr, 146, 0, 14 + 24 + 2 + 2},
      {"389 with 501 notes", 389,
       Items(&PaPaReportRequest::noteCount, &PaPaReportRequest::notes, 501),
       155, proto::kOverLimit, 5},
      {"389 with 200 notes: 1000 bytes of entries", 389,
       Items(&PaPaReportRequest::noteCount, &PaPaReportRequest::notes, 200),
       155, 0, 5 + 1000 + 4},
      {"349 with dataLen 421", 349, Count(&Sub349Body::dataLen, 421), 155,
       proto::kOverLimit, 2},
      {"349 with both runs full", 349,
       [](MessageRecord& r) {
         // Both lengths sit at values that are still accepted, so the body comes to 2 + 420 + 2 +
         // 2048 + 3 = 2475 bytes. The row above shows that 421 is already refused right after its
         // two length bytes.
         Body<Sub349Body>(r).dataLen = 420;
         Body<Sub349Body>(r).data2Len = 2048;
       },
       155, 0, 2 + 420 + 2 + 2048 + 3},
      {"352 at 28: no value1, no balanceKind", 352, nullptr, 28, 0, 11},
      {"352 at 73", 352, nullptr, 73, 0, 16},
  });

  // 369: ids only at 115; mails without text at 116; complete at 117 and 0.
  MessageRecord mail = Zeroed(300, 369);
  auto& m = Body<FetchMailListResponse>(mail);
  m.idCount = 1;
  m.ids[0] = 77;
  m.mailCount = 1;
  // The list has to grow before its first entry is touched, and mailCount has to be set beside it
  // because the count is a field of its own.
  m.mails.resize(1);
  m.mails[0].mailId = {1, 2};
  SetText(m.mails[0].text, sizeof m.mails[0].text, "hi");
  // The three layouts grow from the same start: these six bytes alone at 115, then a mail count
  // and a 20-byte entry at 116, then the text behind that entry from 117.
  const Wire ids = Wire().u16(0).u16(1).u16(77);
  const Wire entry = Wire().u32(1).u32(2).u32(0).u32(0).u32(0);
  EXPECT_EQ(PackBody(mail, 115), SubBytes(369, ids.bytes()));
  EXPECT_EQ(PackBody(mail, 116), SubBytes(369, Wire().append(ids).u16(1).append(entry).bytes()));
  for (int v : {117, 0})
    EXPECT_EQ(PackBody(mail, v), SubBytes(369, Wire().append(ids).u16(1).append(entry).str("hi").bytes()));

  // 389's entries are five bytes; the third is what the builder chose.
  static_assert(kPaPaJudgementByte3 == PaPaJudgementByte3::RandomMark);
  MessageRecord report = Zeroed(300, 389);
  auto& r = Body<PaPaReportRequest>(report);
  r.songId = 5;
  r.noteCount = 1;
  r.notes = {{3, 2, 1, 2}};
  r.reportSeq = 9;
  // Five bytes of head, one five-byte note and the four-byte reportSeq make 14 bytes after the sub
  // id. Changing the builder's choice for the third note byte stops the build at the assertion
  // above, before these bytes can disagree.
  EXPECT_EQ(PackBody(report, 155), SubBytes(389, Wire().u16(5).u8(0).u16(1).u16(3).u8(2).u8(1).u8(2).u32(9).bytes()));

  // 356 is a bare FriendInfo.
  MessageRecord gift = Zeroed(300, 356);
  // This asks the record itself for the body type and stops the test if 356 was set up with
  // another one, since the next line writes through that pointer.
  ASSERT_NE(gift.Body<FriendInfo>(), nullptr);
  SetText(gift.Body<FriendInfo>()->openId, 64, "f1");
  EXPECT_EQ(PackBody(gift, 155), SubBytes(356, Wire().str("f1").str("").u32(0).u32(0).bytes()));

  // 352 at 28 read: balance arrives, balanceKind stays 0.
  MessageRecord balance = Zeroed(300, 352);
  // The old value 1 must be overwritten by the read, although the 2 + 4 + 4 + 1 = 11 bytes sent at
  // 28 say nothing about balanceKind.
  Body<FetchBalanceResponse>(balance).balanceKind = 1;
  ASSERT_EQ(ReadSub(balance, 352, Wire().u16(0).u32(500).u32(0).u8(0), 28), 0);
  EXPECT_EQ(Body<FetchBalanceResponse>(balance).balance, 500u);
  EXPECT_EQ(Body<FetchBalanceResponse>(balance).balanceKind, 0);
}

TEST(Subs391To417, Golden) {
  // 401 begins with its count, so a refusal leaves four bytes written whether the count is
  // negative or too high. Twenty songs are accepted and give 4 + 20 * 5 = 104 bytes; 21 are
  // refused.
  RunPackCases({
      {"391 at 55", 391, nullptr, 55, 0, 4},
      {"391 at 56: the whole block", 391, nullptr, 56, 0, 4 + 100},
      {"391 at 0", 391, nullptr, 0, 0, 4 + 100},
      {"401 with songCount -1", 401, Count(&FetchPaPaRecordsRequest::songCount, -1), 155,
       proto::kNegativeCount, 4},
      {"401 with songCount 21", 401,
       Items(&FetchPaPaRecordsRequest::songCount, &FetchPaPaRecordsRequest::songs, 21),
       155, proto::kOverLimit, 4},
      {"401 with no songs", 401, nullptr, 155, 0, 4},
      {"401 with 20 songs", 401,
       Items(&FetchPaPaRecordsRequest::songCount, &FetchPaPaRecordsRequest::songs, 20),
       155, 0, 4 + 20 * 5},
      {"414 at 33 has no value2", 414, nullptr, 33, 0, 10 + 15 + 8},
      {"414 at 95 has no value5", 414, nullptr, 95, 0, 12 + 15 + 8},
      {"414 at 96", 414, nullptr, 96, 0, 12 + 15 + 8 + 2},
      {"416 with 26 winners", 416,
       Items(&WinnerListNotify::winnerCount, &WinnerListNotify::winners, 26),
       155, proto::kOverLimit, 4},
      {"413 with 31 entries", 413,
       Items(&FetchPaPaMsgBoxResponse::entryCount, &FetchPaPaMsgBoxResponse::entries, 31),
       155, proto::kOverLimit, 9},
  });

  // Signed counts: the reader refuses a negative count and one above 20.
  for (int32_t sub : {401, 402}) {
    // 402 has two bytes in front of its count and 401 has none. Without this lead the count would
    // be read from the wrong place.
    const Wire lead = sub == 402 ? Wire().u16(0) : Wire();
    MessageRecord rec;
    // These four bytes are -1 when signed. Read as unsigned they would be far above 20 and come
    // back as kOverLimit, so the exact code matters here.
    EXPECT_EQ(ReadSub(rec, sub, Wire().append(lead).u32(0xFFFFFFFF), 155), proto::kNegativeCount) << sub;
    EXPECT_EQ(ReadSub(rec, sub, Wire().append(lead).u32(21), 155), proto::kOverLimit) << sub;
  }

  // 416 hands min(v, 11) to its winners: at 10 they lack value5.
  MessageRecord winners = Zeroed(300, 416);
  Body<WinnerListNotify>(winners).winnerCount = 1;
  Body<WinnerListNotify>(winners).winners.resize(1);
  // One zeroed winner without value5 takes 4 + 15 = 19 bytes. The whole message is then 4 + 2 + 2
  // + 19 + 8 = 35 bytes at 10 and 39 at 155, sub id included.
  const size_t winner10 = 4 + 3 * 5;
  EXPECT_EQ(PackBody(winners, 10).size(), 4 + 2 + 2 + winner10 + 8);
  EXPECT_EQ(PackBody(winners, 155).size(), 4 + 2 + 2 + winner10 + 4 + 8);
}

TEST(Subs308To417, OrdersThatBreakTheRisingSince) {
  MessageRecord info = Zeroed(300, 309);
  auto& i = Body<FetchFloorInfoResponse>(info);
  i.result = 1;
  i.value1 = 2;
  i.floorToken = 3;
  i.flag = 4;
  // value1 arrived at 44 but stands in front of floorToken, which 43 already has. An older layout
  // is thus not simply a shorter start of the newer one: at 43 the bytes after result are already
  // floorToken.
  EXPECT_EQ(PackBody(info, 44), SubBytes(309, Wire().u16(1).u32(2).u32(3).u8(4).u8(0).bytes()));
  EXPECT_EQ(PackBody(info, 43), SubBytes(309, Wire().u16(1).u32(3).u8(4).u8(0).bytes()));

  MessageRecord result = Zeroed(300, 311);
  auto& r = Body<FloorResultResponse>(result);
  r.value1 = 0xA1;
  r.value2 = 0xB2;
  Bytes at43 = PackBody(result, 43);
  // The slice skips the four-byte sub id and covers 2 + 4 + 4 bytes. At 42 it is four shorter
  // because value1 is missing and value2 moves up to follow result directly.
  EXPECT_EQ(Bytes(at43.begin() + 4, at43.begin() + 14), Wire().u16(0).u32(0xA1).u32(0xB2).bytes());
  Bytes at42 = PackBody(result, 42);
  EXPECT_EQ(Bytes(at42.begin() + 4, at42.begin() + 10), Wire().u16(0).u32(0xB2).bytes());

  MessageRecord luck = Zeroed(300, 410);
  Body<PaPaRandomLuckResponse>(luck).songId = 0x1234;
  Body<PaPaRandomLuckResponse>(luck).result = 1008;
  // 410 writes songId ahead of result, while 309 above opens with its result. Two different values
  // make a swap of these two equally wide fields visible.
  EXPECT_EQ(PackBody(luck, 155), SubBytes(410, Wire().u16(0x1234).u16(1008).bytes()));
}

TEST(Subs308To417, PayTokensAreDumpedAsTheirLength) {
  for (int32_t sub : {322, 351}) {
    MessageRecord rec = Zeroed(300, sub);
    // The two requests are different types that each have a payToken, so a plain pointer lets the
    // rest of the loop treat them alike.
    char* token = sub == 322 ? Body<BuyGoodsRequest>(rec).payToken : Body<FetchBalanceRequest>(rec).payToken;
    SetText(token, 256, "PAYTOKEN-XYZ");
    // DumpMsg is given no version, unlike PackBody, so the record's head has to carry it.
    rec.head.version = 155;
    const std::string dump = DumpMsg(rec);
    // The search is case-sensitive: the label payToken in the dump does not match, the twelve
    // characters of the value would.
    EXPECT_EQ(dump.find("PAYTOKEN"), std::string::npos) << dump;
    EXPECT_NE(dump.find("payToken (secret, 12 characters)"), std::string::npos) << dump;
  }
}

// Every sub id from 308 to 417 at the newest version and at 1; 331 stays
// raw, and so does any id outside the codec's range.
TEST(Subs308To417, EveryIdRoundTripsAndRawIdsStayRaw) {
  for (int32_t sub = 308; sub <= 417; ++sub) {
    if (sub == 331) {
      EXPECT_EQ(proto::FindSubMessage(sub), nullptr);
      continue;
    }
    ASSERT_NE(proto::FindSubMessage(sub), nullptr) << sub;
    // Version 1 covers the oldest layouts and 155 the newest, so fields that come and go with the
    // version are tried both absent and present.
    for (int version : {155, 1}) nettest::ExpectRoundTrip(300, sub, version);
  }
  // Besides 331 this takes one id below 308 and one above 562. One byte less than RawBody::kSize
  // is short, exactly that size is accepted.
  for (int32_t sub : {331, 307, 563}) {
    MessageRecord rec;
    EXPECT_EQ(UnpackBody(rec, 300, SubBytes(sub, Bytes(RawBody::kSize - 1)), 155), proto::kShort) << sub;
    EXPECT_EQ(UnpackBody(rec, 300, SubBytes(sub, Bytes(RawBody::kSize)), 155), 0) << sub;
    EXPECT_NE(rec.Body<RawBody>(), nullptr) << sub;
  }
}

TEST(Subs308To348, RaceAnswersThatLieAreRefused) {
  // 319 promises nine race songs: refused at the count, nothing read after.
  MessageRecord songs;
  size_t used = 0;
  const Wire nine = Wire().u16(0).u8(1).u32(1).u8(1).u8(1).u16(9);
  EXPECT_EQ(ReadSub(songs, 319, nine, 155, &used), proto::kOverLimit);
  // The eleven bytes are 2 + 1 + 4 + 1 + 1 and the two of the count. No songs follow, so a reader
  // that went on would report a short body instead of the limit.
  EXPECT_EQ(used, 11u);
  EXPECT_TRUE(Body<GALA2013GetSongResponse>(songs).songs.empty());
  // 317 without its race phase: too short to be an answer.
  MessageRecord info;
  EXPECT_EQ(ReadSub(info, 317, Wire().u16(0).u8(0).u32(2).u8(0), 155), proto::kShort);
}

// A profile answer from a server older than the star value reads it as 0;
// a body cut short is refused, never read past.
TEST(Subs349To390, ProfileAnswerOfOldServersAndShortBodies) {
  const Bytes full = SubBytes(383, Wire().u16(0).u32(7).zeros(32).u32(99).bytes());
  MessageRecord at155;
  ASSERT_EQ(UnpackBody(at155, 300, full, 155), 0);
  EXPECT_EQ(Body<FetchPersonalInfoResponse>(at155).value10, 99u);
  const Bytes old = SubBytes(383, Wire().u16(0).u32(7).zeros(32).bytes());
  MessageRecord at153;
  ASSERT_EQ(UnpackBody(at153, 300, old, 153), 0);
  EXPECT_EQ(Body<FetchPersonalInfoResponse>(at153).value1, 7u);
  EXPECT_EQ(Body<FetchPersonalInfoResponse>(at153).value10, 0u);
  MessageRecord cut;
  // These bytes were accepted at 153 just above. At 155 the layout needs four more for value10, so
  // the same 38 bytes after the sub id fail.
  EXPECT_NE(UnpackBody(cut, 300, old, 155), 0);
}

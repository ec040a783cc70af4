// Sub-messages 418 to 562: one golden table per id range, optional values,
// unsigned and signed counts, fixed repetitions, the -9 check of direct
// calls, and one pass over every sub id at its gate.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "tests/net/body_codec.h"
#include "tests/net/wire_bytes.h"

using namespace nettest;  // the body helpers of these tests

TEST(Subs418To450, Golden) {
  // One quest in each list makes a size change per quest count twice: 423 goes from 28 bytes at 68
  // to 34 at 70, four for value2 and one more for each of the two quests.
  auto quests = [](MessageRecord& r) {
    auto& b = Body<FetchQuestsResponse>(r);
    b.questCount1 = 1;
    b.quests1.resize(1);
    b.questCount2 = 1;
    b.quests2.resize(1);
  };
  // Differences between neighbouring rows give the width of a new field. 436 carries two players,
  // so value3 adds 2 * 2 bytes at 146 and guildName 2 * 5 at 147, the five being the length and
  // terminator of an empty text.
  RunPackCases({
      {"418 at 57 is the sub id alone", 418, nullptr, 57, 0, 0},
      {"418 at 58", 418, nullptr, 58, 0, 1},
      {"419 with 100 items", 419, Items(&FetchItemsResponse::itemCount, &FetchItemsResponse::items, 100), 155, 0,
       4 + 400},
      {"419 with 101 items", 419, Items(&FetchItemsResponse::itemCount, &FetchItemsResponse::items, 101), 155,
       proto::kOverLimit, 4},
      {"423 with questCount1 -1", 423, Count(&FetchQuestsResponse::questCount1, -1), 155, proto::kNegativeCount, 12},
      {"423 with questCount1 3", 423, Items(&FetchQuestsResponse::questCount1, &FetchQuestsResponse::quests1, 3), 155,
       proto::kOverLimit, 12},
      {"423 at 68: no value2, quests without their last byte", 423, quests, 68, 0, 4 + 4 + 8 + 4 + 8},
      {"423 at 70", 423, quests, 70, 0, 4 + 4 + 4 + 9 + 4 + 9},
      {"423 at 0", 423, quests, 0, 0, 4 + 4 + 4 + 9 + 4 + 9},
      {"424 with questCount2 -1", 424, Count(&QuestUpdateNotify::questCount2, -1), 155, proto::kNegativeCount, 8},
      {"436 at 145: neither value3 nor guildName", 436, nullptr, 145, 0, 2 + 2 * 16 + 4 + 11},
      {"436 at 146: value3, no guildName", 436, nullptr, 146, 0, 2 + 2 * 18 + 4 + 11},
      {"436 at 147", 436, nullptr, 147, 0, 2 + 2 * 23 + 4 + 11},
      {"441 at 146 has no flag", 441, nullptr, 146, 0, 4},
      {"441 at 147", 441, nullptr, 147, 0, 5},
      {"446 at 110: value6 after value4", 446, nullptr, 110, 0, 13 + 1},
      {"446 at 102: neither", 446, nullptr, 102, 0, 13},
      {"446 at 115", 446, nullptr, 115, 0, 13 + 4 + 1},
  });

  // 418 read at 57 clears a reused record without reading.
  MessageRecord items = Zeroed(300, 418);
  Body<FetchItemsRequest>(items).value1 = 9;
  size_t used = 0;
  // A byte is offered on purpose. At 57 the reader must leave it alone, so used stays 0 while
  // value1 is still cleared from 9 to 0.
  ASSERT_EQ(ReadSub(items, 418, Wire().u8(7), 57, &used), 0);
  EXPECT_EQ(used, 0u);
  EXPECT_EQ(Body<FetchItemsRequest>(items).value1, 0);

  // 446 at 110: value6 stands right after value4.
  MessageRecord query = Zeroed(300, 446);
  auto& q = Body<PvpMainQueryResponse>(query);
  q.value4 = 0x44;
  // value5 is filled although 110 does not have it yet. Its 0x55 must not show up in the bytes,
  // which go straight from 0x44 to 0x66.
  q.value5 = 0x55;
  q.value6 = 0x66;
  EXPECT_EQ(PackBody(query, 110), SubBytes(446, Wire().u8(0).u32(0).u32(0).u32(0x44).u8(0x66).bytes()));

  // 437 always carries two players and no count.
  MessageRecord result = Zeroed(300, 437);
  // The name goes into the second player because there is no count to announce him: a codec that
  // stopped after one player would lose it on the way back.
  SetText(Body<PvpMatchResultNotify>(result).players[1].nickName, 37, "B");
  Bytes bytes = PackBody(result, 74);
  MessageRecord back;
  ASSERT_EQ(UnpackBody(back, 300, bytes, 74), 0);
  EXPECT_STREQ(Body<PvpMatchResultNotify>(back).players[1].nickName, "B");

  // 430's entries at 106 end after value4: text4 reads empty.
  MessageRecord page = Zeroed(300, 430);
  auto& p = Body<MainPageFlagResponse>(page);
  p.entryCount = 1;
  p.entries.resize(1);
  p.entries[0].value4 = 4;
  SetText(p.entries[0].text4, 512, "later");
  Bytes at106 = PackBody(page, 106);
  // The body ends with the single entry, so its last four bytes tell where the entry stopped. Had
  // text4 been written at 106, they would belong to the text and not to value4.
  EXPECT_EQ(Bytes(at106.end() - 4, at106.end()), Wire().u32(4).bytes());
  MessageRecord page106;
  ASSERT_EQ(UnpackBody(page106, 300, at106, 106), 0);
  EXPECT_STREQ(Body<MainPageFlagResponse>(page106).entries[0].text4, "");
}

TEST(Subs451To487, Golden) {
  // 454 gains four bytes twice, 104 at 89, 108 at 96 and 112 at 97. 481 grows from 11 to 19 at
  // 123, which is the eight-byte prize whose absence is read back below.
  RunPackCases({
      {"451 at 87 ends after activityId", 451, nullptr, 87, 0, 6},
      {"451 at 88", 451, nullptr, 88, 0, 9},
      {"454 at 89: no playSeconds, no itemSaveCount", 454, nullptr, 89, 0, 8 + 96},
      {"454 at 96", 454, nullptr, 96, 0, 8 + 4 + 96},
      {"454 at 97", 454, nullptr, 97, 0, 8 + 4 + 100},
      {"453 with 26 entries", 453, Items(&SurviveBeginResponse::entryCount, &SurviveBeginResponse::entries, 26), 155,
       proto::kOverLimit, 12},
      {"455 with 26 entries", 455, Items(&SurviveResultResponse::entryCount, &SurviveResultResponse::entries, 26), 155,
       proto::kOverLimit, 8},
      {"481 at 122 ends after spendTime", 481, nullptr, 122, 0, 11},
      {"481 at 123", 481, nullptr, 123, 0, 19},
      {"477 at 112 is value1 alone", 477, nullptr, 112, 0, 4},
      {"477 at 113", 477, nullptr, 113, 0, 8},
  });

  // 481 read at 122: the prize reads 0 in a reused record.
  MessageRecord wheel = Zeroed(300, 481);
  Body<GetWFInfoResponse>(wheel).itemId = 5;
  // The body is 2 + 1 + 4 + 4 = 11 bytes, the size the table gives for 122, so the read succeeds
  // without the prize and has to zero itemId itself.
  ASSERT_EQ(ReadSub(wheel, 481, Wire().u16(0).u8(1).u32(60).u32(7), 122), 0);
  EXPECT_EQ(Body<GetWFInfoResponse>(wheel).leftTime, 60u);
  EXPECT_EQ(Body<GetWFInfoResponse>(wheel).itemId, 0u);

  // The refreshed open key is a secret in dumps.
  MessageRecord token = Zeroed(300, 484);
  SetText(Body<RefreshTokenRequest>(token).openKey, 256, "KEY-123456");
  // The version goes into the head first because DumpMsg takes nothing but the record. The dump
  // must then name the field and its ten characters without the text.
  token.head.version = 155;
  const std::string dump = DumpMsg(token);
  EXPECT_EQ(dump.find("KEY-123456"), std::string::npos) << dump;
  EXPECT_NE(dump.find("openKey (secret, 10 characters)"), std::string::npos) << dump;
}

TEST(Subs488To525, Golden) {
  // Size of one empty rank entry at 154: 4 + 15 + 1 + 4 + 2 + 2 + 4 + 2 = 34, where 5 * 3 stands
  // for three empty texts. At 145 it is two bytes less, at 155 two more, which gives bodies of 51,
  // 53 and 55 bytes.
  const size_t kFloorRank154 = 4 + 5 * 3 + 1 + 4 + 2 + 2 + 4 + 2;
  auto oneRank = [](MessageRecord& r) {
    auto& b = Body<FetchFriendFloorRankResponse>(r);
    b.entryCount = 1;
    b.entries.resize(1);
  };
  auto oneFriend = [](MessageRecord& r) {
    auto& b = Body<FetchFloorFriendsResponse>(r);
    b.entryCount = 1;
    b.entries.resize(1);
  };
  // Two kinds of count appear here. Those of 491 and 494 are signed and answer -1 with
  // kNegativeCount; those of 513 and 523 are unsigned, so a set top bit is just a huge number and
  // gives kOverLimit. The presence bytes of 518 and 520 follow the same rule with a limit of 1.
  RunPackCases({
      {"491 at 133 starts with entryCount", 491, nullptr, 133, 0, 8},
      {"491 at 134", 491, nullptr, 134, 0, 10},
      {"491 with entryCount -1", 491, Count(&MapEnterResponse::entryCount, -1), 155, proto::kNegativeCount, 6},
      {"491 with 51 steps", 491, Items(&MapEnterResponse::entryCount, &MapEnterResponse::entries, 51), 155,
       proto::kOverLimit, 6},
      {"500 entry at 154 ends after value3", 500, oneRank, 154, 0, 11 + kFloorRank154 + 8},
      {"500 entry at 145 ends after badgeLevel", 500, oneRank, 145, 0, 11 + kFloorRank154 - 2 + 8},
      {"500 entry at 155", 500, oneRank, 155, 0, 11 + kFloorRank154 + 2 + 8},
      {"496 entry at 130 ends after value1", 496, oneFriend, 130, 0, 8 + 15 + 4},
      {"496 entry at 131", 496, oneFriend, 131, 0, 8 + 15 + 4 + 2},
      {"494 with rewardCount 4: nothing after the count", 494,
       Items(&LastWeekRankNotify::rewardCount, &LastWeekRankNotify::rewards, 4), 155, proto::kOverLimit, 41},
      {"494 with rewardCount -1", 494, Count(&LastWeekRankNotify::rewardCount, -1), 155, proto::kNegativeCount, 41},
      {"500 with entryCount 26", 500,
       Items(&FetchFriendFloorRankResponse::entryCount, &FetchFriendFloorRankResponse::entries, 26), 155,
       proto::kOverLimit, 9 + 2},
      {"494 with entryCount 26", 494, Items(&LastWeekRankNotify::entryCount, &LastWeekRankNotify::entries, 26), 155,
       proto::kOverLimit, 41 + 2},
      {"518 with hasArea 2", 518, Count(&ModifyGuildRequest::hasArea, 2), 155, proto::kOverLimit, 5 + 1},
      {"520 with hasJoinSetting 2", 520, Count(&GuildJoinSettingRequest::hasJoinSetting, 2), 155, proto::kOverLimit, 1},
      {"513 with applicantCount's top bit", 513, Count(&FetchGuildApplicantsResponse::applicantCount, 0x80000001u),
       155, proto::kOverLimit, 15},
      {"523 with memberCount's top bit", 523, Count(&FetchGuildMembersResponse::memberCount, 0x80000000u), 155,
       proto::kOverLimit, 6},
  });

  // The three presence cases of the join setting request.
  MessageRecord join = Zeroed(300, 520);
  // An optional value is a presence field and an array of one element. The presence field alone
  // decides whether the element is written.
  auto& j = Body<GuildJoinSettingRequest>(join);
  j.hasAnnouncement = 1;
  SetText(j.announcement[0], 128, "hello");
  EXPECT_EQ(PackBody(join, 155), SubBytes(520, Wire().u8(0).u8(1).str("hello").bytes()));
  j.hasJoinSetting = 1;
  j.joinSetting[0] = 2;
  // The text "hello" stays in the array while its presence is cleared. The next bytes show that
  // such a leftover does not go out, and the same holds for joinSetting in the third case.
  j.hasAnnouncement = 0;
  EXPECT_EQ(PackBody(join, 155), SubBytes(520, Wire().u8(1).u8(2).u8(0).bytes()));
  j.hasJoinSetting = 0;
  EXPECT_EQ(PackBody(join, 155), SubBytes(520, Wire().u8(0).u8(0).bytes()));

  // Read back, an absent value is 0 or empty even in a reused record; a
  // presence byte above 1 is refused before any value is read.
  MessageRecord got = Zeroed(300, 520);
  Body<GuildJoinSettingRequest>(got).joinSetting[0] = 3;
  SetText(Body<GuildJoinSettingRequest>(got).announcement[0], 128, "old");
  ASSERT_EQ(ReadSub(got, 520, Wire().u8(0).u8(0), 155), 0);
  EXPECT_EQ(Body<GuildJoinSettingRequest>(got).joinSetting[0], 0);
  EXPECT_STREQ(Body<GuildJoinSettingRequest>(got).announcement[0], "");
  size_t used = 0;
  EXPECT_EQ(ReadSub(got, 520, Wire().u8(0).u8(2).str("x"), 155, &used), proto::kOverLimit);
  // The first presence byte is 0 and brings no value, so the refused one is the second byte read.
  // The text behind it stays unread.
  EXPECT_EQ(used, 2u);
  // The record held a 520 body until now and is read as 518 here. The name takes 4 + 2 bytes and
  // the presence byte one, which makes the seven expected below.
  EXPECT_EQ(ReadSub(got, 518, Wire().str("g").u8(2).u8(5), 155, &used), proto::kOverLimit);
  EXPECT_EQ(used, 7u);
  // As a signed number this would be -1; kOverLimit shows that the count is taken as unsigned.
  EXPECT_EQ(ReadSub(got, 513, Wire().u16(0).u32(0).u32(0).u8(0).u32(0xFFFFFFFF), 155), proto::kOverLimit);
  // One past the hundred a page or a hero list may hold, before any entry.
  EXPECT_EQ(ReadSub(got, 513, Wire().u16(0).u32(101).u32(0).u8(1).u32(101), 155, &used), proto::kOverLimit);
  // Fifteen is 2 + 4 + 4 + 1 + 4, so the refusal falls on the last number. The earlier 101 in the
  // same body was read without complaint, as it is not the count of the entries that follow.
  EXPECT_EQ(used, 15u);
  EXPECT_EQ(ReadSub(got, 544, Wire().u16(0).u32(3).u32(101), 155, &used), proto::kOverLimit);
  EXPECT_EQ(used, 10u);

  // Called directly below 140, the guild codecs do not exist: -9, nothing written.
  CreateGuildRequest create;
  SetText(create.guildName, 64, "G");
  create.area = 3;
  // The versions are the last one without the codec, the oldest, the first one with it, and 0 for
  // the complete layout. 0 is below 140 as a number, so exists has to name it separately.
  for (int version : {139, 1, 140, 0}) {
    Bytes out(64);
    // A fresh buffer starts each pass at used 0. A packed guild takes 4 + 2 bytes for the name "G"
    // and one for area, hence 7.
    proto::PackBuffer b{out.data(), 0, out.size()};
    const bool exists = version == 0 || version >= 140;
    EXPECT_EQ(proto::Pack(&create, b, version), exists ? 0 : proto::kNoSuchVersion) << version;
    EXPECT_EQ(b.used, exists ? 7u : 0u) << version;
  }
  GuildMemberEntryInfo member;
  Bytes member140 = Wire().str("").str("").u8(0).u32(0).u32(0).u32(0).bytes();
  proto::UnpackBuffer ub{member140.data(), 0, member140.size()};
  EXPECT_EQ(proto::Unpack(&member, ub, 139), proto::kNoSuchVersion);
  // A position still at 0 shows that the version is checked before the first byte is read, not
  // after a failed field.
  EXPECT_EQ(ub.pos, 0u);
}

TEST(Subs526To562, Golden) {
  // 554 takes twelve values of four bytes, 3 + 48 = 51 in all, and refuses a thirteenth after its
  // three leading bytes. The last field of 548 is one byte wide and takes it from 16 to 17 at 150.
  RunPackCases({
      {"536 at 149 is the LongId alone", 536, nullptr, 149, 0, 8},
      {"536 at 150", 536, nullptr, 150, 0, 12},
      {"536 at 0", 536, nullptr, 0, 0, 12},
      {"537 with 21 messages", 537, Items(&GetGuildMsgResponse::bM_ucNumber, &GetGuildMsgResponse::messages, 21), 155,
       proto::kOverLimit, 3},
      {"533 with 21 guilds", 533, Items(&FetchGuildRankResponse::guildCount, &FetchGuildRankResponse::guilds, 21), 155,
       proto::kOverLimit, 9},
      {"548 with 26 members", 548, Items(&FetchGuildPageResponse::entryCount, &FetchGuildPageResponse::entries, 26),
       155, proto::kOverLimit, 8},
      {"548 at 149 ends after value2", 548, nullptr, 149, 0, 16},
      {"548 at 150", 548, nullptr, 150, 0, 17},
      {"547 at 149 starts with first", 547, nullptr, 149, 0, 4},
      {"554 with 13 values", 554, Count(&FetchStarInfoResponse::valueCount, 13), 155, proto::kOverLimit, 3},
      {"554 with 12 values: 48 bytes", 554, Count(&FetchStarInfoResponse::valueCount, 12), 155, 0, 3 + 48},
      {"544 with heroCount's top bit", 544, Count(&FetchGuildHeroesResponse::heroCount, 0x80000000u), 155,
       proto::kOverLimit, 10},
      {"558 with no tasks keeps its four values", 558, nullptr, 155, 0, 2 + 4 + 1 + 16},
  });

  // A chat text that fills its 128 bytes goes out as 127 characters and the NUL.
  MessageRecord chat = Zeroed(300, 534);
  // No terminator is left in the field, so the packer has to stop at the field's size and put its
  // own NUL in the last place.
  std::memset(Body<GuildMsgRequest>(chat).text, 'c', 128);
  Bytes bytes = PackBody(chat, 155);
  ASSERT_EQ(bytes.size(), 4u + 8 + 4 + 128);
  // The length stands at offset 12, behind the four-byte sub id and eight bytes of id, and counts
  // the terminator: 127 characters and the NUL make 128. The last character is thus at 12 + 4 +
  // 126 = 142 and the NUL at 143.
  EXPECT_EQ(proto::GetU32(bytes.data() + 12), 128u);
  EXPECT_EQ(bytes[12 + 4 + 126], 'c');
  EXPECT_EQ(bytes.back(), 0);

  // 548 read at 149: kind reads 0.
  MessageRecord page = Zeroed(300, 548);
  Body<FetchGuildPageResponse>(page).kind = 1;
  ASSERT_EQ(ReadSub(page, 548, Wire().u16(0).u16(0).u16(0).u16(0).u32(1).u32(2), 149), 0);
  EXPECT_EQ(Body<FetchGuildPageResponse>(page).value2, 2u);
  EXPECT_EQ(Body<FetchGuildPageResponse>(page).kind, 0);

  // Direct calls below the first version: -9.
  struct Direct {
    const char* what;
    const proto::StructDesc& desc;
    // The highest version that must still be refused. The loop also packs at one above it, so both
    // sides of the limit are tested: 545 fails at 146 and works at 147.
    int below;
  };
  FetchStarDailyRequest daily;
  GuildHeroInfo hero;
  StarTaskListInfo tasks;
  StarTaskInfo task;
  RemoveGuildMemberRequest remove;
  GuildPraiseRequest praise;
  // PackStruct takes an untyped object, so nothing but this table ties a description to its
  // object. A pair that does not match would be read with the wrong layout.
  const std::pair<Direct, void*> directs[] = {
      {{"557", FetchStarDailyRequest::Desc(), 153}, &daily}, {{"hero", GuildHeroInfo::Desc(), 139}, &hero},
      {{"task list", StarTaskListInfo::Desc(), 153}, &tasks}, {{"task", StarTaskInfo::Desc(), 153}, &task},
      {{"526", RemoveGuildMemberRequest::Desc(), 139}, &remove}, {{"545", GuildPraiseRequest::Desc(), 146}, &praise},
  };
  for (const auto& [d, obj] : directs) {
    Bytes out(4096);
    proto::PackBuffer b{out.data(), 0, out.size()};
    EXPECT_EQ(proto::PackStruct(d.desc, obj, b, d.below), proto::kNoSuchVersion) << d.what;
    EXPECT_EQ(b.used, 0u) << d.what;
    // The same buffer serves again, since the refused call left used at 0.
    EXPECT_EQ(proto::PackStruct(d.desc, obj, b, d.below + 1), 0) << d.what;
  }
  // Without the check: the guild list codecs pack at any version.
  GuildInfo guild;
  Bytes out(4096);
  proto::PackBuffer b{out.data(), 0, out.size()};
  EXPECT_EQ(proto::Pack(&guild, b, 1), 0);
}

// Every sub id from 418 to 562: the sub id alone one below its gate,
// round trips at its gate and at the newest version. 459 and 460 stay raw,
// 475 has no structure (the sub id alone below 93, raw from 93).
TEST(Subs418To562, EveryIdAtItsGate) {
  for (int32_t sub = 418; sub <= 562; ++sub) {
    const int gate = proto::SubMessageFirstVersion(sub);
    if (sub == 459 || sub == 460 || sub == 475) {
      EXPECT_EQ(proto::FindSubMessage(sub), nullptr) << sub;
      MessageRecord raw;
      EXPECT_EQ(UnpackBody(raw, 300, SubBytes(sub, Bytes(RawBody::kSize - 1)), 155), proto::kShort) << sub;
      continue;
    }
    ASSERT_NE(proto::FindSubMessage(sub), nullptr) << sub;
    // A gate of 1 would make the call below pack at version 0, which means the complete layout and
    // not an older one. The check keeps gate - 1 a real version.
    ASSERT_GT(gate, 1) << sub;
    MessageRecord below = Zeroed(300, sub);
    uint32_t seed = 1;
    // The body is filled with sample values as of 155, so the four bytes expected at gate - 1 come
    // from the version and not from a body that was never set.
    nettest::FillSample(*below.body.Desc(), below.body.Data(), 155, seed);
    EXPECT_EQ(PackBody(below, gate - 1).size(), 4u) << sub;
    for (int version : {gate, 155}) nettest::ExpectRoundTrip(300, sub, version);
  }
  // 475 is refused by its version although it has no structure: 92 writes the sub id alone, and 93
  // adds the full raw block.
  MessageRecord raw475 = Zeroed(300, 475);
  EXPECT_EQ(PackBody(raw475, 92).size(), 4u);
  EXPECT_EQ(PackBody(raw475, 93).size(), 4u + RawBody::kSize);
}

TEST(Subs526To562, GuildPagesOfMoreThan25MembersAreRefused) {
  MessageRecord page;
  // The 40 passes and the 26 behind it is the refused number. No members follow, so kOverLimit
  // instead of kShort also shows that the count is judged before any entry is read.
  EXPECT_EQ(UnpackBody(page, 300, SubBytes(548, Wire().u16(0).u16(40).u16(0).u16(26).bytes()), 155), proto::kOverLimit);
}

TEST(Subs418To450, VersusResultListsAndSummariesThatLieAreRefused) {
  MessageRecord list;
  EXPECT_EQ(UnpackBody(list, 300, SubBytes(441, Wire().u16(0).u8(0).u16(21).bytes()), 155), proto::kOverLimit);
  MessageRecord summary;
  // The nine bytes end before value4, while 446 needs 18 at this version.
  EXPECT_EQ(UnpackBody(summary, 300, SubBytes(446, Wire().u8(1).u32(0).u32(0).bytes()), 155), proto::kShort);
  // A nickname holds 36 bytes and its terminator; one byte more is refused.
  auto oneEntry = [](const std::string& nickname) {
    // The row is valid apart from the nickname, so the two results below differ through its length
    // alone. The head is result, one byte and a count of 1.
    return Wire().u16(0).u8(0).u16(1).u32(1).u32(7).u32(8).str("rival_01").str(nickname).u16(0).u16(3).u32(0).u32(0)
        .u32(1).u8(0).u32(500).bytes();
  };
  MessageRecord fits;
  ASSERT_EQ(UnpackBody(fits, 300, SubBytes(441, oneEntry(std::string(36, 'n'))), 155), 0);
  ASSERT_EQ(Body<FetchPvpInfoResponse>(fits).records.size(), 1u);
  EXPECT_EQ(std::strlen(Body<FetchPvpInfoResponse>(fits).records[0].nickName), 36u);
  MessageRecord tooLong;
  EXPECT_EQ(UnpackBody(tooLong, 300, SubBytes(441, oneEntry(std::string(37, 'n'))), 155), proto::kTextTooLong);
}

// Rank and friend pages come from the server: a count above 25 or above
// the rows sent, or an open id without its terminator, never reads past
// the body or leaves a text unterminated.
TEST(Subs488To525, FriendFloorPagesThatLieAreRefused) {
  auto rankRow = [](const Bytes& openId) {
    Wire w;
    // The open id is written as a length and raw bytes because str adds a terminator by itself,
    // and one case below needs an id without it.
    w.u32(10).u32(static_cast<uint32_t>(openId.size())).raw(openId.data(), openId.size()).str("nick").str("");
    return w.u8(0).u32(1).u16(0).u16(0).u32(0).u16(0).u16(0);
  };
  // The count and the number of rows are separate arguments, so a page can promise more rows than
  // it carries.
  auto ranks = [&](uint16_t count, int rows, const Bytes& openId) {
    Wire w;
    w.u16(0).u8(19).u16(0).u16(40).u16(0).u16(count);
    for (int i = 0; i < rows; ++i) w.append(rankRow(openId));
    return w.u32(0).u32(0).bytes();
  };
  const Bytes terminated = {'f', '1', 0};
  const Bytes unterminated(64, 'a');
  MessageRecord ok;
  ASSERT_EQ(UnpackBody(ok, 300, SubBytes(500, ranks(1, 1, terminated)), 155), 0);
  EXPECT_EQ(UnpackBody(ok, 300, SubBytes(500, ranks(26, 26, terminated)), 155), proto::kOverLimit);
  // Behind the one row there are still the eight closing bytes, which the reader takes for the
  // start of a second row. Which check stops it depends on what those bytes look like, so any
  // negative code will do.
  EXPECT_LT(UnpackBody(ok, 300, SubBytes(500, ranks(3, 1, terminated)), 155), 0);
  // The 64 bytes pass the length check and fail on the missing terminator, hence this code and not
  // kTextTooLong.
  EXPECT_EQ(UnpackBody(ok, 300, SubBytes(500, ranks(1, 1, unterminated)), 155), proto::kTextBadNul);
  auto friends = [](uint16_t count, int rows) {
    Wire w;
    w.u16(0).u16(30).u16(0).u16(count);
    for (int i = 0; i < rows; ++i) w.str("fr").str("Friend").str("").u32(0).u8(1).u8(7);
    return w.bytes();
  };
  ASSERT_EQ(UnpackBody(ok, 300, SubBytes(496, friends(2, 2)), 155), 0);
  EXPECT_EQ(UnpackBody(ok, 300, SubBytes(496, friends(26, 26)), 155), proto::kOverLimit);
  // Two complete rows are sent for a count of 5 that is within the limit, so here the end of the
  // body has to stop the reader.
  EXPECT_LT(UnpackBody(ok, 300, SubBytes(496, friends(5, 2)), 155), 0);
}

TEST(Subs488To562, GuildListsThatLieAreRefused) {
  auto entry = [](Wire& w) { w.u32(0).u32(1).str("G").u32(1).u32(2).u32(3).u32(4).str("l").str("L").str("n"); };
  auto list = [&](uint16_t count, int rows) {
    Wire w;
    w.u16(0).u16(count);
    for (int i = 0; i < rows; ++i) entry(w);
    return w.bytes();
  };
  MessageRecord got;
  ASSERT_EQ(UnpackBody(got, 300, SubBytes(529, list(20, 20)), 155), 0);
  EXPECT_EQ(Body<FetchGuildListResponse>(got).guilds.size(), 20u);
  size_t used = 0;
  EXPECT_EQ(UnpackBody(got, 300, SubBytes(529, list(21, 21)), 155, &used), proto::kOverLimit);
  // UnpackBody includes the sub id in used, unlike ReadSub: four bytes for it, two for the result
  // and two for the count.
  EXPECT_EQ(used, 4u + 4) << "nothing read past the count";
  auto applied = [](uint8_t count) {
    Wire w;
    w.u16(0).u8(count);
    // Each id is two four-byte halves, so 30 entries are 240 bytes behind a three-byte head.
    // Sending all 31 in the refused case makes the limit the reason, not a short body.
    for (int i = 0; i < count; ++i) w.u32(0).u32(static_cast<uint32_t>(i));
    return w.bytes();
  };
  ASSERT_EQ(UnpackBody(got, 300, SubBytes(507, applied(30)), 155), 0);
  EXPECT_EQ(UnpackBody(got, 300, SubBytes(507, applied(31)), 155), proto::kOverLimit);

  // A rank page of more guilds than a page holds, a member page of more
  // than 25: refused at the count.
  auto rank = [&](uint16_t count, int rows) {
    Wire w;
    // The head is 2 + 1 + 2 + 2 + 2 = 9 bytes with the count last, which is where the refused read
    // of 21 guilds must end. The 40 before it is not held to the page limit.
    w.u16(0).u8(0).u16(40).u16(0).u16(count);
    for (int i = 0; i < rows; ++i) entry(w);
    return w.bytes();
  };
  ASSERT_EQ(UnpackBody(got, 300, SubBytes(533, rank(20, 20)), 155), 0);
  EXPECT_EQ(Body<FetchGuildRankResponse>(got).guilds.size(), 20u);
  EXPECT_EQ(UnpackBody(got, 300, SubBytes(533, rank(21, 21)), 155, &used), proto::kOverLimit);
  EXPECT_EQ(used, 4u + 9) << "nothing read past the count";
  EXPECT_EQ(UnpackBody(got, 300, SubBytes(548, Wire().u16(0).u16(30).u16(0).u16(26).bytes()), 155, &used),
            proto::kOverLimit);
  EXPECT_EQ(used, 4u + 8);
}

// The friend messages (428): more than 30 entries, or a name or text that
// fills its field with no room for the terminator, never reach a record.
TEST(Subs418To450, FriendMessagesBeyondTheirBoundsAreRefused) {
  auto page = [](size_t entries, const std::string& name, const std::string& text) {
    Wire w;
    w.u16(0).u8(7).u16(0).u16(0).u16(static_cast<uint32_t>(entries));
    for (size_t i = 0; i < entries; ++i)
      w.str(name).str(text).u32(0).u16(0).u8(0).str("friend-01").u32(16);
    return w;
  };
  struct Case {
    const char* what;
    size_t entries;
    std::string name, text;
    // Whether the read returns 0. The refusals differ in kind, a count in one case and a text in
    // the others, so the table does not ask for a certain code.
    bool accepted;
  } cases[] = {
      {"30 full entries", 30, std::string(36, 'n'), std::string(511, 't'), true},
      {"31 entries", 31, "n", "t", false},
      {"a name of 37 bytes", 1, std::string(37, 'n'), "t", false},
      {"a text of 512 bytes", 1, "n", std::string(512, 't'), false},
  };
  for (const Case& c : cases) {
    MessageRecord r = Zeroed(300, 428);
    // Version 0 reads the complete layout, so the fields page() writes are expected in full.
    const int code = ReadSub(r, 428, page(c.entries, c.name, c.text), 0);
    EXPECT_EQ(code == 0, c.accepted) << c.what << ": " << code;
    // A refused record has no entry to look at, and the lines below index the first mail.
    if (code != 0) continue;
    const auto& body = Body<FetchMailPageResponse>(r);
    ASSERT_EQ(body.mails.size(), c.entries) << c.what;
    // strnlen stops at the field's size, so a missing terminator would show as a wrong length
    // instead of a read beyond the name.
    EXPECT_EQ(strnlen(body.mails[0].senderName, sizeof body.mails[0].senderName), c.name.size());
    // The longest text accepted has 511 characters, which leaves exactly this last byte for the
    // terminator.
    EXPECT_EQ(body.mails[0].content[sizeof body.mails[0].content - 1], '\0');
    // This number stands behind the texts of the entry, so it comes out right when the reader has
    // consumed their full lengths and kept its place.
    EXPECT_EQ(body.mails[0].value4, 16u) << "the action";
  }
}

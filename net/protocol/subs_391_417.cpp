// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_391_417.h, then [SECTION] Ids.
#include "net/protocol/subs_391_417.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] PaPa results (391, 392)

LB_DESCRIBE(PaPaResultRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(difficulty),
  LB_FIELD(gameOver),
  LB_FIELD(stats, Since(56), proto::NestAs(PlayResultStats::DescFor(StatsProfile::PaPaResult))))

LB_DESCRIBE(PaPaResultResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(flag1),
  LB_FIELD(value1),
  LB_FIELD(bestValue),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(flag2),
  LB_FIELD(value9),
  LB_FIELD(value10),
  LB_FIELD(value11),
  LB_FIELD(value12))

// [SECTION] Numbered bodies (393 to 400)

LB_DESCRIBE(Sub393Body, Plain(),
  LB_FIELD(openId))
LB_DESCRIBE_SAME(Sub395Body, Sub393Body)

LB_DESCRIBE(Sub394Body, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_LIST(valueCount, values, 100))

LB_DESCRIBE(Sub396Body, Plain(),
  LB_FIELD(value))
LB_DESCRIBE_SAME(Sub397Body, Sub396Body)
LB_DESCRIBE_SAME(Sub398Body, Sub396Body)
LB_DESCRIBE_SAME(Sub399Body, Sub396Body)
LB_DESCRIBE_SAME(Sub400Body, Sub396Body)

// [SECTION] PaPa records, asking for energy, player records, rank detail (401 to 408)

LB_DESCRIBE(FetchPaPaRecordsRequest, Plain(),
  LB_LIST(songCount, songs, 20, proto::PassFixed(1)))

LB_DESCRIBE(FetchPaPaRecordsResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(recordCount, records, 20, proto::PassFixed(1)))

LB_DESCRIBE(AskEnergyRequest, Plain(),
  LB_FIELD(friendOpenId))

LB_DESCRIBE(AskEnergyResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(FetchPaPaPlayerRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(FetchPaPaPlayerResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(openId),
  LB_FIELD(value1),
  LB_FIELD(nickName),
  LB_FIELD(value2))

LB_DESCRIBE(FetchRankDetailRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(value1),
  LB_FIELD(kind),
  LB_FIELD(openId))

LB_DESCRIBE(FetchRankDetailResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(detail1, proto::PassFixed(1)),
  LB_FIELD(detail2, proto::PassFixed(1)))

// [SECTION] Random luck, badges, the PaPa message box (409 to 414)

LB_DESCRIBE(PaPaRandomLuckRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(PaPaRandomLuckResponse, Plain(),
  // The result code comes second here.
  LB_FIELD(songId),
  LB_FIELD(result))

LB_DESCRIBE(PaPaBadgeNotify, Plain(),
  LB_FIELD(count))

LB_DESCRIBE(FetchPaPaMsgBoxRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(start),
  LB_FIELD(count))

LB_DESCRIBE(FetchPaPaMsgBoxResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(total),
  LB_FIELD(start),
  LB_LIST(entryCount, entries, 30, proto::PassFixed(1)))

LB_DESCRIBE(PaPaMsgEntry, Plain(),
  LB_FIELD(nickName),
  LB_FIELD(text2),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag),
  LB_FIELD(openId))

LB_DESCRIBE(PaPaPlayerInfoNotify, Cut(96),
  LB_FIELD(result),
  LB_FIELD(songId),
  LB_FIELD(difficulty),
  LB_FIELD(value1),
  LB_FIELD(kind),
  LB_FIELD(value2, Since(34)),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text3),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5, Since(96)))

// [SECTION] Winners and the rank flag (415 to 417)

LB_DESCRIBE(WinnerRewardNotify, Plain(),
  LB_FIELD(rewardValue))

LB_DESCRIBE(WinnerListNotify, Plain(),
  LB_FIELD(value1),
  LB_LIST(winnerCount, winners, 25, proto::PassMin(11)),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(RankFlagRequest, Plain(),
  LB_FIELD(value))

// [SECTION] Ids

const proto::MessageInfo kSubs391Messages[] = {
  LB_BIND(PaPaResultRequest, "MsgID_PaPaResult_Request"),
  LB_BIND(PaPaResultResponse, "MsgID_PaPaResult_Response"),
  LB_BIND(Sub393Body, "MsgID_Sub393"),
  LB_BIND(Sub394Body, "MsgID_Sub394"),
  LB_BIND(Sub395Body, "MsgID_Sub395"),
  LB_BIND(Sub396Body, "MsgID_Sub396"),
  LB_BIND(Sub397Body, "MsgID_Sub397"),
  LB_BIND(Sub398Body, "MsgID_Sub398"),
  LB_BIND(Sub399Body, "MsgID_Sub399"),
  LB_BIND(Sub400Body, "MsgID_Sub400"),
  LB_BIND(FetchPaPaRecordsRequest, "MsgID_FetchPaPaRecords_Request"),
  LB_BIND(FetchPaPaRecordsResponse, "MsgID_FetchPaPaRecords_Response"),
  LB_BIND(AskEnergyRequest, "MsgID_AskEnergy_Request"),
  LB_BIND(AskEnergyResponse, "MsgID_AskEnergy_Response"),
  LB_BIND(FetchPaPaPlayerRequest, "MsgID_FetchPaPaPlayer_Request"),
  LB_BIND(FetchPaPaPlayerResponse, "MsgID_FetchPaPaPlayer_Response"),
  LB_BIND(FetchRankDetailRequest, "MsgID_FetchRankDetail_Request"),
  LB_BIND(FetchRankDetailResponse, "MsgID_FetchRankDetail_Response"),
  LB_BIND(PaPaRandomLuckRequest, "MsgID_PaPaRandomLuck_Request"),
  LB_BIND(PaPaRandomLuckResponse, "MsgID_PaPaRandomLuck_Response"),
  LB_BIND(PaPaBadgeNotify, "MsgID_PaPaBadge_Notify"),
  LB_BIND(FetchPaPaMsgBoxRequest, "MsgID_FetchPaPaMsgBox_Request"),
  LB_BIND(FetchPaPaMsgBoxResponse, "MsgID_FetchPaPaMsgBox_Response"),
  LB_BIND(PaPaPlayerInfoNotify, "MsgID_PaPaPlayerInfo_Notify"),
  LB_BIND(WinnerRewardNotify, "MsgID_WinnerReward_Notify"),
  LB_BIND(WinnerListNotify, "MsgID_WinnerList_Notify"),
  LB_BIND(RankFlagRequest, "MsgID_RankFlag_Request"),
};
// The count is taken from the array itself, so a row added to or removed from kSubs391Messages
// changes it with no second edit. It has to stay below the table and in the same source file,
// because std::size needs the complete array type and a pointer would not compile. The table now
// gives 27, one row for each id from 391 to 417 (417 - 391 + 1). Sub395Body and Sub397Body to
// Sub400Body count separately although they reuse another body's description, while PaPaMsgEntry
// adds nothing: it is described above but travels only inside FetchPaPaMsgBoxResponse, so it has
// no row.
const size_t kSubs391MessageCount = std::size(kSubs391Messages);

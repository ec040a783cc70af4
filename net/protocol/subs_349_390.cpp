// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_349_390.h, then [SECTION] Ids.
#include "net/protocol/subs_349_390.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] Balances, activity events, presents, energy (349 to 358)

LB_DESCRIBE(Sub349Body, Plain(),
  LB_LIST(dataLen, data, 420),
  LB_LIST(data2Len, data2, 2048),
  LB_FIELD(value),
  LB_FIELD(flag))

LB_DESCRIBE(RankNoticeResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(FetchBalanceRequest, Cut(73),
  LB_FIELD(payToken, proto::Secret()),
  LB_FIELD(balanceKind, Since(73)))

LB_DESCRIBE(FetchBalanceResponse, Cut(73),
  LB_FIELD(result),
  LB_FIELD(value1, Since(29)),
  LB_FIELD(balance),
  LB_FIELD(value2),
  LB_FIELD(flag),
  LB_FIELD(balanceKind, Since(73)))

LB_DESCRIBE(Sub353Body, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(Sub354Body, Plain(),
  LB_FIELD(value),
  LB_FIELD(text))

LB_DESCRIBE(ActivityEventRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(value))

LB_DESCRIBE(PresentStateNotify, Plain(),
  LB_FIELD(friendOpenId),
  LB_FIELD(state))

LB_DESCRIBE(EnergyStateNotify, Plain(),
  LB_FIELD(refillSeconds),
  LB_FIELD(energy),
  LB_FIELD(nextEnergyTime))

// [SECTION] Song levels, friend notices, limits, pause and resume (359 to 367)

LB_DESCRIBE(BuySongLevelRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(levelKey))

LB_DESCRIBE(BuySongLevelResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(songId),
  LB_FIELD(levelKey))

LB_DESCRIBE(FriendNoticeRequest, Cut(68),
  LB_FIELD(friendOpenId),
  LB_FIELD(text),
  LB_FIELD(kind),
  LB_FIELD(songId, Since(68)),
  LB_FIELD(difficulty, Since(68)))

LB_DESCRIBE(FriendNoticeResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(LimitUpdateNotify, Plain(),
  LB_FIELD(kind),
  LB_FIELD(value))

LB_DESCRIBE(FloorFlagNotify, Plain(),
  LB_FIELD(value),
  LB_FIELD(flag))

LB_DESCRIBE(GamePauseRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(GameResumeRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(Sub367Body, Plain(),
  LB_FIELD(value))

// [SECTION] Mail (368 to 372)

LB_DESCRIBE(FetchMailListRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(FetchMailListResponse, Cut(117),
  LB_FIELD(result),
  LB_LIST(idCount, ids, 10),
  LB_LIST(mailCount, mails, 50, Since(116)))

LB_DESCRIBE(MailInfo, Cut(117),
  LB_FIELD(mailId),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(text, Since(117)))

LB_DESCRIBE(MailNoticeNotify, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(MailOperateRequest, Plain(),
  LB_FIELD(mailIndex))

LB_DESCRIBE(MailOperateResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(mailIndex))

// [SECTION] Short floors, floor start, reward boxes (373 to 381)

LB_DESCRIBE(FetchShortFloorRequest, Plain(),
  LB_FIELD(flag))

// The list takes more records than the game shows (32): the stage keeps
// the first ones and says what it dropped, instead of the whole answer
// failing.
LB_DESCRIBE(FetchShortFloorResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(floorCount, floors, 256, proto::PassFixed(1)),
  LB_FIELD(collected),
  LB_FIELD(needed))

LB_DESCRIBE(ShortFloorInfo, Plain(),
  LB_FIELD(floorId),
  LB_FIELD(progress),
  LB_FIELD(boxReady),
  LB_FIELD(resetValue),
  LB_FIELD(secondsLeft))

LB_DESCRIBE(ShortFloorActionRequest, Plain(),
  LB_FIELD(floorId))

LB_DESCRIBE(ShortFloorActionResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(floor, proto::PassFixed(1)))

LB_DESCRIBE(FloorStartRequest, Plain(),
  LB_FIELD(floorToken))

LB_DESCRIBE(FloorStartResponse, Cut(93),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag, Since(93)))

LB_DESCRIBE(EnergyNoticeNotify, Plain(),
  LB_FIELD(value),
  LB_FIELD(flag))

LB_DESCRIBE(FetchBoxInfoRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(FetchBoxInfoResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(boxValue))

// [SECTION] Personal information, level-up, revival (382 to 386)

LB_DESCRIBE(FetchPersonalInfoRequest, Plain(),
  LB_FIELD(openId))

LB_DESCRIBE(FetchPersonalInfoResponse, Cut(154),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(value9),
  LB_FIELD(value10, Since(154)))

LB_DESCRIBE(LevelUpNotify, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5))

LB_DESCRIBE(ReviveRequest, Cut(146),
  LB_FIELD(songId),
  LB_FIELD(flag, Since(146)))

LB_DESCRIBE(ReviveResponse, Cut(146),
  LB_FIELD(result),
  LB_FIELD(value, Since(146)))

// [SECTION] PaPa play start and reports (387 to 390)

LB_DESCRIBE(PaPaPlayRequest, Cut(74),
  LB_FIELD(songId),
  LB_FIELD(difficulty),
  LB_FIELD(playedSeconds),
  LB_LIST(itemCount, itemIds, 3),
  LB_FIELD(startTime, Since(56)),
  LB_FIELD(flag, Since(63)),
  LB_FIELD(roomId, Since(74)))

LB_DESCRIBE(PaPaPlayResponse, Cut(146),
  LB_FIELD(result),
  LB_FIELD(energy),
  LB_FIELD(nextEnergyTime),
  LB_FIELD(randomNoteCount),
  LB_FIELD(rewardValues, Since(54)),
  LB_FIELD(timeLimit, Since(54)),
  LB_LIST(itemCount, itemIds, 100, Since(65)),
  LB_FIELD(value3, Since(146)))

LB_DESCRIBE(PaPaReportRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(difficulty),
  LB_LIST(noteCount, notes, 500, proto::PassFixed(1)),
  LB_FIELD(reportSeq))

LB_DESCRIBE(PaPaNoteJudgement, Plain(),
  LB_FIELD(noteIndex),
  LB_FIELD(judgement),
  LB_FIELD(noteKind),
  LB_FIELD(flag))

LB_DESCRIBE(PaPaReportResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value))

// [SECTION] Ids

const proto::MessageInfo kSubs349Messages[] = {
  LB_BIND(Sub349Body, "MsgID_Sub349"),
  LB_BIND(RankNoticeResponse, "MsgID_RankNotice_Response"),
  LB_BIND(FetchBalanceRequest, "MsgID_FetchBalance_Request"),
  LB_BIND(FetchBalanceResponse, "MsgID_FetchBalance_Response"),
  LB_BIND(Sub353Body, "MsgID_Sub353"),
  LB_BIND(Sub354Body, "MsgID_Sub354"),
  LB_BIND(ActivityEventRequest, "MsgID_ActivityEvent_Request"),
  LB_BIND(FriendInfo, "MsgID_NewFriendGift_Notify"),
  LB_BIND(PresentStateNotify, "MsgID_PresentState_Notify"),
  LB_BIND(EnergyStateNotify, "MsgID_EnergyState_Notify"),
  LB_BIND(BuySongLevelRequest, "MsgID_BuySongLevel_Request"),
  LB_BIND(BuySongLevelResponse, "MsgID_BuySongLevel_Response"),
  LB_BIND(FriendNoticeRequest, "MsgID_FriendNotice_Request"),
  LB_BIND(FriendNoticeResponse, "MsgID_FriendNotice_Response"),
  LB_BIND(LimitUpdateNotify, "MsgID_LimitUpdate_Notify"),
  LB_BIND(FloorFlagNotify, "MsgID_FloorFlag_Notify"),
  LB_BIND(GamePauseRequest, "MsgID_GamePause_Request"),
  LB_BIND(GameResumeRequest, "MsgID_GameResume_Request"),
  LB_BIND(Sub367Body, "MsgID_Sub367"),
  LB_BIND(FetchMailListRequest, "MsgID_FetchMailList_Request"),
  LB_BIND(FetchMailListResponse, "MsgID_FetchMailList_Response"),
  LB_BIND(MailNoticeNotify, "MsgID_MailNotice_Notify"),
  LB_BIND(MailOperateRequest, "MsgID_MailOperate_Request"),
  LB_BIND(MailOperateResponse, "MsgID_MailOperate_Response"),
  LB_BIND(FetchShortFloorRequest, "MsgID_FetchShortFloor_Request"),
  LB_BIND(FetchShortFloorResponse, "MsgID_FetchShortFloor_Response"),
  LB_BIND(ShortFloorActionRequest, "MsgID_ShortFloorAction_Request"),
  LB_BIND(ShortFloorActionResponse, "MsgID_ShortFloorAction_Response"),
  LB_BIND(FloorStartRequest, "MsgID_FloorStart_Request"),
  LB_BIND(FloorStartResponse, "MsgID_FloorStart_Response"),
  LB_BIND(EnergyNoticeNotify, "MsgID_EnergyNotice_Notify"),
  LB_BIND(FetchBoxInfoRequest, "MsgID_FetchBoxInfo_Request"),
  LB_BIND(FetchBoxInfoResponse, "MsgID_FetchBoxInfo_Response"),
  LB_BIND(FetchPersonalInfoRequest, "MsgID_FetchPersonalInfo_Request"),
  LB_BIND(FetchPersonalInfoResponse, "MsgID_FetchPersonalInfo_Response"),
  LB_BIND(LevelUpNotify, "MsgID_LevelUp_Notify"),
  LB_BIND(ReviveRequest, "MsgID_Revive_Request"),
  LB_BIND(ReviveResponse, "MsgID_Revive_Response"),
  LB_BIND(PaPaPlayRequest, "MsgID_PaPaPlay_Request"),
  LB_BIND(PaPaPlayResponse, "MsgID_PaPaPlay_Response"),
  LB_BIND(PaPaReportRequest, "MsgID_PaPaReport_Request"),
  LB_BIND(PaPaReportResponse, "MsgID_PaPaReport_Response"),
};
// Counted from the table, which has 42 rows, one for each id from 349 to 390. The row for
// MsgID_NewFriendGift_Notify binds FriendInfo, which is described in shared_structs.cpp and not
// here, so it is easily missed when looking for its layout. MailInfo, ShortFloorInfo and
// PaPaNoteJudgement have descriptions above but no rows, since they travel only inside other
// bodies. A new message needs both a description and a row; the count then follows by itself, as
// long as this line stays after the table.
const size_t kSubs349MessageCount = std::size(kSubs349Messages);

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

LB_DESCRIBE(FetchShortFloorResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(floorCount, floors, 32, proto::PassFixed(1)),
  LB_FIELD(value1),
  LB_FIELD(value2))

LB_DESCRIBE(ShortFloorInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag),
  LB_FIELD(value3),
  LB_FIELD(value4))

LB_DESCRIBE(ShortFloorActionRequest, Plain(),
  LB_FIELD(value))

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
  {349, "MsgID_Sub349", &Sub349Body::Desc},
  {350, "MsgID_RankNotice_Response", &RankNoticeResponse::Desc},
  {351, "MsgID_FetchBalance_Request", &FetchBalanceRequest::Desc},
  {352, "MsgID_FetchBalance_Response", &FetchBalanceResponse::Desc},
  {353, "MsgID_Sub353", &Sub353Body::Desc},
  {354, "MsgID_Sub354", &Sub354Body::Desc},
  {355, "MsgID_ActivityEvent_Request", &ActivityEventRequest::Desc},
  {356, "MsgID_NewFriendGift_Notify", &FriendInfo::Desc},
  {357, "MsgID_PresentState_Notify", &PresentStateNotify::Desc},
  {358, "MsgID_EnergyState_Notify", &EnergyStateNotify::Desc},
  {359, "MsgID_BuySongLevel_Request", &BuySongLevelRequest::Desc},
  {360, "MsgID_BuySongLevel_Response", &BuySongLevelResponse::Desc},
  {361, "MsgID_FriendNotice_Request", &FriendNoticeRequest::Desc},
  {362, "MsgID_FriendNotice_Response", &FriendNoticeResponse::Desc},
  {363, "MsgID_LimitUpdate_Notify", &LimitUpdateNotify::Desc},
  {364, "MsgID_FloorFlag_Notify", &FloorFlagNotify::Desc},
  {365, "MsgID_GamePause_Request", &GamePauseRequest::Desc},
  {366, "MsgID_GameResume_Request", &GameResumeRequest::Desc},
  {367, "MsgID_Sub367", &Sub367Body::Desc},
  {368, "MsgID_FetchMailList_Request", &FetchMailListRequest::Desc},
  {369, "MsgID_FetchMailList_Response", &FetchMailListResponse::Desc},
  {370, "MsgID_MailNotice_Notify", &MailNoticeNotify::Desc},
  {371, "MsgID_MailOperate_Request", &MailOperateRequest::Desc},
  {372, "MsgID_MailOperate_Response", &MailOperateResponse::Desc},
  {373, "MsgID_FetchShortFloor_Request", &FetchShortFloorRequest::Desc},
  {374, "MsgID_FetchShortFloor_Response", &FetchShortFloorResponse::Desc},
  {375, "MsgID_ShortFloorAction_Request", &ShortFloorActionRequest::Desc},
  {376, "MsgID_ShortFloorAction_Response", &ShortFloorActionResponse::Desc},
  {377, "MsgID_FloorStart_Request", &FloorStartRequest::Desc},
  {378, "MsgID_FloorStart_Response", &FloorStartResponse::Desc},
  {379, "MsgID_EnergyNotice_Notify", &EnergyNoticeNotify::Desc},
  {380, "MsgID_FetchBoxInfo_Request", &FetchBoxInfoRequest::Desc},
  {381, "MsgID_FetchBoxInfo_Response", &FetchBoxInfoResponse::Desc},
  {382, "MsgID_FetchPersonalInfo_Request", &FetchPersonalInfoRequest::Desc},
  {383, "MsgID_FetchPersonalInfo_Response", &FetchPersonalInfoResponse::Desc},
  {384, "MsgID_LevelUp_Notify", &LevelUpNotify::Desc},
  {385, "MsgID_Revive_Request", &ReviveRequest::Desc},
  {386, "MsgID_Revive_Response", &ReviveResponse::Desc},
  {387, "MsgID_PaPaPlay_Request", &PaPaPlayRequest::Desc},
  {388, "MsgID_PaPaPlay_Response", &PaPaPlayResponse::Desc},
  {389, "MsgID_PaPaReport_Request", &PaPaReportRequest::Desc},
  {390, "MsgID_PaPaReport_Response", &PaPaReportResponse::Desc},
};
const size_t kSubs349MessageCount = std::size(kSubs349Messages);

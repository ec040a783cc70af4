// Sub-messages 349 to 390 of message 300: balances, activity events, energy
// gifts and presents, song levels, friend notices, limits, pause and resume,
// mail, short floors, the floor start, reward boxes, personal information,
// level-up, revival, and the PaPa play start and reports. 356 has no body of
// its own: it is a FriendInfo. Descriptions in subs_349_390.cpp.
//
// [SECTION] Balances, activity events, presents, energy (349 to 358)
// [SECTION] Song levels, friend notices, limits, pause and resume (359 to 367)
// [SECTION] Mail (368 to 372)
// [SECTION] Short floors, floor start, reward boxes (373 to 381)
// [SECTION] Personal information, level-up, revival (382 to 386)
// [SECTION] PaPa play start and reports (387 to 390)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Balances, activity events, presents, energy (349 to 358)

struct Sub349Body {
  uint16_t dataLen = 0;
  uint8_t data[420] = {};
  uint16_t data2Len = 0;
  uint8_t data2[2048] = {};
  uint16_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kSub349Body);
};

struct RankNoticeResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kRankNoticeResponse);
};

struct FetchBalanceRequest {
  char payToken[256] = {};  // secret
  uint8_t balanceKind = 0;
  LB_PROTO_BODY(SubId::kFetchBalanceRequest);
};

struct FetchBalanceResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t balance = 0;
  uint32_t value2 = 0;
  uint8_t flag = 0;
  uint8_t balanceKind = 0;
  LB_PROTO_BODY(SubId::kFetchBalanceResponse);
};

struct Sub353Body {
  uint8_t value = 0;
  LB_PROTO_BODY(SubId::kSub353Body);
};

struct Sub354Body {
  uint16_t value = 0;
  char text[256] = {};
  LB_PROTO_BODY(SubId::kSub354Body);
};

struct ActivityEventRequest {
  uint16_t kind = 0;
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kActivityEventRequest);
};

struct PresentStateNotify {
  char friendOpenId[64] = {};
  uint8_t state = 0;
  LB_PROTO_BODY(SubId::kPresentStateNotify);
};

struct EnergyStateNotify {
  uint32_t refillSeconds = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  LB_PROTO_BODY(SubId::kEnergyStateNotify);
};

// [SECTION] Song levels, friend notices, limits, pause and resume (359 to 367)

struct BuySongLevelRequest {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_BODY(SubId::kBuySongLevelRequest);
};

struct BuySongLevelResponse {
  uint16_t result = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_BODY(SubId::kBuySongLevelResponse);
};

struct FriendNoticeRequest {
  char friendOpenId[64] = {};
  char text[100] = {};
  uint8_t kind = 0;
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  LB_PROTO_BODY(SubId::kFriendNoticeRequest);
};

struct FriendNoticeResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kFriendNoticeResponse);
};

struct LimitUpdateNotify {
  uint16_t kind = 0;
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kLimitUpdateNotify);
};

struct FloorFlagNotify {
  uint32_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFloorFlagNotify);
};

struct GamePauseRequest {
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kGamePauseRequest);
};

struct GameResumeRequest {
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kGameResumeRequest);
};

struct Sub367Body {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kSub367Body);
};

// [SECTION] Mail (368 to 372)

struct FetchMailListRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFetchMailListRequest);
};

struct MailInfo {
  LongId mailId;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  char text[72] = {};
  LB_PROTO_STRUCT;
};

struct FetchMailListResponse {
  uint16_t result = 0;
  uint16_t idCount = 0;
  uint16_t ids[10] = {};
  uint16_t mailCount = 0;
  std::vector<MailInfo> mails;
  LB_PROTO_BODY(SubId::kFetchMailListResponse);
};

struct MailNoticeNotify {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kMailNoticeNotify);
};

struct MailOperateRequest {
  uint16_t mailIndex = 0;
  LB_PROTO_BODY(SubId::kMailOperateRequest);
};

struct MailOperateResponse {
  uint16_t result = 0;
  uint16_t mailIndex = 0;
  LB_PROTO_BODY(SubId::kMailOperateResponse);
};

// [SECTION] Short floors, floor start, reward boxes (373 to 381)

struct FetchShortFloorRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFetchShortFloorRequest);
};

// One short floor's progress: the node reached (from 1; above the floor's
// node count it is finished), the box ready flag, the number the reset
// question names and the time until the floor closes.
struct ShortFloorInfo {
  uint32_t floorId = 0;
  uint32_t progress = 0;
  uint8_t boxReady = 0;
  uint32_t resetValue = 0;
  uint32_t secondsLeft = 0;
  LB_PROTO_STRUCT;
};

struct FetchShortFloorResponse {
  uint16_t result = 0;
  uint16_t floorCount = 0;
  std::vector<ShortFloorInfo> floors;
  // The points box: points collected and points needed.
  uint32_t collected = 0;
  uint32_t needed = 0;
  LB_PROTO_BODY(SubId::kFetchShortFloorResponse);
};

struct ShortFloorActionRequest {
  uint32_t floorId = 0;
  LB_PROTO_BODY(SubId::kShortFloorActionRequest);
};

struct ShortFloorActionResponse {
  uint16_t result = 0;
  ShortFloorInfo floor;
  LB_PROTO_BODY(SubId::kShortFloorActionResponse);
};

struct FloorStartRequest {
  uint32_t floorToken = 0;
  LB_PROTO_BODY(SubId::kFloorStartRequest);
};

struct FloorStartResponse {
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFloorStartResponse);
};

struct EnergyNoticeNotify {
  uint16_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kEnergyNoticeNotify);
};

struct FetchBoxInfoRequest {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kFetchBoxInfoRequest);
};

struct FetchBoxInfoResponse {
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint32_t boxValue = 0;
  LB_PROTO_BODY(SubId::kFetchBoxInfoResponse);
};

// [SECTION] Personal information, level-up, revival (382 to 386)

struct FetchPersonalInfoRequest {
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kFetchPersonalInfoRequest);
};

struct FetchPersonalInfoResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint32_t value6 = 0;
  uint32_t value7 = 0;
  uint32_t value8 = 0;
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  LB_PROTO_BODY(SubId::kFetchPersonalInfoResponse);
};

struct LevelUpNotify {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t value5 = 0;
  LB_PROTO_BODY(SubId::kLevelUpNotify);
};

struct ReviveRequest {
  uint16_t songId = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kReviveRequest);
};

struct ReviveResponse {
  uint16_t result = 0;
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kReviveResponse);
};

// [SECTION] PaPa play start and reports (387 to 390)

struct PaPaPlayRequest {
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint8_t playedSeconds = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[3] = {};
  uint32_t startTime = 0;
  uint8_t flag = 0;
  LongId roomId;
  LB_PROTO_BODY(SubId::kPaPaPlayRequest);
};

struct PaPaPlayResponse {
  uint16_t result = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  uint32_t randomNoteCount = 0;
  uint32_t rewardValues[5] = {};
  uint32_t timeLimit = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[100] = {};
  uint16_t value3 = 0;
  LB_PROTO_BODY(SubId::kPaPaPlayResponse);
};

// The report builder fills the third byte of an entry (`noteKind` on the
// wire) with the entry's random mark, which is what the server reads there;
// its field name says note kind. The builder takes the choice from here.
enum class PaPaJudgementByte3 : uint8_t { RandomMark, NoteKind };
constexpr PaPaJudgementByte3 kPaPaJudgementByte3 = PaPaJudgementByte3::RandomMark;

struct PaPaNoteJudgement {
  uint16_t noteIndex = 0;
  uint8_t judgement = 0;
  uint8_t noteKind = 0;  // what kPaPaJudgementByte3 says
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct PaPaReportRequest {
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint16_t noteCount = 0;
  std::vector<PaPaNoteJudgement> notes;
  uint32_t reportSeq = 0;
  LB_PROTO_BODY(SubId::kPaPaReportRequest);
};

struct PaPaReportResponse {
  uint16_t result = 0;
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kPaPaReportResponse);
};

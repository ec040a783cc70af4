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

struct Sub349Body {  // sub 349
  uint16_t dataLen = 0;
  uint8_t data[420] = {};
  uint16_t data2Len = 0;
  uint8_t data2[2048] = {};
  uint16_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct RankNoticeResponse {  // sub 350
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct FetchBalanceRequest {  // sub 351
  char payToken[256] = {};  // secret
  uint8_t balanceKind = 0;
  LB_PROTO_STRUCT;
};

struct FetchBalanceResponse {  // sub 352
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t balance = 0;
  uint32_t value2 = 0;
  uint8_t flag = 0;
  uint8_t balanceKind = 0;
  LB_PROTO_STRUCT;
};

struct Sub353Body {  // sub 353
  uint8_t value = 0;
  LB_PROTO_STRUCT;
};

struct Sub354Body {  // sub 354
  uint16_t value = 0;
  char text[256] = {};
  LB_PROTO_STRUCT;
};

struct ActivityEventRequest {  // sub 355
  uint16_t kind = 0;
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

struct PresentStateNotify {  // sub 357
  char friendOpenId[64] = {};
  uint8_t state = 0;
  LB_PROTO_STRUCT;
};

struct EnergyStateNotify {  // sub 358
  uint32_t refillSeconds = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Song levels, friend notices, limits, pause and resume (359 to 367)

struct BuySongLevelRequest {  // sub 359
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

struct BuySongLevelResponse {  // sub 360
  uint16_t result = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

struct FriendNoticeRequest {  // sub 361
  char friendOpenId[64] = {};
  char text[100] = {};
  uint8_t kind = 0;
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  LB_PROTO_STRUCT;
};

struct FriendNoticeResponse {  // sub 362
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct LimitUpdateNotify {  // sub 363
  uint16_t kind = 0;
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct FloorFlagNotify {  // sub 364
  uint32_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct GamePauseRequest {  // sub 365
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct GameResumeRequest {  // sub 366
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct Sub367Body {  // sub 367
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Mail (368 to 372)

struct FetchMailListRequest {  // sub 368
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct MailInfo {
  LongId mailId;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  char text[72] = {};
  LB_PROTO_STRUCT;
};

struct FetchMailListResponse {  // sub 369
  uint16_t result = 0;
  uint16_t idCount = 0;
  uint16_t ids[10] = {};
  uint16_t mailCount = 0;
  std::vector<MailInfo> mails;
  LB_PROTO_STRUCT;
};

struct MailNoticeNotify {  // sub 370
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

struct MailOperateRequest {  // sub 371
  uint16_t mailIndex = 0;
  LB_PROTO_STRUCT;
};

struct MailOperateResponse {  // sub 372
  uint16_t result = 0;
  uint16_t mailIndex = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Short floors, floor start, reward boxes (373 to 381)

struct FetchShortFloorRequest {  // sub 373
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct ShortFloorInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

struct FetchShortFloorResponse {  // sub 374
  uint16_t result = 0;
  uint16_t floorCount = 0;
  std::vector<ShortFloorInfo> floors;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct ShortFloorActionRequest {  // sub 375
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct ShortFloorActionResponse {  // sub 376
  uint16_t result = 0;
  ShortFloorInfo floor;
  LB_PROTO_STRUCT;
};

struct FloorStartRequest {  // sub 377
  uint32_t floorToken = 0;
  LB_PROTO_STRUCT;
};

struct FloorStartResponse {  // sub 378
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct EnergyNoticeNotify {  // sub 379
  uint16_t value = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct FetchBoxInfoRequest {  // sub 380
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

struct FetchBoxInfoResponse {  // sub 381
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint32_t boxValue = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Personal information, level-up, revival (382 to 386)

struct FetchPersonalInfoRequest {  // sub 382
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchPersonalInfoResponse {  // sub 383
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
  LB_PROTO_STRUCT;
};

struct LevelUpNotify {  // sub 384
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t value5 = 0;
  LB_PROTO_STRUCT;
};

struct ReviveRequest {  // sub 385
  uint16_t songId = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct ReviveResponse {  // sub 386
  uint16_t result = 0;
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] PaPa play start and reports (387 to 390)

struct PaPaPlayRequest {  // sub 387
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint8_t playedSeconds = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[3] = {};
  uint32_t startTime = 0;
  uint8_t flag = 0;
  LongId roomId;
  LB_PROTO_STRUCT;
};

struct PaPaPlayResponse {  // sub 388
  uint16_t result = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  uint32_t randomNoteCount = 0;
  uint32_t rewardValues[5] = {};
  uint32_t timeLimit = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[100] = {};
  uint16_t value3 = 0;
  LB_PROTO_STRUCT;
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

struct PaPaReportRequest {  // sub 389
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint16_t noteCount = 0;
  std::vector<PaPaNoteJudgement> notes;
  uint32_t reportSeq = 0;
  LB_PROTO_STRUCT;
};

struct PaPaReportResponse {  // sub 390
  uint16_t result = 0;
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

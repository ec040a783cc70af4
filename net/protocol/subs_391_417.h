// Sub-messages 391 to 417 of message 300: the PaPa-mode result and its
// answer, PaPa song and player records, asking friends for energy, a
// player's rank detail, random luck, the PaPa message box, winner notices
// and the rank flag. Descriptions in subs_391_417.cpp.
//
// [SECTION] PaPa results (391, 392)
// [SECTION] Numbered bodies (393 to 400)
// [SECTION] PaPa records, asking for energy, player records, rank detail (401 to 408)
// [SECTION] Random luck, badges, the PaPa message box (409 to 414)
// [SECTION] Winners and the rank flag (415 to 417)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

// [SECTION] PaPa results (391, 392)

struct PaPaResultRequest {  // sub 391
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint8_t gameOver = 0;
  PlayResultStats stats;  // from 56, whole
  LB_PROTO_STRUCT;
};

struct PaPaResultResponse {  // sub 392
  uint16_t result = 0;
  uint8_t flag1 = 0;
  uint32_t value1 = 0;
  uint32_t bestValue = 0;
  uint16_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint16_t value6 = 0;
  uint16_t value7 = 0;
  uint16_t value8 = 0;
  uint8_t flag2 = 0;
  uint16_t value9 = 0;
  uint16_t value10 = 0;
  uint16_t value11 = 0;
  uint16_t value12 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Numbered bodies (393 to 400)

struct Sub393Body {  // sub 393
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

// The same layout:
using Sub395Body = Sub393Body;

struct Sub394Body {  // sub 394
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t valueCount = 0;
  uint16_t values[100] = {};
  LB_PROTO_STRUCT;
};

struct Sub396Body {  // sub 396
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

// The same layout:
using Sub397Body = Sub396Body;
using Sub398Body = Sub396Body;
using Sub399Body = Sub396Body;
using Sub400Body = Sub396Body;

// [SECTION] PaPa records, asking for energy, player records, rank detail (401 to 408)

struct FetchPaPaRecordsRequest {  // sub 401
  int32_t songCount = 0;
  std::vector<ValueFlagInfo> songs;
  LB_PROTO_STRUCT;
};

struct FetchPaPaRecordsResponse {  // sub 402
  uint16_t result = 0;
  int32_t recordCount = 0;
  std::vector<PaPaEntryInfo> records;
  LB_PROTO_STRUCT;
};

struct AskEnergyRequest {  // sub 403
  char friendOpenId[64] = {};
  LB_PROTO_STRUCT;
};

struct AskEnergyResponse {  // sub 404
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct FetchPaPaPlayerRequest {  // sub 405
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct FetchPaPaPlayerResponse {  // sub 406
  uint16_t result = 0;
  char openId[64] = {};
  uint32_t value1 = 0;
  char nickName[37] = {};
  uint32_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct FetchRankDetailRequest {  // sub 407
  uint16_t songId = 0;
  uint8_t value1 = 0;
  uint8_t kind = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchRankDetailResponse {  // sub 408
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  char openId[64] = {};
  char nickName[37] = {};
  PlayerRankDetailInfo detail1;
  PlayerRankDetailInfo detail2;
  LB_PROTO_STRUCT;
};

// [SECTION] Random luck, badges, the PaPa message box (409 to 414)

struct PaPaRandomLuckRequest {  // sub 409
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct PaPaRandomLuckResponse {  // sub 410
  uint16_t songId = 0;
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct PaPaBadgeNotify {  // sub 411
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchPaPaMsgBoxRequest {  // sub 412
  uint8_t kind = 0;
  uint16_t start = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct PaPaMsgEntry {
  char nickName[37] = {};
  char text2[512] = {};
  uint32_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchPaPaMsgBoxResponse {  // sub 413
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t start = 0;
  uint16_t entryCount = 0;
  std::vector<PaPaMsgEntry> entries;
  LB_PROTO_STRUCT;
};

struct PaPaPlayerInfoNotify {  // sub 414
  uint16_t result = 0;
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint32_t value1 = 0;
  uint8_t kind = 0;
  uint16_t value2 = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text3[512] = {};
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint16_t value5 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Winners and the rank flag (415 to 417)

struct WinnerRewardNotify {  // sub 415
  uint16_t rewardValue = 0;
  LB_PROTO_STRUCT;
};

struct WinnerListNotify {  // sub 416
  uint16_t value1 = 0;
  uint16_t winnerCount = 0;
  std::vector<RankPlayerInfo> winners;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct RankFlagRequest {  // sub 417
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

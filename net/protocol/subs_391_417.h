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

struct PaPaResultRequest {
  uint16_t songId = 0;
  uint8_t difficulty = 0;
  uint8_t gameOver = 0;
  PlayResultStats stats;  // from 56, whole
  LB_PROTO_BODY(SubId::kPaPaResultRequest);
};

struct PaPaResultResponse {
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
  LB_PROTO_BODY(SubId::kPaPaResultResponse);
};

// [SECTION] Numbered bodies (393 to 400)

struct Sub393Body {
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kSub393Body);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct Sub395Body : Sub393Body {
  LB_PROTO_BODY(SubId::kSub395Body);
};

struct Sub394Body {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t valueCount = 0;
  uint16_t values[100] = {};
  LB_PROTO_BODY(SubId::kSub394Body);
};

struct Sub396Body {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kSub396Body);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct Sub397Body : Sub396Body {
  LB_PROTO_BODY(SubId::kSub397Body);
};
struct Sub398Body : Sub396Body {
  LB_PROTO_BODY(SubId::kSub398Body);
};
struct Sub399Body : Sub396Body {
  LB_PROTO_BODY(SubId::kSub399Body);
};
struct Sub400Body : Sub396Body {
  LB_PROTO_BODY(SubId::kSub400Body);
};

// [SECTION] PaPa records, asking for energy, player records, rank detail (401 to 408)

struct FetchPaPaRecordsRequest {
  int32_t songCount = 0;
  std::vector<ValueFlagInfo> songs;
  LB_PROTO_BODY(SubId::kFetchPaPaRecordsRequest);
};

struct FetchPaPaRecordsResponse {
  uint16_t result = 0;
  int32_t recordCount = 0;
  std::vector<PaPaEntryInfo> records;
  LB_PROTO_BODY(SubId::kFetchPaPaRecordsResponse);
};

struct AskEnergyRequest {
  char friendOpenId[64] = {};
  LB_PROTO_BODY(SubId::kAskEnergyRequest);
};

struct AskEnergyResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kAskEnergyResponse);
};

struct FetchPaPaPlayerRequest {
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kFetchPaPaPlayerRequest);
};

struct FetchPaPaPlayerResponse {
  uint16_t result = 0;
  char openId[64] = {};
  uint32_t value1 = 0;
  char nickName[37] = {};
  uint32_t value2 = 0;
  LB_PROTO_BODY(SubId::kFetchPaPaPlayerResponse);
};

struct FetchRankDetailRequest {
  uint16_t songId = 0;
  uint8_t value1 = 0;
  uint8_t kind = 0;
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kFetchRankDetailRequest);
};

struct FetchRankDetailResponse {
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  char openId[64] = {};
  char nickName[37] = {};
  PlayerRankDetailInfo detail1;
  PlayerRankDetailInfo detail2;
  LB_PROTO_BODY(SubId::kFetchRankDetailResponse);
};

// [SECTION] Random luck, badges, the PaPa message box (409 to 414)

struct PaPaRandomLuckRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kPaPaRandomLuckRequest);
};

struct PaPaRandomLuckResponse {
  uint16_t songId = 0;
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kPaPaRandomLuckResponse);
};

struct PaPaBadgeNotify {
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kPaPaBadgeNotify);
};

struct FetchPaPaMsgBoxRequest {
  uint8_t kind = 0;
  uint16_t start = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchPaPaMsgBoxRequest);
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

struct FetchPaPaMsgBoxResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t start = 0;
  uint16_t entryCount = 0;
  std::vector<PaPaMsgEntry> entries;
  LB_PROTO_BODY(SubId::kFetchPaPaMsgBoxResponse);
};

struct PaPaPlayerInfoNotify {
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
  LB_PROTO_BODY(SubId::kPaPaPlayerInfoNotify);
};

// [SECTION] Winners and the rank flag (415 to 417)

struct WinnerRewardNotify {
  uint16_t rewardValue = 0;
  LB_PROTO_BODY(SubId::kWinnerRewardNotify);
};

struct WinnerListNotify {
  uint16_t value1 = 0;
  uint16_t winnerCount = 0;
  std::vector<RankPlayerInfo> winners;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kWinnerListNotify);
};

struct RankFlagRequest {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kRankFlagRequest);
};

// Sub-messages 418 to 450 of message 300, each on the wire from its own
// version (the gate table in message_codec.cpp): items, the mode query,
// quests, mail pages, main-page lists, operation reports, versus matching,
// results and records, player values and the survival query. Descriptions
// in subs_418_450.cpp.
//
// [SECTION] Items, mode query, quests (418 to 426)
// [SECTION] Mail pages, main-page lists, operation reports (427 to 433)
// [SECTION] Versus matching and results (434 to 446)
// [SECTION] Player values, versus state, survival query (447 to 450)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Items, mode query, quests (418 to 426)

struct FetchItemsRequest {  // sub 418
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchItemsResponse {  // sub 419
  uint16_t result = 0;
  uint16_t itemCount = 0;
  std::vector<ItemCountInfo> items;
  LB_PROTO_STRUCT;
};

struct SelectModeQueryRequest {  // sub 420
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct SelectModeQueryResponse {  // sub 421
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct FetchQuestsRequest {  // sub 422
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchQuestsResponse {  // sub 423
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  int32_t questCount1 = 0;
  std::vector<QuestStateInfo> quests1;
  int32_t questCount2 = 0;
  std::vector<QuestStateInfo> quests2;
  LB_PROTO_STRUCT;
};

struct QuestUpdateNotify {  // sub 424
  int32_t questCount1 = 0;
  std::vector<QuestStateInfo> quests1;
  int32_t questCount2 = 0;
  std::vector<QuestStateInfo> quests2;
  LB_PROTO_STRUCT;
};

struct ReceiveQuestPrizeRequest {  // sub 425
  uint32_t value1 = 0;
  uint32_t questId = 0;
  LB_PROTO_STRUCT;
};

struct ReceiveQuestPrizeResponse {  // sub 426
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Mail pages, main-page lists, operation reports (427 to 433)

// Called FetchMailListRequest on the wire, like sub 368; renamed here.
struct FetchMailPageRequest {  // sub 427
  uint8_t kind = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct MailEntryInfo {
  char senderName[37] = {};
  char content[512] = {};
  uint32_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t value3 = 0;
  char senderOpenId[64] = {};
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

// Called FetchMailListResponse on the wire, like sub 369; renamed here.
struct FetchMailPageResponse {  // sub 428
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t mailCount = 0;
  std::vector<MailEntryInfo> mails;
  LB_PROTO_STRUCT;
};

struct MainPageFlagRequest {  // sub 429
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct MainPageEntryInfo {
  char text1[37] = {};
  char content[512] = {};
  uint32_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t value3 = 0;
  char openId[64] = {};
  uint32_t value4 = 0;
  char text4[512] = {};
  LB_PROTO_STRUCT;
};

struct MainPageFlagResponse {  // sub 430
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t entryCount = 0;
  std::vector<MainPageEntryInfo> entries;
  LB_PROTO_STRUCT;
};

struct Sub431Body {  // sub 431
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct IdTextEntryInfo {
  LongId id;
  char text1[512] = {};
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

struct Sub432Body {  // sub 432
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<IdTextEntryInfo> entries;
  LB_PROTO_STRUCT;
};

struct OperationReportRequest {  // sub 433
  uint32_t operationId = 0;
  uint32_t value = 0;
  uint32_t count = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Versus matching and results (434 to 446)

struct PvpEnterRequest {  // sub 434
  uint32_t roomType = 0;
  LB_PROTO_STRUCT;
};

struct PvpEnterResponse {  // sub 435
  uint16_t result = 0;
  uint32_t roomType = 0;
  LB_PROTO_STRUCT;
};

struct PvpMatchPlayerInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint32_t value1 = 0;
  uint16_t roleId = 0;
  uint16_t value3 = 0;
  char guildName[64] = {};
  LB_PROTO_STRUCT;
};

struct PvpRoomInfo {
  LongId roomId;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

struct PvpMatchFoundNotify {  // sub 436
  uint16_t result = 0;
  PvpMatchPlayerInfo player1;
  PvpMatchPlayerInfo player2;
  uint32_t roomType = 0;
  PvpRoomInfo room;
  LB_PROTO_STRUCT;
};

struct PvpResultPlayerInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  PvpPlayResultInfo playResult;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  char guildName[64] = {};
  LB_PROTO_STRUCT;
};

struct PvpMatchResultNotify {  // sub 437
  uint16_t result = 0;
  uint32_t roomType = 0;
  PvpRoomInfo room;
  PvpResultPlayerInfo players[2] = {};  // always two, no count
  LB_PROTO_STRUCT;
};

struct OpenPvpBoxRequest {  // sub 438
  uint32_t boxId = 0;
  LB_PROTO_STRUCT;
};

struct OpenPvpBoxResponse {  // sub 439
  uint16_t result = 0;
  uint32_t exchangeId = 0;
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchPvpInfoRequest {  // sub 440
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct FetchPvpInfoResponse {  // sub 441
  uint16_t result = 0;
  uint8_t flag = 0;
  uint16_t recordCount = 0;
  std::vector<PvpRecordInfo> records;
  LB_PROTO_STRUCT;
};

struct FetchPvpResultRequest {  // sub 442
  LongId matchId;
  LB_PROTO_STRUCT;
};

struct FetchPvpResultResponse {  // sub 443
  uint16_t result = 0;
  uint32_t roomType = 0;
  PvpRoomInfo room;
  PvpPlayResultInfo playResult1;
  char openId[64] = {};
  char nickName[37] = {};
  PvpPlayResultInfo playResult2;
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint16_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Sub444Body {  // sub 444
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

struct PvpMainQueryRequest {  // sub 445
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct PvpMainQueryResponse {  // sub 446
  uint8_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint8_t value6 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Player values, versus state, survival query (447 to 450)

struct PlayerValueNotify {  // sub 447
  uint16_t value1 = 0;
  uint32_t playerValue = 0;
  LB_PROTO_STRUCT;
};

struct Sub448Body {  // sub 448
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct PvpMainStateNotify {  // sub 449
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchSurviveActInfoRequest {  // sub 450
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

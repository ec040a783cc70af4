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

struct FetchItemsRequest {
  uint8_t value1 = 0;
  // LB_PROTO_BODY ties a struct to the SubId it travels under. The element and nested types
  // further down use LB_PROTO_STRUCT instead, which takes no id, because they are carried inside a
  // body.
  LB_PROTO_BODY(SubId::kFetchItemsRequest);
};

struct FetchItemsResponse {
  uint16_t result = 0;
  // Held apart from items.size(), and nothing in this struct keeps the two equal, so code that
  // changes the list or reads by the count has to mind both.
  uint16_t itemCount = 0;
  std::vector<ItemCountInfo> items;
  LB_PROTO_BODY(SubId::kFetchItemsResponse);
};

struct SelectModeQueryRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kSelectModeQueryRequest);
};

struct SelectModeQueryResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kSelectModeQueryResponse);
};

struct FetchQuestsRequest {
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchQuestsRequest);
};

// Two separate lists with the same element type, each with its own count directly before it. Since
// quests1 and quests2 have the same type, swapping them compiles without a complaint; the member
// names are the one thing that tells them apart.
struct FetchQuestsResponse {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  // Signed, unlike the uint16_t counts of the item and mail lists. A negative value can be held
  // here and turns huge when converted to an unsigned size: -1 becomes 4294967295 as uint32_t.
  // Compare it with zero before using it as a length.
  int32_t questCount1 = 0;
  std::vector<QuestStateInfo> quests1;
  int32_t questCount2 = 0;
  std::vector<QuestStateInfo> quests2;
  LB_PROTO_BODY(SubId::kFetchQuestsResponse);
};

// The same two count and list pairs as FetchQuestsResponse, but without the two leading uint32_t
// values, so this record starts directly with questCount1 and the two layouts can't stand in for
// each other.
struct QuestUpdateNotify {
  int32_t questCount1 = 0;
  std::vector<QuestStateInfo> quests1;
  int32_t questCount2 = 0;
  std::vector<QuestStateInfo> quests2;
  LB_PROTO_BODY(SubId::kQuestUpdateNotify);
};

struct ReceiveQuestPrizeRequest {
  uint32_t value1 = 0;
  uint32_t questId = 0;
  LB_PROTO_BODY(SubId::kReceiveQuestPrizeRequest);
};

// Has no field called result and no questId: three plain uint32_t values, where most responses in
// this header lead with a uint16_t result.
struct ReceiveQuestPrizeResponse {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kReceiveQuestPrizeResponse);
};

// [SECTION] Mail pages, main-page lists, operation reports (427 to 433)

// Called FetchMailListRequest on the wire, like sub 368; renamed here.
struct FetchMailPageRequest {
  // FetchMailPageResponse has a kind of the same width, but no fields called first or count, so a
  // caller that needs the requested range later has to remember it.
  uint8_t kind = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchMailPageRequest);
};

// Element type of FetchMailPageResponse::mails. The texts are fixed arrays stored inline, 37 + 512
// + 64 = 613 bytes, and the numbers add 4 + 2 + 1 + 4 = 11, so an entry takes at least 624 bytes
// in memory however short its texts are. Copying entries copies all of that; pass them by
// reference.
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
struct FetchMailPageResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  // Counts the entries of mails in this one response. value1 and value2 before it have the same
  // type, so a mix-up between the three is not caught by the compiler.
  uint16_t mailCount = 0;
  std::vector<MailEntryInfo> mails;
  LB_PROTO_BODY(SubId::kFetchMailPageResponse);
};

struct MainPageFlagRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kMainPageFlagRequest);
};

// Begins with the same field types in the same order as MailEntryInfo, then adds a second 512 byte
// text, which brings the inline texts to 613 + 512 = 1125 bytes per entry. It is still a separate
// type, so a change to the common fields of one does not reach the other.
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

// The request's byte is called flag and this one kind. Both are uint8_t, but nothing in the two
// structs links their values.
struct MainPageFlagResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t entryCount = 0;
  std::vector<MainPageEntryInfo> entries;
  LB_PROTO_BODY(SubId::kMainPageFlagResponse);
};

struct Sub431Body {
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kSub431Body);
};

// Element type of Sub432Body::entries. id is the one member without an initializer here: LongId is
// a class type and its starting value is whatever its own definition gives it, while the other
// fields start at zero.
struct IdTextEntryInfo {
  LongId id;
  char text1[512] = {};
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

struct Sub432Body {
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<IdTextEntryInfo> entries;
  LB_PROTO_BODY(SubId::kSub432Body);
};

// No response body for this report is declared in this header, unlike the fetch requests around
// it, which have one.
struct OperationReportRequest {
  uint32_t operationId = 0;
  uint32_t value = 0;
  uint32_t count = 0;
  LB_PROTO_BODY(SubId::kOperationReportRequest);
};

// [SECTION] Versus matching and results (434 to 446)

struct PvpEnterRequest {
  // The same uint32_t roomType appears again in PvpEnterResponse, PvpMatchFoundNotify,
  // PvpMatchResultNotify and FetchPvpResultResponse. Keep the width the same in all five if it
  // ever changes, or values get narrowed when copied from one to another.
  uint32_t roomType = 0;
  LB_PROTO_BODY(SubId::kPvpEnterRequest);
};

struct PvpEnterResponse {
  uint16_t result = 0;
  uint32_t roomType = 0;
  LB_PROTO_BODY(SubId::kPvpEnterResponse);
};

// Not interchangeable with PvpResultPlayerInfo, though both start with openId and nickName and end
// with guildName. Here a uint32_t follows the name and then two uint16_t; there a uint16_t comes
// first, then a uint32_t, the play result and two more uint16_t.
struct PvpMatchPlayerInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint32_t value1 = 0;
  uint16_t roleId = 0;
  uint16_t value3 = 0;
  char guildName[64] = {};
  LB_PROTO_STRUCT;
};

// Embedded by value in PvpMatchFoundNotify, PvpMatchResultNotify and FetchPvpResultResponse, so a
// field added or reordered here changes all three bodies at once.
struct PvpRoomInfo {
  LongId roomId;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

// The two players are named members, not a list, so there is no count to check. On a fresh record
// their texts are zero filled and their numbers zero.
struct PvpMatchFoundNotify {
  uint16_t result = 0;
  PvpMatchPlayerInfo player1;
  PvpMatchPlayerInfo player2;
  uint32_t roomType = 0;
  PvpRoomInfo room;
  LB_PROTO_BODY(SubId::kPvpMatchFoundNotify);
};

// Keeps a player's identity and play result together in one record, so in PvpMatchResultNotify the
// result at an index belongs to the player at that same index.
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

// Result and room data come first, then both player records. The braces after players give both
// elements their default member values, so a new record holds no leftover bytes even before it is
// filled.
struct PvpMatchResultNotify {
  uint16_t result = 0;
  uint32_t roomType = 0;
  PvpRoomInfo room;
  PvpResultPlayerInfo players[2] = {};  // always two, no count
  LB_PROTO_BODY(SubId::kPvpMatchResultNotify);
};

struct OpenPvpBoxRequest {
  uint32_t boxId = 0;
  LB_PROTO_BODY(SubId::kOpenPvpBoxRequest);
};

struct OpenPvpBoxResponse {
  uint16_t result = 0;
  uint32_t exchangeId = 0;
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kOpenPvpBoxResponse);
};

struct FetchPvpInfoRequest {
  uint8_t kind = 0;
  LB_PROTO_BODY(SubId::kFetchPvpInfoRequest);
};

// records is a variable list with its own recordCount, in contrast to the fixed pair in
// PvpMatchResultNotify, so an empty list can be expressed here.
struct FetchPvpInfoResponse {
  uint16_t result = 0;
  uint8_t flag = 0;
  uint16_t recordCount = 0;
  std::vector<PvpRecordInfo> records;
  LB_PROTO_BODY(SubId::kFetchPvpInfoResponse);
};

// Asks by a LongId called matchId. The response has no member of that name; its LongId is the
// roomId inside PvpRoomInfo.
struct FetchPvpResultRequest {
  LongId matchId;
  LB_PROTO_BODY(SubId::kFetchPvpResultRequest);
};

// Holds two play results but a single openId and nickName, placed between them.
// PvpMatchResultNotify instead puts each result inside its player's record, so code can't treat
// the two bodies alike: there is no players array here to index.
struct FetchPvpResultResponse {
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
  LB_PROTO_BODY(SubId::kFetchPvpResultResponse);
};

// Four fields of the same type, 4 x 4 = 16 bytes of values, told apart by position alone, so the
// order of the members matters to anyone filling them by aggregate or by copy.
struct Sub444Body {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_BODY(SubId::kSub444Body);
};

struct PvpMainQueryRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kPvpMainQueryRequest);
};

// Starts with a single byte called value1 and has no uint16_t result in front, so shared handling
// that reads a result from the versus responses does not fit this one.
struct PvpMainQueryResponse {
  uint8_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint8_t value6 = 0;
  LB_PROTO_BODY(SubId::kPvpMainQueryResponse);
};

// [SECTION] Player values, versus state, survival query (447 to 450)

struct PlayerValueNotify {
  uint16_t value1 = 0;
  uint32_t playerValue = 0;
  LB_PROTO_BODY(SubId::kPlayerValueNotify);
};

struct Sub448Body {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kSub448Body);
};

// The value is a uint16_t here, while Sub448Body just above holds a uint8_t. Storing this one in a
// byte would lose the upper half: 256 would become 0.
struct PvpMainStateNotify {
  uint16_t value1 = 0;
  LB_PROTO_BODY(SubId::kPvpMainStateNotify);
};

// Last sub-message of this header. Its answer, FetchSurviveActInfoResponse, is sub 451 and
// therefore declared in subs_451_487.h, because the headers are split by number and not by request
// and response pair.
struct FetchSurviveActInfoRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchSurviveActInfoRequest);
};

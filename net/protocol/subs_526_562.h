// Sub-messages 526 to 562 of message 300, each on the wire from its own
// version: the second half of the guild messages and the star messages.
// 538 to 542 are core bodies. The codecs of 526, 527, 543 to 546, 549, 550
// and 552 to 562, and of GuildHeroInfo (140), StarTaskListInfo and
// StarTaskInfo (154), answer -9 when called directly below their first
// version. Descriptions in subs_526_562.cpp.
//
// [SECTION] Guild members, lists, search and ranks (526 to 533)
// [SECTION] Guild chat (534 to 537)
// [SECTION] Heroes, praise, guild song and match pages, the guild's rank (543 to 551)
// [SECTION] Stars: values, the star mall, daily tasks, listed rewards (552 to 562)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Guild members, lists, search and ranks (526 to 533)

struct RemoveGuildMemberRequest {
  char openId[64] = {};
  char nickName[37] = {};
  LB_PROTO_BODY(SubId::kRemoveGuildMemberRequest);
};

struct RemoveGuildMemberResponse {
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kRemoveGuildMemberResponse);
};

struct FetchGuildListRequest {
  uint8_t area = 0;
  LB_PROTO_BODY(SubId::kFetchGuildListRequest);
};

struct GuildInfo {
  LongId guildId;
  char guildName[64] = {};
  uint32_t level = 0;
  uint32_t activity = 0;
  uint32_t memberCount = 0;
  uint32_t memberLimit = 0;
  char leaderOpenId[64] = {};
  char leaderName[37] = {};
  char announcement[128] = {};
  LB_PROTO_STRUCT;
};

struct FetchGuildListResponse {
  uint16_t result = 0;
  uint16_t guildCount = 0;
  std::vector<GuildInfo> guilds;
  LB_PROTO_BODY(SubId::kFetchGuildListResponse);
};

struct FindGuildRequest {
  char text[64] = {};
  LB_PROTO_BODY(SubId::kFindGuildRequest);
};

struct FindGuildResponse {
  uint16_t result = 0;
  GuildInfo guild;
  LB_PROTO_BODY(SubId::kFindGuildResponse);
};

struct FetchGuildRankRequest {
  uint8_t area = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchGuildRankRequest);
};

struct FetchGuildRankResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t guildCount = 0;
  std::vector<GuildInfo> guilds;
  LB_PROTO_BODY(SubId::kFetchGuildRankResponse);
};

// [SECTION] Guild chat (534 to 537)

struct GuildMsgRequest {
  LongId guildId;
  char text[128] = {};
  LB_PROTO_BODY(SubId::kGuildMsgRequest);
};

struct GuildMsgResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kGuildMsgResponse);
};

struct GetGuildMsgRequest {
  LongId guildId;
  uint32_t msgCursor = 0;  // all bits set before the first answer
  LB_PROTO_BODY(SubId::kGetGuildMsgRequest);
};

struct GetGuildMsgResponse {
  uint16_t result = 0;
  uint8_t bM_ucNumber = 0;
  std::vector<GuildChatInfo> messages;
  uint32_t msgCursor = 0;
  LB_PROTO_BODY(SubId::kGetGuildMsgResponse);
};

// [SECTION] Heroes, praise, guild song and match pages, the guild's rank (543 to 551)

struct FetchGuildHeroesRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchGuildHeroesRequest);
};

struct GuildHeroInfo {
  GuildMemberEntryInfo member;
  uint32_t praiseCount = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildHeroesResponse {
  uint16_t result = 0;
  uint32_t praisesLeft = 0;
  uint32_t heroCount = 0;
  std::vector<GuildHeroInfo> heroes;
  LB_PROTO_BODY(SubId::kFetchGuildHeroesResponse);
};

struct GuildPraiseRequest {
  char openId[64] = {};
  uint8_t kind = 0;
  LB_PROTO_BODY(SubId::kGuildPraiseRequest);
};

struct GuildPraiseResponse {
  uint16_t result = 0;
  char openId[64] = {};
  uint8_t value1 = 0;
  uint32_t praisesLeft = 0;
  LB_PROTO_BODY(SubId::kGuildPraiseResponse);
};

struct FetchGuildPageRequest {
  uint8_t kind = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchGuildPageRequest);
};

struct GuildSongPlayerInfo {
  uint32_t score = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint32_t level = 0;
  uint16_t roleId = 0;
  uint16_t roleLevel = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildPageResponse {
  uint16_t result = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<GuildSongPlayerInfo> entries;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t kind = 0;
  LB_PROTO_BODY(SubId::kFetchGuildPageResponse);
};

struct FetchMyGuildRankRequest {
  LongId guildId;
  uint8_t area = 0;
  LB_PROTO_BODY(SubId::kFetchMyGuildRankRequest);
};

struct FetchMyGuildRankResponse {
  uint16_t result = 0;
  uint32_t rank = 0;
  LB_PROTO_BODY(SubId::kFetchMyGuildRankResponse);
};

struct GuildPvpStateNotify {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kGuildPvpStateNotify);
};

// [SECTION] Stars: values, the star mall, daily tasks, listed rewards (552 to 562)

struct StarValuesNotify {
  uint32_t dailyStars = 0;
  uint32_t mallStars = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kStarValuesNotify);
};

struct FetchStarInfoRequest {
  uint32_t mallKey = 0;
  LB_PROTO_BODY(SubId::kFetchStarInfoRequest);
};

struct FetchStarInfoResponse {
  uint16_t result = 0;
  uint8_t valueCount = 0;
  uint32_t values[12] = {};
  LB_PROTO_BODY(SubId::kFetchStarInfoResponse);
};

struct StarMallExchangeRequest {
  uint32_t mallKey = 0;
  uint32_t entryId = 0;
  LB_PROTO_BODY(SubId::kStarMallExchangeRequest);
};

struct StarMallExchangeResponse {
  uint16_t result = 0;
  uint32_t mallKey = 0;
  uint32_t entryId = 0;
  LB_PROTO_BODY(SubId::kStarMallExchangeResponse);
};

struct FetchStarDailyRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchStarDailyRequest);
};

struct StarTaskInfo {
  uint32_t taskId = 0;
  uint8_t progress = 0;
  uint8_t received = 0;
  LB_PROTO_STRUCT;
};

struct StarTaskListInfo {
  uint32_t value1 = 0;
  uint8_t taskCount = 0;
  std::vector<StarTaskInfo> tasks;
  uint32_t values[4] = {};  // always four, whatever taskCount is
  LB_PROTO_STRUCT;
};

struct FetchStarDailyResponse {
  uint16_t value1 = 0;
  StarTaskListInfo taskList;
  LB_PROTO_BODY(SubId::kFetchStarDailyResponse);
};

struct ReceiveTaskRewardRequest {
  uint32_t taskId = 0;
  LB_PROTO_BODY(SubId::kReceiveTaskRewardRequest);
};

struct ReceiveTaskRewardResponse {
  uint16_t result = 0;
  uint32_t taskId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LB_PROTO_BODY(SubId::kReceiveTaskRewardResponse);
};

struct ReceiveListedRewardRequest {
  uint32_t entryId = 0;
  LB_PROTO_BODY(SubId::kReceiveListedRewardRequest);
};

struct ReceiveListedRewardResponse {
  uint16_t result = 0;
  uint32_t entryId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_BODY(SubId::kReceiveListedRewardResponse);
};

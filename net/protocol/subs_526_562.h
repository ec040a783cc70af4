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

struct RemoveGuildMemberRequest {  // sub 526
  char openId[64] = {};
  char nickName[37] = {};
  LB_PROTO_STRUCT;
};

struct RemoveGuildMemberResponse {  // sub 527
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchGuildListRequest {  // sub 528
  uint8_t area = 0;
  LB_PROTO_STRUCT;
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

struct FetchGuildListResponse {  // sub 529
  uint16_t result = 0;
  uint16_t guildCount = 0;
  std::vector<GuildInfo> guilds;
  LB_PROTO_STRUCT;
};

struct FindGuildRequest {  // sub 530
  char text[64] = {};
  LB_PROTO_STRUCT;
};

struct FindGuildResponse {  // sub 531
  uint16_t result = 0;
  GuildInfo guild;
  LB_PROTO_STRUCT;
};

struct FetchGuildRankRequest {  // sub 532
  uint8_t area = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildRankResponse {  // sub 533
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t guildCount = 0;
  std::vector<GuildInfo> guilds;
  LB_PROTO_STRUCT;
};

// [SECTION] Guild chat (534 to 537)

struct GuildMsgRequest {  // sub 534
  LongId guildId;
  char text[128] = {};
  LB_PROTO_STRUCT;
};

struct GuildMsgResponse {  // sub 535
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct GetGuildMsgRequest {  // sub 536
  LongId guildId;
  uint32_t msgCursor = 0;  // all bits set before the first answer
  LB_PROTO_STRUCT;
};

struct GetGuildMsgResponse {  // sub 537
  uint16_t result = 0;
  uint8_t bM_ucNumber = 0;
  std::vector<GuildChatInfo> messages;
  uint32_t msgCursor = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Heroes, praise, guild song and match pages, the guild's rank (543 to 551)

struct FetchGuildHeroesRequest {  // sub 543
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct GuildHeroInfo {
  GuildMemberEntryInfo member;
  uint32_t praiseCount = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildHeroesResponse {  // sub 544
  uint16_t result = 0;
  uint32_t praisesLeft = 0;
  uint32_t heroCount = 0;
  std::vector<GuildHeroInfo> heroes;
  LB_PROTO_STRUCT;
};

struct GuildPraiseRequest {  // sub 545
  char openId[64] = {};
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct GuildPraiseResponse {  // sub 546
  uint16_t result = 0;
  char openId[64] = {};
  uint8_t value1 = 0;
  uint32_t praisesLeft = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildPageRequest {  // sub 547
  uint8_t kind = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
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

struct FetchGuildPageResponse {  // sub 548
  uint16_t result = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<GuildSongPlayerInfo> entries;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct FetchMyGuildRankRequest {  // sub 549
  LongId guildId;
  uint8_t area = 0;
  LB_PROTO_STRUCT;
};

struct FetchMyGuildRankResponse {  // sub 550
  uint16_t result = 0;
  uint32_t rank = 0;
  LB_PROTO_STRUCT;
};

struct GuildPvpStateNotify {  // sub 551
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Stars: values, the star mall, daily tasks, listed rewards (552 to 562)

struct StarValuesNotify {  // sub 552
  uint32_t dailyStars = 0;
  uint32_t mallStars = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct FetchStarInfoRequest {  // sub 553
  uint32_t mallKey = 0;
  LB_PROTO_STRUCT;
};

struct FetchStarInfoResponse {  // sub 554
  uint16_t result = 0;
  uint8_t valueCount = 0;
  uint32_t values[12] = {};
  LB_PROTO_STRUCT;
};

struct StarMallExchangeRequest {  // sub 555
  uint32_t mallKey = 0;
  uint32_t entryId = 0;
  LB_PROTO_STRUCT;
};

struct StarMallExchangeResponse {  // sub 556
  uint16_t result = 0;
  uint32_t mallKey = 0;
  uint32_t entryId = 0;
  LB_PROTO_STRUCT;
};

struct FetchStarDailyRequest {  // sub 557
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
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

struct FetchStarDailyResponse {  // sub 558
  uint16_t value1 = 0;
  StarTaskListInfo taskList;
  LB_PROTO_STRUCT;
};

struct ReceiveTaskRewardRequest {  // sub 559
  uint32_t taskId = 0;
  LB_PROTO_STRUCT;
};

struct ReceiveTaskRewardResponse {  // sub 560
  uint16_t result = 0;
  uint32_t taskId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct ReceiveListedRewardRequest {  // sub 561
  uint32_t entryId = 0;
  LB_PROTO_STRUCT;
};

struct ReceiveListedRewardResponse {  // sub 562
  uint16_t result = 0;
  uint32_t entryId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_STRUCT;
};

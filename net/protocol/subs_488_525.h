// Sub-messages 488 to 525 of message 300, each on the wire from its own
// version: floor ranks, the map, last week's rank, friends' floors and the
// first half of the guild messages. 492 and 493 are the floor result pair
// again (FloorResultRequest/Response, capped at 131). The codecs of 502 to
// 525 and of GuildApplicantInfo and GuildMemberEntryInfo answer -9 when
// called directly below 140. Descriptions in subs_488_525.cpp.
//
// [SECTION] Floor ranks and the map (488 to 491)
// [SECTION] Floor results again, last week's rank (492 to 494)
// [SECTION] Friends' floors (495 to 501)
// [SECTION] Guild creation, applications, leaving (502 to 511)
// [SECTION] Applicants, the player's guild, its settings, members (512 to 525)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Floor ranks and the map (488 to 491)

struct Sub488Body {  // sub 488
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FloorRankPlayerInfo {
  uint32_t score = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint8_t value1 = 0;
  uint32_t level = 0;
  uint16_t roleId = 0;
  uint16_t roleLevel = 0;
  uint32_t badgeLevel = 0;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  LB_PROTO_STRUCT;
};

struct Sub489Body {  // sub 489
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t entryCount = 0;
  std::vector<FloorRankPlayerInfo> entries;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct MapEnterRequest {  // sub 490
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct MapEntryInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct MapEnterResponse {  // sub 491
  uint16_t result = 0;
  int32_t entryCount = 0;
  std::vector<MapEntryInfo> entries;
  uint32_t starCount = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Floor results again, last week's rank (492 to 494)

struct RewardEntryInfo {
  uint8_t rewardType = 0;
  uint32_t itemId = 0;
  uint32_t amount = 0;
  LB_PROTO_STRUCT;
};

struct LastWeekRankNotify {  // sub 494
  uint32_t rank = 0;
  uint32_t score = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  char nickName[37] = {};
  char text1[512] = {};
  uint8_t value2 = 0;
  uint32_t level = 0;
  uint16_t roleId = 0;
  uint16_t roleLevel = 0;
  uint32_t value3 = 0;
  int32_t rewardCount = 0;
  std::vector<RewardEntryInfo> rewards;
  uint16_t entryCount = 0;
  std::vector<FloorRankPlayerInfo> entries;
  LB_PROTO_STRUCT;
};

// [SECTION] Friends' floors (495 to 501)

struct FetchFloorFriendsRequest {  // sub 495
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FloorFriendInfo {
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint32_t value1 = 0;
  uint8_t invited = 0;
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct FetchFloorFriendsResponse {  // sub 496
  uint16_t result = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<FloorFriendInfo> entries;
  LB_PROTO_STRUCT;
};

struct FriendsFloorInviteRequest {  // sub 497
  char friendOpenId[64] = {};
  LB_PROTO_STRUCT;
};

struct FriendsFloorInviteResponse {  // sub 498
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct FetchFriendFloorRankRequest {  // sub 499
  uint8_t kind = 0;
  uint16_t floor = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchFriendFloorRankResponse {  // sub 500
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t value1 = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<FloorRankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Sub501Body {  // sub 501
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  char text1[32] = {};
  uint32_t value5 = 0;
  char text2[32] = {};
  char text3[128] = {};
  LB_PROTO_STRUCT;
};

// [SECTION] Guild creation, applications, leaving (502 to 511)

struct CreateGuildRequest {  // sub 502
  char guildName[64] = {};
  uint8_t area = 0;
  LB_PROTO_STRUCT;
};

struct CreateGuildResponse {  // sub 503
  uint16_t result = 0;
  LongId guildId;
  LB_PROTO_STRUCT;
};

// The same layout:
using GuildApplyResponse = CreateGuildResponse;
using GuildApplyCancelResponse = CreateGuildResponse;

struct GuildApplyRequest {  // sub 504
  LongId guildId;
  LB_PROTO_STRUCT;
};

// The same layout:
using GuildApplyCancelRequest = GuildApplyRequest;

struct FetchAppliedGuildsRequest {  // sub 506
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchAppliedGuildsResponse {  // sub 507
  uint16_t result = 0;
  uint8_t guildCount = 0;
  std::vector<LongId> guildIds;
  LB_PROTO_STRUCT;
};

struct LeaveGuildRequest {  // sub 510
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct LeaveGuildResponse {  // sub 511
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

// The same layout:
using GuildJoinSettingResponse = LeaveGuildResponse;

// [SECTION] Applicants, the player's guild, its settings, members (512 to 525)

struct FetchGuildApplicantsRequest {  // sub 512
  uint32_t cursor = 0;
  uint32_t count = 0;
  LB_PROTO_STRUCT;
};

struct GuildApplicantInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint32_t level = 0;
  uint32_t value2 = 0;
  uint32_t applyId = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildApplicantsResponse {  // sub 513
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t cursor = 0;
  uint8_t noMore = 0;
  uint32_t applicantCount = 0;
  std::vector<GuildApplicantInfo> applicants;
  LB_PROTO_STRUCT;
};

struct GuildApplicantReplyRequest {  // sub 514
  uint32_t applyId = 0;
  char openId[64] = {};
  uint8_t decision = 0;
  LB_PROTO_STRUCT;
};

struct GuildApplicantReplyResponse {  // sub 515
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchMyGuildInfoRequest {  // sub 516
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchMyGuildInfoResponse {  // sub 517
  uint16_t result = 0;
  LongId guildId;
  char guildName[64] = {};
  uint8_t area = 0;
  uint8_t joinSetting = 0;
  uint32_t level = 0;
  uint32_t activity = 0;
  uint32_t activityMax = 0;
  char announcement[128] = {};
  uint32_t memberCount = 0;
  uint32_t memberLimit = 0;
  char leaderOpenId[64] = {};
  char leaderName[37] = {};
  uint8_t myPosition = 0;
  LB_PROTO_STRUCT;
};

struct ModifyGuildRequest {  // sub 518
  char guildName[64] = {};
  uint8_t hasArea = 0;  // 0 or 1: whether area follows
  uint8_t area[1] = {};
  LB_PROTO_STRUCT;
};

struct ModifyGuildResponse {  // sub 519
  uint16_t result = 0;
  char guildName[64] = {};
  uint8_t hasArea = 0;  // 0 or 1: whether area follows
  uint8_t area[1] = {};
  LB_PROTO_STRUCT;
};

struct GuildJoinSettingRequest {  // sub 520
  // Optional values: a presence byte (0 or 1), then the value when it is 1.
  uint8_t hasJoinSetting = 0;
  uint8_t joinSetting[1] = {};
  uint8_t hasAnnouncement = 0;
  char announcement[1][128] = {};
  LB_PROTO_STRUCT;
};

struct FetchGuildMembersRequest {  // sub 522
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct GuildMemberEntryInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint8_t position = 0;
  uint32_t level = 0;
  uint32_t vitality = 0;
  uint32_t todayVitality = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildMembersResponse {  // sub 523
  uint16_t result = 0;
  uint32_t memberCount = 0;
  std::vector<GuildMemberEntryInfo> members;
  LB_PROTO_STRUCT;
};

struct SetGuildMemberPositionRequest {  // sub 524
  char openId[64] = {};
  char nickName[37] = {};
  uint8_t position = 0;
  LB_PROTO_STRUCT;
};

struct SetGuildMemberPositionResponse {  // sub 525
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

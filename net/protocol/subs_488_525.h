// Sub-messages 488 to 525 of message 300, each on the wire from its own
// version: floor ranks, the map, last week's rank, friends' floors and the
// first half of the guild messages. 492 and 493 are the floor result pair
// again (FloorResultAgainRequest/Response, capped at 131). The codecs of 502 to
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

struct Sub488Body {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kSub488Body);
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

struct Sub489Body {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint16_t entryCount = 0;
  std::vector<FloorRankPlayerInfo> entries;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kSub489Body);
};

struct MapEnterRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kMapEnterRequest);
};

struct MapEntryInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct MapEnterResponse {
  uint16_t result = 0;
  int32_t entryCount = 0;
  std::vector<MapEntryInfo> entries;
  uint32_t starCount = 0;
  LB_PROTO_BODY(SubId::kMapEnterResponse);
};

// [SECTION] Floor results again, last week's rank (492 to 494)

// The floor result pair of 310 and 311 again, under their own ids and
// types (the same fields, capped at 131).
struct FloorResultAgainRequest : FloorResultRequest {
  LB_PROTO_BODY(SubId::kFloorResultAgainRequest);
};
struct FloorResultAgainResponse : FloorResultResponse {
  LB_PROTO_BODY(SubId::kFloorResultAgainResponse);
};

struct RewardEntryInfo {
  uint8_t rewardType = 0;
  uint32_t itemId = 0;
  uint32_t amount = 0;
  LB_PROTO_STRUCT;
};

struct LastWeekRankNotify {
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
  LB_PROTO_BODY(SubId::kLastWeekRankNotify);
};

// [SECTION] Friends' floors (495 to 501)

struct FetchFloorFriendsRequest {
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchFloorFriendsRequest);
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

struct FetchFloorFriendsResponse {
  uint16_t result = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<FloorFriendInfo> entries;
  LB_PROTO_BODY(SubId::kFetchFloorFriendsResponse);
};

struct FriendsFloorInviteRequest {
  char friendOpenId[64] = {};
  LB_PROTO_BODY(SubId::kFriendsFloorInviteRequest);
};

struct FriendsFloorInviteResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kFriendsFloorInviteResponse);
};

struct FetchFriendFloorRankRequest {
  uint8_t kind = 0;
  uint16_t floor = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchFriendFloorRankRequest);
};

struct FetchFriendFloorRankResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t value1 = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<FloorRankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kFetchFriendFloorRankResponse);
};

struct Sub501Body {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  char text1[32] = {};
  uint32_t value5 = 0;
  char text2[32] = {};
  char text3[128] = {};
  LB_PROTO_BODY(SubId::kSub501Body);
};

// [SECTION] Guild creation, applications, leaving (502 to 511)

struct CreateGuildRequest {
  char guildName[64] = {};
  uint8_t area = 0;
  LB_PROTO_BODY(SubId::kCreateGuildRequest);
};

struct CreateGuildResponse {
  uint16_t result = 0;
  LongId guildId;
  LB_PROTO_BODY(SubId::kCreateGuildResponse);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct GuildApplyResponse : CreateGuildResponse {
  LB_PROTO_BODY(SubId::kGuildApplyResponse);
};
struct GuildApplyCancelResponse : CreateGuildResponse {
  LB_PROTO_BODY(SubId::kGuildApplyCancelResponse);
};

struct GuildApplyRequest {
  LongId guildId;
  LB_PROTO_BODY(SubId::kGuildApplyRequest);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct GuildApplyCancelRequest : GuildApplyRequest {
  LB_PROTO_BODY(SubId::kGuildApplyCancelRequest);
};

struct FetchAppliedGuildsRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchAppliedGuildsRequest);
};

struct FetchAppliedGuildsResponse {
  uint16_t result = 0;
  uint8_t guildCount = 0;
  std::vector<LongId> guildIds;
  LB_PROTO_BODY(SubId::kFetchAppliedGuildsResponse);
};

struct LeaveGuildRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kLeaveGuildRequest);
};

struct LeaveGuildResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kLeaveGuildResponse);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct GuildJoinSettingResponse : LeaveGuildResponse {
  LB_PROTO_BODY(SubId::kGuildJoinSettingResponse);
};

// [SECTION] Applicants, the player's guild, its settings, members (512 to 525)

struct FetchGuildApplicantsRequest {
  uint32_t cursor = 0;
  uint32_t count = 0;
  LB_PROTO_BODY(SubId::kFetchGuildApplicantsRequest);
};

struct GuildApplicantInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint32_t level = 0;
  uint32_t value2 = 0;
  uint32_t applyId = 0;
  LB_PROTO_STRUCT;
};

struct FetchGuildApplicantsResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t cursor = 0;
  uint8_t noMore = 0;
  uint32_t applicantCount = 0;
  std::vector<GuildApplicantInfo> applicants;
  LB_PROTO_BODY(SubId::kFetchGuildApplicantsResponse);
};

struct GuildApplicantReplyRequest {
  uint32_t applyId = 0;
  char openId[64] = {};
  uint8_t decision = 0;
  LB_PROTO_BODY(SubId::kGuildApplicantReplyRequest);
};

struct GuildApplicantReplyResponse {
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kGuildApplicantReplyResponse);
};

struct FetchMyGuildInfoRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchMyGuildInfoRequest);
};

struct FetchMyGuildInfoResponse {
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
  LB_PROTO_BODY(SubId::kFetchMyGuildInfoResponse);
};

struct ModifyGuildRequest {
  char guildName[64] = {};
  uint8_t hasArea = 0;  // 0 or 1: whether area follows
  uint8_t area[1] = {};
  LB_PROTO_BODY(SubId::kModifyGuildRequest);
};

struct ModifyGuildResponse {
  uint16_t result = 0;
  char guildName[64] = {};
  uint8_t hasArea = 0;  // 0 or 1: whether area follows
  uint8_t area[1] = {};
  LB_PROTO_BODY(SubId::kModifyGuildResponse);
};

struct GuildJoinSettingRequest {
  // Optional values: a presence byte (0 or 1), then the value when it is 1.
  uint8_t hasJoinSetting = 0;
  uint8_t joinSetting[1] = {};
  uint8_t hasAnnouncement = 0;
  char announcement[1][128] = {};
  LB_PROTO_BODY(SubId::kGuildJoinSettingRequest);
};

struct FetchGuildMembersRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchGuildMembersRequest);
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

struct FetchGuildMembersResponse {
  uint16_t result = 0;
  uint32_t memberCount = 0;
  std::vector<GuildMemberEntryInfo> members;
  LB_PROTO_BODY(SubId::kFetchGuildMembersResponse);
};

struct SetGuildMemberPositionRequest {
  char openId[64] = {};
  char nickName[37] = {};
  uint8_t position = 0;
  LB_PROTO_BODY(SubId::kSetGuildMemberPositionRequest);
};

struct SetGuildMemberPositionResponse {
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kSetGuildMemberPositionResponse);
};

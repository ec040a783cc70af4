// Sub-messages 451 to 487 of message 300, each on the wire from its own
// version: survival, roles, in-game player lists, versus scores, player
// values and flags, the settings switch, the wheel of fortune, rewards, the
// platform token refresh and key buying. 459 and 460 travel raw; 475 is in
// the gate table but has no structure, so it is not registered.
// Descriptions in subs_451_487.cpp.
//
// [SECTION] Survival (451 to 456)
// [SECTION] Roles (457 to 466)
// [SECTION] In-game player lists, main-page lists, versus scores (467 to 472)
// [SECTION] Role changes, player flags and values (473 to 477)
// [SECTION] Settings switch, wheel of fortune, rewards, token refresh, keys (478 to 487)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Survival (451 to 456)

struct FetchSurviveActInfoResponse {
  uint16_t wM_ushResultID = 0;
  uint32_t activityId = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_BODY(SubId::kFetchSurviveActInfoResponse);
};

struct SurviveBeginRequest {
  uint32_t activityId = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kSurviveBeginRequest);
};

struct SurviveBeginResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<RankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kSurviveBeginResponse);
};

struct SurviveResultRequest {
  uint32_t activityId = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint8_t value1 = 0;
  uint32_t playSeconds = 0;
  PlayResultStats stats;  // itemSaveCount from 97
  LB_PROTO_BODY(SubId::kSurviveResultRequest);
};

struct SurviveResultResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint16_t entryCount = 0;
  std::vector<RankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t shownNumber = 0;
  uint32_t percent = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kSurviveResultResponse);
};

struct SurviveRecordNotify {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t value3 = 0;
  uint32_t value4 = 0;
  uint8_t value5 = 0;
  uint16_t value6 = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint32_t value7 = 0;
  uint32_t value8 = 0;
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  uint16_t value11 = 0;
  LB_PROTO_BODY(SubId::kSurviveRecordNotify);
};

// [SECTION] Roles (457 to 466)

struct FetchRoleDataRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kFetchRoleDataRequest);
};

struct FetchRoleDataResponse {
  RoleList roleList;
  LB_PROTO_BODY(SubId::kFetchRoleDataResponse);
};

struct RoleInfoRequest {
  uint16_t roleId = 0;
  LB_PROTO_BODY(SubId::kRoleInfoRequest);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct RoleUpgradeRequest : RoleInfoRequest {
  LB_PROTO_BODY(SubId::kRoleUpgradeRequest);
};
struct ChangeRoleRequest : RoleInfoRequest {
  LB_PROTO_BODY(SubId::kChangeRoleRequest);
};

struct RoleInfoResponse {
  uint16_t result = 0;
  RoleInfo role;
  LB_PROTO_BODY(SubId::kRoleInfoResponse);
};

// The same fields under another id, as a type of its own so that a
// record of one id is never read as the other's:
struct RoleUpgradeResponse : RoleInfoResponse {
  LB_PROTO_BODY(SubId::kRoleUpgradeResponse);
};

struct ChangeRoleResponse {
  uint16_t result = 0;
  uint16_t roleId = 0;
  LB_PROTO_BODY(SubId::kChangeRoleResponse);
};

// [SECTION] In-game player lists, main-page lists, versus scores (467 to 472)

struct GamePlayerValueInfo {
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct GamePlayerListNotify {
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<GamePlayerValueInfo> entries;
  LB_PROTO_BODY(SubId::kGamePlayerListNotify);
};

struct Sub468Body {
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kSub468Body);
};

struct TextValueInfo {
  char text1[512] = {};
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct MainPageListNotify {
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<TextValueInfo> entries;
  LB_PROTO_BODY(SubId::kMainPageListNotify);
};

struct PvpScoreQueryRequest {
  uint32_t value = 0;
  LB_PROTO_BODY(SubId::kPvpScoreQueryRequest);
};

struct PvpScoreQueryResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kPvpScoreQueryResponse);
};

struct Sub472Body {
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kSub472Body);
};

// [SECTION] Role changes, player flags and values (473 to 477)

struct RoleChangeNotify {
  RoleInfo role;
  uint8_t operation = 0;
  LB_PROTO_BODY(SubId::kRoleChangeNotify);
};

struct RoleLevelNotify {
  uint16_t roleId = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  LB_PROTO_BODY(SubId::kRoleLevelNotify);
};

struct PlayerFlagNotify {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kPlayerFlagNotify);
};

// Called PlayerValuesNotify on the wire, like message 191; renamed here.
struct PlayerValuePairNotify {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LB_PROTO_BODY(SubId::kPlayerValuePairNotify);
};

// [SECTION] Settings switch, wheel of fortune, rewards, token refresh, keys (478 to 487)

struct SettingSwitchRequest {
  uint8_t switchOn = 0;
  LB_PROTO_BODY(SubId::kSettingSwitchRequest);
};

struct SettingSwitchResponse {
  uint16_t result = 0;
  uint8_t switchOn = 0;
  LB_PROTO_BODY(SubId::kSettingSwitchResponse);
};

struct GetWFInfoRequest {
  uint8_t value1 = 0;
  LB_PROTO_BODY(SubId::kGetWFInfoRequest);
};

struct GetWFInfoResponse {
  uint16_t result = 0;
  uint8_t open = 0;
  uint32_t leftTime = 0;
  uint32_t spendTime = 0;
  uint32_t itemId = 0;
  uint32_t itemNum = 0;
  LB_PROTO_BODY(SubId::kGetWFInfoResponse);
};

struct ReceiveRewardRequest {
  LongId rewardKey;
  LB_PROTO_BODY(SubId::kReceiveRewardRequest);
};

struct ReceiveRewardResponse {
  uint16_t result = 0;
  LongId rewardKey;
  LB_PROTO_BODY(SubId::kReceiveRewardResponse);
};

struct RefreshTokenRequest {
  char openKey[256] = {};  // secret
  LB_PROTO_BODY(SubId::kRefreshTokenRequest);
};

struct RefreshTokenResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kRefreshTokenResponse);
};

struct KeyBuyRequest {
  uint32_t buyId = 0;
  LB_PROTO_BODY(SubId::kKeyBuyRequest);
};

struct KeyBuyResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  LB_PROTO_BODY(SubId::kKeyBuyResponse);
};

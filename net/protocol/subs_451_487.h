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

struct FetchSurviveActInfoResponse {  // sub 451
  uint16_t wM_ushResultID = 0;
  uint32_t activityId = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

struct SurviveBeginRequest {  // sub 452
  uint32_t activityId = 0;
  uint16_t first = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct SurviveBeginResponse {  // sub 453
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint16_t total = 0;
  uint16_t first = 0;
  uint16_t entryCount = 0;
  std::vector<RankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct SurviveResultRequest {  // sub 454
  uint32_t activityId = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint8_t value1 = 0;
  uint32_t playSeconds = 0;
  PlayResultStats stats;  // itemSaveCount from 97
  LB_PROTO_STRUCT;
};

struct SurviveResultResponse {  // sub 455
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint16_t entryCount = 0;
  std::vector<RankPlayerInfo> entries;
  uint32_t value2 = 0;
  uint32_t shownNumber = 0;
  uint32_t percent = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct SurviveRecordNotify {  // sub 456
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
  LB_PROTO_STRUCT;
};

// [SECTION] Roles (457 to 466)

struct FetchRoleDataRequest {  // sub 457
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchRoleDataResponse {  // sub 458
  RoleList roleList;
  LB_PROTO_STRUCT;
};

struct RoleInfoRequest {  // sub 461
  uint16_t roleId = 0;
  LB_PROTO_STRUCT;
};

// The same layout:
using RoleUpgradeRequest = RoleInfoRequest;
using ChangeRoleRequest = RoleInfoRequest;

struct RoleInfoResponse {  // sub 462
  uint16_t result = 0;
  RoleInfo role;
  LB_PROTO_STRUCT;
};

// The same layout:
using RoleUpgradeResponse = RoleInfoResponse;

struct ChangeRoleResponse {  // sub 466
  uint16_t result = 0;
  uint16_t roleId = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] In-game player lists, main-page lists, versus scores (467 to 472)

struct GamePlayerValueInfo {
  char openId[64] = {};
  char nickName[37] = {};
  char text1[512] = {};
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct GamePlayerListNotify {  // sub 467
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<GamePlayerValueInfo> entries;
  LB_PROTO_STRUCT;
};

struct Sub468Body {  // sub 468
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct TextValueInfo {
  char text1[512] = {};
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct MainPageListNotify {  // sub 469
  uint16_t result = 0;
  uint16_t entryCount = 0;
  std::vector<TextValueInfo> entries;
  LB_PROTO_STRUCT;
};

struct PvpScoreQueryRequest {  // sub 470
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

struct PvpScoreQueryResponse {  // sub 471
  uint16_t result = 0;
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Sub472Body {  // sub 472
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Role changes, player flags and values (473 to 477)

struct RoleChangeNotify {  // sub 473
  RoleInfo role;
  uint8_t operation = 0;
  LB_PROTO_STRUCT;
};

struct RoleLevelNotify {  // sub 474
  uint16_t roleId = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct PlayerFlagNotify {  // sub 476
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

// Called PlayerValuesNotify on the wire, like message 191; renamed here.
struct PlayerValuePairNotify {  // sub 477
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Settings switch, wheel of fortune, rewards, token refresh, keys (478 to 487)

struct SettingSwitchRequest {  // sub 478
  uint8_t switchOn = 0;
  LB_PROTO_STRUCT;
};

struct SettingSwitchResponse {  // sub 479
  uint16_t result = 0;
  uint8_t switchOn = 0;
  LB_PROTO_STRUCT;
};

struct GetWFInfoRequest {  // sub 480
  uint8_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct GetWFInfoResponse {  // sub 481
  uint16_t result = 0;
  uint8_t open = 0;
  uint32_t leftTime = 0;
  uint32_t spendTime = 0;
  uint32_t itemId = 0;
  uint32_t itemNum = 0;
  LB_PROTO_STRUCT;
};

struct ReceiveRewardRequest {  // sub 482
  LongId rewardKey;
  LB_PROTO_STRUCT;
};

struct ReceiveRewardResponse {  // sub 483
  uint16_t result = 0;
  LongId rewardKey;
  LB_PROTO_STRUCT;
};

struct RefreshTokenRequest {  // sub 484
  char openKey[256] = {};  // secret
  LB_PROTO_STRUCT;
};

struct RefreshTokenResponse {  // sub 485
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct KeyBuyRequest {  // sub 486
  uint32_t buyId = 0;
  LB_PROTO_STRUCT;
};

struct KeyBuyResponse {  // sub 487
  uint16_t result = 0;
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

// Sub-messages 308 to 348 of message 300 (floors, races, goods, floor ranks,
// energy presents, mail actions, song information, energy state, friends'
// gifts) and the operations-post pair 1501/1502. Descriptions in
// subs_308_348.cpp, in the same order.
//
// [SECTION] Floors (308 to 313)
// [SECTION] Races (314 to 321)
// [SECTION] Goods, floor ranks, entering a floor (322 to 328)
// [SECTION] Energy presents, mail actions, the receive switch (329 to 337)
// [SECTION] Song information, song changes, energy, friends' gifts (338 to 348)
// [SECTION] Operations posts (messages 1501, 1502)
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Floors (308 to 313)

struct FetchFloorInfoRequest {  // sub 308
  uint8_t flag = 0;
  uint32_t floorId = 0;
  LB_PROTO_STRUCT;
};

struct FetchFloorInfoResponse {  // sub 309
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t floorToken = 0;
  uint8_t flag = 0;
  uint8_t nodeCount = 0;
  std::vector<FloorStateInfo> nodes;
  LB_PROTO_STRUCT;
};

struct FloorResultRequest {  // sub 310
  uint8_t gameOver = 0;
  uint32_t hp = 0;
  uint32_t floorToken = 0;
  uint32_t floorId = 0;
  PlayResultStats stats;  // from 46; FloorResult profile
  uint8_t playMode = 0;
  LB_PROTO_STRUCT;
};

struct FloorResultResponse {  // sub 311
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag1 = 0;
  uint32_t value3 = 0;
  uint16_t value4 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint16_t value5 = 0;
  uint16_t value6 = 0;
  uint16_t value7 = 0;
  uint32_t value8 = 0;
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  uint32_t value11 = 0;
  uint32_t value12 = 0;
  uint16_t value13 = 0;
  uint16_t value14 = 0;
  uint16_t value15 = 0;
  uint32_t value16 = 0;
  uint8_t flag4 = 0;
  uint32_t value17 = 0;
  LB_PROTO_STRUCT;
};

struct OpenFloorBoxRequest {  // sub 312
  uint8_t boxIndex = 0;
  uint32_t floorId = 0;
  LB_PROTO_STRUCT;
};

struct OpenFloorBoxResponse {  // sub 313
  uint16_t result = 0;
  uint32_t rewardId = 0;
  uint8_t kind = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  LongId extra;
  LB_PROTO_STRUCT;
};

// [SECTION] Races (314 to 321)

struct RaceApplyRequest {  // sub 314
  uint32_t raceId = 0;
  uint8_t division = 0;
  LB_PROTO_STRUCT;
};

struct RaceApplyResponse {  // sub 315
  uint16_t result = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  LB_PROTO_STRUCT;
};

struct FetchRaceInfoRequest {  // sub 316
  uint32_t raceId = 0;
  LB_PROTO_STRUCT;
};

struct FetchRaceInfoResponse {  // sub 317
  uint16_t result = 0;
  uint8_t flag = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  LB_PROTO_STRUCT;
};

struct GALA2013GetSongRequest {  // sub 318
  uint32_t raceId = 0;
  LB_PROTO_STRUCT;
};

struct RaceSongInfo {
  uint16_t songId = 0;
  uint8_t value1 = 0;
  uint8_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct GALA2013GetSongResponse {  // sub 319
  uint16_t result = 0;
  uint8_t flag = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  uint16_t songCount = 0;
  std::vector<RaceSongInfo> songs;
  LB_PROTO_STRUCT;
};

struct RaceResultRequest {  // sub 320
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  PlayResultStats stats;  // from 49; RaceResult profile
  LB_PROTO_STRUCT;
};

struct RaceResultResponse {  // sub 321
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint8_t flag4 = 0;
  uint16_t value6 = 0;
  uint16_t value7 = 0;
  uint16_t value8 = 0;
  uint16_t value9 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Goods, floor ranks, entering a floor (322 to 328)

struct BuyGoodsRequest {  // sub 322
  uint8_t value = 0;
  uint32_t goodsId = 0;
  char payToken[256] = {};  // secret
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct BuyGoodsResponse {  // sub 323
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint32_t goodsId = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct FetchFloorRankRequest {  // sub 324
  uint8_t kind = 0;
  uint16_t start = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchFloorRankResponse {  // sub 325
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t start = 0;
  uint16_t entryCount = 0;
  std::vector<WeekRankPlayerInfo> entries;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct EnterFloorRequest {  // sub 326
  uint8_t flag = 0;
  uint32_t floorId = 0;
  LB_PROTO_STRUCT;
};

struct EnterFloorResponse {  // sub 327
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct FloorPlayerInfoNotify {  // sub 328
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint32_t value3 = 0;
  uint8_t flag = 0;
  uint16_t value4 = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text3[512] = {};
  uint32_t value5 = 0;
  uint32_t value6 = 0;
  uint16_t value7 = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Energy presents, mail actions, the receive switch (329 to 337)

struct PresentEnergyRequest {  // sub 329
  char friendOpenId[64] = {};
  LB_PROTO_STRUCT;
};

struct PresentEnergyResponse {  // sub 330
  uint16_t result = 0;
  LB_PROTO_STRUCT;
};

struct MailActionRequest {  // sub 332
  char mailKey[64] = {};
  uint8_t action = 0;
  LB_PROTO_STRUCT;
};

struct MailActionResponse {  // sub 333
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t clearAll = 0;
  LB_PROTO_STRUCT;
};

struct FetchPresentListRequest {  // sub 334
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct FetchPresentListResponse {  // sub 335
  uint16_t result = 0;
  uint16_t friendCount = 0;
  std::vector<PresentFriendInfo> friends;
  uint16_t askedCount = 0;
  std::vector<OpenIdInfo> asked;
  LB_PROTO_STRUCT;
};

struct SetReceiveSwitchRequest {  // sub 336
  uint8_t value = 0;
  LB_PROTO_STRUCT;
};

struct SetReceiveSwitchResponse {  // sub 337
  uint16_t result = 0;
  uint8_t value = 0;
  LB_PROTO_STRUCT;
};

// [SECTION] Song information, song changes, energy, friends' gifts (338 to 348)

struct FetchMusicInfoRequest {  // sub 338
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_STRUCT;
};

struct FetchMusicInfoResponse {  // sub 339
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t shownValue = 0;
  LB_PROTO_STRUCT;
};

struct SongChangeNotify {  // sub 340
  uint16_t songId = 0;
  uint8_t kind = 0;
  uint32_t limitSeconds = 0;
  LB_PROTO_STRUCT;
};

struct FetchEnergyRequest {  // sub 341
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct FetchEnergyResponse {  // sub 342
  uint16_t result = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  LB_PROTO_STRUCT;
};

struct Query343Request {  // sub 343
  uint16_t value = 0;
  LB_PROTO_STRUCT;
};

struct Query343Response {  // sub 344
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  LB_PROTO_STRUCT;
};

struct Query345Request {  // sub 345
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct Query345Response {  // sub 346
  uint16_t result = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchFriendGiftsRequest {  // sub 347
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct FetchFriendGiftsResponse {  // sub 348
  uint16_t result = 0;
  uint16_t giftCount = 0;
  std::vector<FriendInfo> gifts;
  uint16_t presentedCount = 0;
  std::vector<OpenIdInfo> presented;
  LB_PROTO_STRUCT;
};

// [SECTION] Operations posts (messages 1501, 1502)

struct YARN_FetchPostRequest {  // message 1501
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct PostInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;  // 2: not added to the notices
  uint8_t flag5 = 0;  // which of the two notice lists
  char title[64] = {};
  char picUrl[512] = {};
  char link[512] = {};
  LB_PROTO_STRUCT;
};

struct YARN_FetchPostResponse {  // message 1502
  uint16_t result = 0;
  uint8_t postCount = 0;
  std::vector<PostInfo> posts;
  LB_PROTO_STRUCT;
};

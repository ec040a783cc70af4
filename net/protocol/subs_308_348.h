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

struct FetchFloorInfoRequest {
  uint8_t flag = 0;
  // On the wire from version 44; before that the request is flag alone and a floorId set here is
  // not sent.
  uint32_t floorId = 0;
  LB_PROTO_BODY(SubId::kFetchFloorInfoRequest);
};

// From version 44 value1 sits between result and floorToken. A reader that placed it at the end
// would take value1 for the token.
struct FetchFloorInfoResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t floorToken = 0;
  uint8_t flag = 0;
  // Can hold up to 255, but the description admits at most 3 nodes.
  uint8_t nodeCount = 0;
  std::vector<FloorStateInfo> nodes;
  LB_PROTO_BODY(SubId::kFetchFloorInfoResponse);
};

// Grows in steps. Version 43 sends gameOver, hp and floorToken; 44 adds floorId; 46 adds the
// statistics; 131 adds playMode after them.
struct FloorResultRequest {
  uint8_t gameOver = 0;
  uint32_t hp = 0;
  uint32_t floorToken = 0;
  uint32_t floorId = 0;
  // The block has version steps of its own. At 46 to 49 it goes without the second counters, which
  // start at 50, and the frame gaps follow at 52. Its profile is named in the description, not
  // here, so the struct alone does not show what is sent.
  PlayResultStats stats;  // from 46; FloorResult profile
  uint8_t playMode = 0;
  LB_PROTO_BODY(SubId::kFloorResultRequest);
};

// The numbers in the names follow the place on the wire, not the age of the field. At version 40
// the body runs result, value2, flag1, value3, value4, flag2, flag3 and value5 to value12; value1
// joins in front of value2 at 43, and value13 to value15 follow at 48.
struct FloorResultResponse {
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
  // This and the next two fields arrive together at version 131, the version that also adds
  // playMode to the request.
  uint32_t value16 = 0;
  uint8_t flag4 = 0;
  uint32_t value17 = 0;
  LB_PROTO_BODY(SubId::kFloorResultResponse);
};

struct OpenFloorBoxRequest {
  uint8_t boxIndex = 0;
  uint32_t floorId = 0;
  LB_PROTO_BODY(SubId::kOpenFloorBoxRequest);
};

// kind and value1 come in at version 45 between rewardId and value2. Below 45 value2 follows
// rewardId directly.
struct OpenFloorBoxResponse {
  uint16_t result = 0;
  uint32_t rewardId = 0;
  uint8_t kind = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  // On the wire from version 121. In a newly built response IsZero() is true until an id is
  // stored, so an older version and an id of zero cannot be told apart by this field.
  LongId extra;
  LB_PROTO_BODY(SubId::kOpenFloorBoxResponse);
};

// [SECTION] Races (314 to 321)

struct RaceApplyRequest {
  uint32_t raceId = 0;
  uint8_t division = 0;
  LB_PROTO_BODY(SubId::kRaceApplyRequest);
};

struct RaceApplyResponse {
  uint16_t result = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  LB_PROTO_BODY(SubId::kRaceApplyResponse);
};

struct FetchRaceInfoRequest {
  uint32_t raceId = 0;
  LB_PROTO_BODY(SubId::kFetchRaceInfoRequest);
};

struct FetchRaceInfoResponse {
  uint16_t result = 0;
  uint8_t flag = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  LB_PROTO_BODY(SubId::kFetchRaceInfoResponse);
};

struct GALA2013GetSongRequest {
  uint32_t raceId = 0;
  LB_PROTO_BODY(SubId::kGALA2013GetSongRequest);
};

// A list entry with no id of its own, used by GALA2013GetSongResponse. value2 is present from
// version 31, so each entry is one field shorter before that.
struct RaceSongInfo {
  uint16_t songId = 0;
  uint8_t value1 = 0;
  uint8_t value2 = 0;
  LB_PROTO_STRUCT;
};

// The first five fields match FetchRaceInfoResponse in type and order; the song list is what this
// answer adds.
struct GALA2013GetSongResponse {
  uint16_t result = 0;
  uint8_t flag = 0;
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  // A 16-bit count, though the description admits at most 8 songs. Keep it equal to songs.size()
  // when filling the answer by hand.
  uint16_t songCount = 0;
  std::vector<RaceSongInfo> songs;
  LB_PROTO_BODY(SubId::kGALA2013GetSongResponse);
};

// The five fields before stats have the same types and order as FetchMusicInfoRequest, so the same
// race, song and level are named in the same way in both.
struct RaceResultRequest {
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  // Reaches its full size in three steps: the block appears at 49, its second counters at 50 and
  // its frame gaps at 52. At version 48 the request ends with levelKey.
  PlayResultStats stats;  // from 49; RaceResult profile
  LB_PROTO_BODY(SubId::kRaceResultRequest);
};

// The first seven fields have the same types and order as FetchMusicInfoResponse, where the
// seventh is called shownValue.
struct RaceResultResponse {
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
  // value7 to value9 are on the wire from version 48; earlier answers end with value6.
  uint16_t value7 = 0;
  uint16_t value8 = 0;
  uint16_t value9 = 0;
  LB_PROTO_BODY(SubId::kRaceResultResponse);
};

// [SECTION] Goods, floor ranks, entering a floor (322 to 328)

struct BuyGoodsRequest {
  // Leads the request, but only from version 42. Before that the first field on the wire is
  // goodsId.
  uint8_t value = 0;
  uint32_t goodsId = 0;
  // The description marks this field with proto::Secret(). The mark belongs to the field and not
  // to the bytes, so a copy in another buffer or in a log line of your own no longer carries it.
  char payToken[256] = {};  // secret
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kBuyGoodsRequest);
};

// Fields join on both sides of goodsId: value1 at 29 and flag1 at 42 before it, flag2 at 73 after
// it. At version 35 the answer is result, value1, goodsId.
struct BuyGoodsResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint32_t goodsId = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(SubId::kBuyGoodsResponse);
};

struct FetchFloorRankRequest {
  uint8_t kind = 0;
  uint16_t start = 0;
  // The answer's description admits at most 25 entries, so a larger count asks for more than one
  // answer can carry.
  uint16_t count = 0;
  LB_PROTO_BODY(SubId::kFetchFloorRankRequest);
};

struct FetchFloorRankResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t start = 0;
  uint16_t entryCount = 0;
  // Entries vary in length with the version, and value1 to value3 come after them. If the layout
  // of WeekRankPlayerInfo is wrong for a version, these last fields are misread too.
  std::vector<WeekRankPlayerInfo> entries;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(SubId::kFetchFloorRankResponse);
};

struct EnterFloorRequest {
  uint8_t flag = 0;
  uint32_t floorId = 0;
  LB_PROTO_BODY(SubId::kEnterFloorRequest);
};

// Version 30 carries result, value2, energy and nextEnergyTime. value3 to value5 follow at 36, and
// 44 adds value1 near the front and flag at the end.
struct EnterFloorResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t energy = 0;
  uint32_t nextEnergyTime = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kEnterFloorResponse);
};

// value3 joins at version 38 although it stands before flag and the fields from 34. At version 35
// the order is therefore value1, value2, flag, value4 and on to value6, with no value3.
struct FloorPlayerInfoNotify {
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
  LB_PROTO_BODY(SubId::kFloorPlayerInfoNotify);
};

// [SECTION] Energy presents, mail actions, the receive switch (329 to 337)

struct PresentEnergyRequest {
  char friendOpenId[64] = {};
  LB_PROTO_BODY(SubId::kPresentEnergyRequest);
};

struct PresentEnergyResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(SubId::kPresentEnergyResponse);
};

struct MailActionRequest {
  char mailKey[64] = {};
  uint8_t action = 0;
  LB_PROTO_BODY(SubId::kMailActionRequest);
};

struct MailActionResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  // On the wire from version 45. Before that it keeps its initial 0 in a new response, so code
  // reading it must treat 0 as the normal case.
  uint8_t clearAll = 0;
  LB_PROTO_BODY(SubId::kMailActionResponse);
};

struct FetchPresentListRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFetchPresentListRequest);
};

// Two lists, each with its own count in front and a limit of 300. The asked list and its count are
// there from version 54, so before that an empty asked list does not mean that the server had none
// to report.
struct FetchPresentListResponse {
  uint16_t result = 0;
  uint16_t friendCount = 0;
  std::vector<PresentFriendInfo> friends;
  uint16_t askedCount = 0;
  std::vector<OpenIdInfo> asked;
  LB_PROTO_BODY(SubId::kFetchPresentListResponse);
};

struct SetReceiveSwitchRequest {
  uint8_t value = 0;
  LB_PROTO_BODY(SubId::kSetReceiveSwitchRequest);
};

struct SetReceiveSwitchResponse {
  uint16_t result = 0;
  // The answer carries a value of the same width as the one in the request, next to result; check
  // result before taking it over.
  uint8_t value = 0;
  LB_PROTO_BODY(SubId::kSetReceiveSwitchResponse);
};

// [SECTION] Song information, song changes, energy, friends' gifts (338 to 348)

struct FetchMusicInfoRequest {
  uint32_t raceId = 0;
  uint8_t signUpState = 0;
  uint8_t division = 0;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  LB_PROTO_BODY(SubId::kFetchMusicInfoRequest);
};

struct FetchMusicInfoResponse {
  uint16_t result = 0;
  uint32_t value1 = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  // Has the place and width of value3 in RaceResultResponse, the seventh field of both answers.
  uint32_t shownValue = 0;
  LB_PROTO_BODY(SubId::kFetchMusicInfoResponse);
};

// Before version 77 only songId is sent. A newly built notice then has kind 0 and limitSeconds 0,
// so 0 has to be handled as a notice that names no kind and no limit.
struct SongChangeNotify {
  uint16_t songId = 0;
  uint8_t kind = 0;
  uint32_t limitSeconds = 0;
  LB_PROTO_BODY(SubId::kSongChangeNotify);
};

struct FetchEnergyRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFetchEnergyRequest);
};

struct FetchEnergyResponse {
  uint16_t result = 0;
  uint32_t energy = 0;
  // EnterFloorResponse, PaPaPlayResponse and EnergyStateNotify also carry energy followed directly
  // by nextEnergyTime. A change in the meaning of the pair has to be followed in all of them.
  uint32_t nextEnergyTime = 0;
  LB_PROTO_BODY(SubId::kFetchEnergyResponse);
};

struct Query343Request {
  uint16_t value = 0;
  LB_PROTO_BODY(SubId::kQuery343Request);
};

struct Query343Response {
  uint16_t result = 0;
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  LB_PROTO_BODY(SubId::kQuery343Response);
};

struct Query345Request {
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kQuery345Request);
};

struct Query345Response {
  uint16_t result = 0;
  // The answer names the openId again, so it can be matched to a request without remembering which
  // one was sent last.
  char openId[64] = {};
  LB_PROTO_BODY(SubId::kQuery345Response);
};

struct FetchFriendGiftsRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(SubId::kFetchFriendGiftsRequest);
};

// Each list has its own count and a limit of 100. The second list joins at version 54, as in
// FetchPresentListResponse, where the limit is 300.
struct FetchFriendGiftsResponse {
  uint16_t result = 0;
  uint16_t giftCount = 0;
  // Holds the same FriendInfo that arrives alone as the new-gift notice, so both paths can share
  // the code that handles one gift.
  std::vector<FriendInfo> gifts;
  uint16_t presentedCount = 0;
  std::vector<OpenIdInfo> presented;
  LB_PROTO_BODY(SubId::kFetchFriendGiftsResponse);
};

// [SECTION] Operations posts (messages 1501, 1502)

struct YARN_FetchPostRequest {
  uint8_t flag = 0;
  // Uses a MsgId where the other bodies in this header use a SubId: the pair is not wrapped in
  // message 300, and its rows are in kPostMessages instead of kSubs308Messages.
  LB_PROTO_BODY(MsgId::kYARNFetchPostRequest);
};

// Declared before the response because the response's vector holds it. The three texts alone take
// 64 + 512 + 512 = 1088 bytes in memory for each post, however short they are.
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

struct YARN_FetchPostResponse {
  uint16_t result = 0;
  // Up to 5 posts are admitted by the description. The list is described with PassFixed(1), and no
  // PostInfo field has a Since at present; check what the list passes down before giving PostInfo
  // a versioned field.
  uint8_t postCount = 0;
  std::vector<PostInfo> posts;
  LB_PROTO_BODY(MsgId::kYARNFetchPostResponse);
};

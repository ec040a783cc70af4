// Descriptions in wire order, one block per structure, and the id tables.
// Index: the sections of subs_308_348.h, then [SECTION] Ids.
#include "net/protocol/subs_308_348.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] Floors (308 to 313)

LB_DESCRIBE(FetchFloorInfoRequest, Plain(),
  LB_FIELD(flag),
  LB_FIELD(floorId, Since(44)))

LB_DESCRIBE(FetchFloorInfoResponse, Plain(),
  LB_FIELD(result),
  // value1 (44) stands before floorToken: each field tests its own version.
  LB_FIELD(value1, Since(44)),
  LB_FIELD(floorToken),
  LB_FIELD(flag),
  LB_LIST(nodeCount, nodes, 3))

LB_DESCRIBE(FloorResultRequest, Cut(131),
  LB_FIELD(gameOver),
  LB_FIELD(hp),
  LB_FIELD(floorToken, Since(40)),
  LB_FIELD(floorId, Since(44)),
  LB_FIELD(stats, Since(46), proto::NestAs(PlayResultStats::DescFor(StatsProfile::FloorResult))),
  LB_FIELD(playMode, Since(131)))

LB_DESCRIBE(FloorResultResponse, Cut(131),
  LB_FIELD(result),
  // value1 (43) stands before value2, which is always there.
  LB_FIELD(value1, Since(43)),
  LB_FIELD(value2),
  LB_FIELD(flag1),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(value5, Since(36)),
  LB_FIELD(value6, Since(36)),
  LB_FIELD(value7, Since(36)),
  LB_FIELD(value8, Since(36)),
  LB_FIELD(value9, Since(36)),
  LB_FIELD(value10, Since(36)),
  LB_FIELD(value11, Since(36)),
  LB_FIELD(value12, Since(36)),
  LB_FIELD(value13, Since(48)),
  LB_FIELD(value14, Since(48)),
  LB_FIELD(value15, Since(48)),
  LB_FIELD(value16, Since(131)),
  LB_FIELD(flag4, Since(131)),
  LB_FIELD(value17, Since(131)))

LB_DESCRIBE(OpenFloorBoxRequest, Plain(),
  LB_FIELD(boxIndex),
  LB_FIELD(floorId, Since(44)))

LB_DESCRIBE(OpenFloorBoxResponse, Cut(121),
  LB_FIELD(result),
  LB_FIELD(rewardId),
  LB_FIELD(kind, Since(45)),
  LB_FIELD(value1, Since(45)),
  LB_FIELD(value2),
  LB_FIELD(extra, Since(121)))

// [SECTION] Races (314 to 321)

LB_DESCRIBE(RaceApplyRequest, Plain(),
  LB_FIELD(raceId),
  LB_FIELD(division))

LB_DESCRIBE(RaceApplyResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(raceId),
  LB_FIELD(signUpState))

LB_DESCRIBE(FetchRaceInfoRequest, Plain(),
  LB_FIELD(raceId))

LB_DESCRIBE(FetchRaceInfoResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(flag),
  LB_FIELD(raceId),
  LB_FIELD(signUpState),
  LB_FIELD(division))

LB_DESCRIBE(GALA2013GetSongRequest, Plain(),
  LB_FIELD(raceId))

LB_DESCRIBE(GALA2013GetSongResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(flag),
  LB_FIELD(raceId),
  LB_FIELD(signUpState),
  LB_FIELD(division),
  LB_LIST(songCount, songs, 8))

LB_DESCRIBE(RaceSongInfo, Cut(31),
  LB_FIELD(songId),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(31)))

LB_DESCRIBE(RaceResultRequest, Cut(52),
  LB_FIELD(raceId),
  LB_FIELD(signUpState),
  LB_FIELD(division),
  LB_FIELD(songId),
  LB_FIELD(levelKey),
  LB_FIELD(stats, Since(49), proto::NestAs(PlayResultStats::DescFor(StatsProfile::RaceResult))))

LB_DESCRIBE(RaceResultResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(flag4),
  LB_FIELD(value6),
  LB_FIELD(value7, Since(48)),
  LB_FIELD(value8, Since(48)),
  LB_FIELD(value9, Since(48)))

// [SECTION] Goods, floor ranks, entering a floor (322 to 328)

LB_DESCRIBE(BuyGoodsRequest, Cut(73),
  LB_FIELD(value, Since(42)),
  LB_FIELD(goodsId),
  LB_FIELD(payToken, proto::Secret()),
  LB_FIELD(flag, Since(73)))

LB_DESCRIBE(BuyGoodsResponse, Cut(73),
  LB_FIELD(result),
  LB_FIELD(value1, Since(29)),
  LB_FIELD(flag1, Since(42)),
  LB_FIELD(goodsId),
  LB_FIELD(flag2, Since(73)))

LB_DESCRIBE(FetchFloorRankRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(start),
  LB_FIELD(count))

LB_DESCRIBE(FetchFloorRankResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(total),
  LB_FIELD(start),
  LB_LIST(entryCount, entries, 25),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(45)),
  LB_FIELD(value3, Since(45)))

LB_DESCRIBE(EnterFloorRequest, Plain(),
  LB_FIELD(flag),
  LB_FIELD(floorId, Since(44)))

LB_DESCRIBE(EnterFloorResponse, Cut(44),
  LB_FIELD(result),
  LB_FIELD(value1, Since(44)),
  LB_FIELD(value2),
  LB_FIELD(energy, Since(28)),
  LB_FIELD(nextEnergyTime, Since(28)),
  LB_FIELD(value3, Since(36)),
  LB_FIELD(value4, Since(36)),
  LB_FIELD(value5, Since(36)),
  LB_FIELD(flag, Since(44)))

LB_DESCRIBE(FloorPlayerInfoNotify, Cut(96),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3, Since(38)),
  LB_FIELD(flag),
  LB_FIELD(value4, Since(34)),
  LB_FIELD(openId, Since(34)),
  LB_FIELD(nickName, Since(34)),
  LB_FIELD(text3, Since(34)),
  LB_FIELD(value5, Since(34)),
  LB_FIELD(value6, Since(34)),
  LB_FIELD(value7, Since(96)))

// [SECTION] Energy presents, mail actions, the receive switch (329 to 337)

LB_DESCRIBE(PresentEnergyRequest, Plain(),
  LB_FIELD(friendOpenId))

LB_DESCRIBE(PresentEnergyResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(MailActionRequest, Plain(),
  LB_FIELD(mailKey),
  LB_FIELD(action))

LB_DESCRIBE(MailActionResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(clearAll, Since(45)))

LB_DESCRIBE(FetchPresentListRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(FetchPresentListResponse, Cut(54),
  LB_FIELD(result),
  LB_LIST(friendCount, friends, 300),
  LB_LIST(askedCount, asked, 300, Since(54)))

LB_DESCRIBE(SetReceiveSwitchRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(SetReceiveSwitchResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value))

// [SECTION] Song information, song changes, energy, friends' gifts (338 to 348)

LB_DESCRIBE(FetchMusicInfoRequest, Plain(),
  LB_FIELD(raceId),
  LB_FIELD(signUpState),
  LB_FIELD(division),
  LB_FIELD(songId),
  LB_FIELD(levelKey))

LB_DESCRIBE(FetchMusicInfoResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(shownValue))

LB_DESCRIBE(SongChangeNotify, Cut(77),
  LB_FIELD(songId),
  LB_FIELD(kind, Since(77)),
  LB_FIELD(limitSeconds, Since(77)))

LB_DESCRIBE(FetchEnergyRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(FetchEnergyResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(energy),
  LB_FIELD(nextEnergyTime))

LB_DESCRIBE(Query343Request, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(Query343Response, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(value2))

LB_DESCRIBE(Query345Request, Plain(),
  LB_FIELD(openId))

LB_DESCRIBE(Query345Response, Plain(),
  LB_FIELD(result),
  LB_FIELD(openId))

LB_DESCRIBE(FetchFriendGiftsRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(FetchFriendGiftsResponse, Cut(54),
  LB_FIELD(result),
  LB_LIST(giftCount, gifts, 100),
  LB_LIST(presentedCount, presented, 100, Since(54)))

// [SECTION] Operations posts

LB_DESCRIBE(YARN_FetchPostRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(YARN_FetchPostResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(postCount, posts, 5, proto::PassFixed(1)))

LB_DESCRIBE(PostInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(flag4),
  LB_FIELD(flag5),
  LB_FIELD(title),
  LB_FIELD(picUrl),
  LB_FIELD(link))

// [SECTION] Ids

const proto::MessageInfo kSubs308Messages[] = {
  {308, "MsgID_FetchFloorInfo_Request", &FetchFloorInfoRequest::Desc},
  {309, "MsgID_FetchFloorInfo_Response", &FetchFloorInfoResponse::Desc},
  {310, "MsgID_FloorResult_Request", &FloorResultRequest::Desc},
  {311, "MsgID_FloorResult_Response", &FloorResultResponse::Desc},
  {312, "MsgID_OpenFloorBox_Request", &OpenFloorBoxRequest::Desc},
  {313, "MsgID_OpenFloorBox_Response", &OpenFloorBoxResponse::Desc},
  {314, "MsgID_RaceApply_Request", &RaceApplyRequest::Desc},
  {315, "MsgID_RaceApply_Response", &RaceApplyResponse::Desc},
  {316, "MsgID_FetchRaceInfo_Request", &FetchRaceInfoRequest::Desc},
  {317, "MsgID_FetchRaceInfo_Response", &FetchRaceInfoResponse::Desc},
  {318, "MsgID_GALA2013GetSong_Request", &GALA2013GetSongRequest::Desc},
  {319, "MsgID_GALA2013GetSong_Response", &GALA2013GetSongResponse::Desc},
  {320, "MsgID_RaceResult_Request", &RaceResultRequest::Desc},
  {321, "MsgID_RaceResult_Response", &RaceResultResponse::Desc},
  {322, "MsgID_BuyGoods_Request", &BuyGoodsRequest::Desc},
  {323, "MsgID_BuyGoods_Response", &BuyGoodsResponse::Desc},
  {324, "MsgID_FetchFloorRank_Request", &FetchFloorRankRequest::Desc},
  {325, "MsgID_FetchFloorRank_Response", &FetchFloorRankResponse::Desc},
  {326, "MsgID_EnterFloor_Request", &EnterFloorRequest::Desc},
  {327, "MsgID_EnterFloor_Response", &EnterFloorResponse::Desc},
  {328, "MsgID_FloorPlayerInfo_Notify", &FloorPlayerInfoNotify::Desc},
  {329, "MsgID_PresentEnergy_Request", &PresentEnergyRequest::Desc},
  {330, "MsgID_PresentEnergy_Response", &PresentEnergyResponse::Desc},
  {332, "MsgID_MailAction_Request", &MailActionRequest::Desc},
  {333, "MsgID_MailAction_Response", &MailActionResponse::Desc},
  {334, "MsgID_FetchPresentList_Request", &FetchPresentListRequest::Desc},
  {335, "MsgID_FetchPresentList_Response", &FetchPresentListResponse::Desc},
  {336, "MsgID_SetReceiveSwitch_Request", &SetReceiveSwitchRequest::Desc},
  {337, "MsgID_SetReceiveSwitch_Response", &SetReceiveSwitchResponse::Desc},
  {338, "MsgID_FetchMusicInfo_Request", &FetchMusicInfoRequest::Desc},
  {339, "MsgID_FetchMusicInfo_Response", &FetchMusicInfoResponse::Desc},
  {340, "MsgID_SongChange_Notify", &SongChangeNotify::Desc},
  {341, "MsgID_FetchEnergy_Request", &FetchEnergyRequest::Desc},
  {342, "MsgID_FetchEnergy_Response", &FetchEnergyResponse::Desc},
  {343, "MsgID_Query343_Request", &Query343Request::Desc},
  {344, "MsgID_Query343_Response", &Query343Response::Desc},
  {345, "MsgID_Query345_Request", &Query345Request::Desc},
  {346, "MsgID_Query345_Response", &Query345Response::Desc},
  {347, "MsgID_FetchFriendGifts_Request", &FetchFriendGiftsRequest::Desc},
  {348, "MsgID_FetchFriendGifts_Response", &FetchFriendGiftsResponse::Desc},
};
const size_t kSubs308MessageCount = std::size(kSubs308Messages);

const proto::MessageInfo kPostMessages[] = {
  {1501, "MsgID_YARN_FetchPost_Request", &YARN_FetchPostRequest::Desc},
  {1502, "MsgID_YARN_FetchPost_Response", &YARN_FetchPostResponse::Desc},
};
const size_t kPostMessageCount = std::size(kPostMessages);

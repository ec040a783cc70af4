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
  LB_BIND(FetchFloorInfoRequest, "MsgID_FetchFloorInfo_Request"),
  LB_BIND(FetchFloorInfoResponse, "MsgID_FetchFloorInfo_Response"),
  LB_BIND(FloorResultRequest, "MsgID_FloorResult_Request"),
  LB_BIND(FloorResultResponse, "MsgID_FloorResult_Response"),
  LB_BIND(OpenFloorBoxRequest, "MsgID_OpenFloorBox_Request"),
  LB_BIND(OpenFloorBoxResponse, "MsgID_OpenFloorBox_Response"),
  LB_BIND(RaceApplyRequest, "MsgID_RaceApply_Request"),
  LB_BIND(RaceApplyResponse, "MsgID_RaceApply_Response"),
  LB_BIND(FetchRaceInfoRequest, "MsgID_FetchRaceInfo_Request"),
  LB_BIND(FetchRaceInfoResponse, "MsgID_FetchRaceInfo_Response"),
  LB_BIND(GALA2013GetSongRequest, "MsgID_GALA2013GetSong_Request"),
  LB_BIND(GALA2013GetSongResponse, "MsgID_GALA2013GetSong_Response"),
  LB_BIND(RaceResultRequest, "MsgID_RaceResult_Request"),
  LB_BIND(RaceResultResponse, "MsgID_RaceResult_Response"),
  LB_BIND(BuyGoodsRequest, "MsgID_BuyGoods_Request"),
  LB_BIND(BuyGoodsResponse, "MsgID_BuyGoods_Response"),
  LB_BIND(FetchFloorRankRequest, "MsgID_FetchFloorRank_Request"),
  LB_BIND(FetchFloorRankResponse, "MsgID_FetchFloorRank_Response"),
  LB_BIND(EnterFloorRequest, "MsgID_EnterFloor_Request"),
  LB_BIND(EnterFloorResponse, "MsgID_EnterFloor_Response"),
  LB_BIND(FloorPlayerInfoNotify, "MsgID_FloorPlayerInfo_Notify"),
  LB_BIND(PresentEnergyRequest, "MsgID_PresentEnergy_Request"),
  LB_BIND(PresentEnergyResponse, "MsgID_PresentEnergy_Response"),
  LB_BIND(MailActionRequest, "MsgID_MailAction_Request"),
  LB_BIND(MailActionResponse, "MsgID_MailAction_Response"),
  LB_BIND(FetchPresentListRequest, "MsgID_FetchPresentList_Request"),
  LB_BIND(FetchPresentListResponse, "MsgID_FetchPresentList_Response"),
  LB_BIND(SetReceiveSwitchRequest, "MsgID_SetReceiveSwitch_Request"),
  LB_BIND(SetReceiveSwitchResponse, "MsgID_SetReceiveSwitch_Response"),
  LB_BIND(FetchMusicInfoRequest, "MsgID_FetchMusicInfo_Request"),
  LB_BIND(FetchMusicInfoResponse, "MsgID_FetchMusicInfo_Response"),
  LB_BIND(SongChangeNotify, "MsgID_SongChange_Notify"),
  LB_BIND(FetchEnergyRequest, "MsgID_FetchEnergy_Request"),
  LB_BIND(FetchEnergyResponse, "MsgID_FetchEnergy_Response"),
  LB_BIND(Query343Request, "MsgID_Query343_Request"),
  LB_BIND(Query343Response, "MsgID_Query343_Response"),
  LB_BIND(Query345Request, "MsgID_Query345_Request"),
  LB_BIND(Query345Response, "MsgID_Query345_Response"),
  LB_BIND(FetchFriendGiftsRequest, "MsgID_FetchFriendGifts_Request"),
  LB_BIND(FetchFriendGiftsResponse, "MsgID_FetchFriendGifts_Response"),
};
// Taken from the array itself, so a new LB_BIND row is counted without a second edit. The id range
// would give the wrong number: 308 to 348 spans 41 ids, while the table has 40 rows. std::size
// needs the full array type, so this line has to stay in the file that holds the initializer,
// after the table.
const size_t kSubs308MessageCount = std::size(kSubs308Messages);

// Kept apart from the table above because these two bodies are top-level messages with MsgId
// values, whereas the rows above are sub-messages with SubId values. PostInfo has no row: it
// carries no id and travels only inside the posts list of the response. RaceSongInfo is left out
// of the table above for the same reason. A new struct needs a row only if it is declared with
// LB_PROTO_BODY; one declared with LB_PROTO_STRUCT is reached through the message that nests it.
const proto::MessageInfo kPostMessages[] = {
  LB_BIND(YARN_FetchPostRequest, "MsgID_YARN_FetchPost_Request"),
  LB_BIND(YARN_FetchPostResponse, "MsgID_YARN_FetchPost_Response"),
};
// Gives 2 for the rows above, counted separately from kSubs308MessageCount. Each count belongs to
// its own array, so looping over one table with the other's count would run past the end of this
// one (40 against 2) or skip rows of the larger one.
const size_t kPostMessageCount = std::size(kPostMessages);

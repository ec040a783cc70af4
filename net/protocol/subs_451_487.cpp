// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_451_487.h, then [SECTION] Ids.
#include "net/protocol/subs_451_487.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] Survival (451 to 456)

LB_DESCRIBE(FetchSurviveActInfoResponse, Cut(88),
  LB_FIELD(wM_ushResultID),
  LB_FIELD(activityId),
  LB_FIELD(songId, Since(88)),
  LB_FIELD(levelKey, Since(88)))

LB_DESCRIBE(SurviveBeginRequest, Plain(),
  LB_FIELD(activityId),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(SurviveBeginResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(total),
  LB_FIELD(first),
  LB_LIST(entryCount, entries, 25),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(SurviveResultRequest, Cut(97),
  LB_FIELD(activityId),
  LB_FIELD(songId),
  LB_FIELD(levelKey),
  LB_FIELD(value1),
  LB_FIELD(playSeconds, Since(90)),
  LB_FIELD(stats, proto::NestAs(PlayResultStats::DescFor(StatsProfile::SurviveResult))))

LB_DESCRIBE(SurviveResultResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_LIST(entryCount, entries, 25),
  LB_FIELD(value2),
  LB_FIELD(shownNumber),
  LB_FIELD(percent),
  LB_FIELD(flag))

LB_DESCRIBE(SurviveRecordNotify, Cut(96),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(value9),
  LB_FIELD(value10),
  LB_FIELD(value11, Since(96)))

// [SECTION] Roles (457 to 466)

LB_DESCRIBE(FetchRoleDataRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(FetchRoleDataResponse, Cut(94),
  LB_FIELD(roleList))

LB_DESCRIBE(RoleInfoRequest, Plain(),
  LB_FIELD(roleId))
LB_DESCRIBE_SAME(RoleUpgradeRequest, RoleInfoRequest)
LB_DESCRIBE_SAME(ChangeRoleRequest, RoleInfoRequest)

LB_DESCRIBE(RoleInfoResponse, Cut(94),
  LB_FIELD(result),
  LB_FIELD(role))
LB_DESCRIBE_SAME(RoleUpgradeResponse, RoleInfoResponse)

LB_DESCRIBE(ChangeRoleResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(roleId))

// [SECTION] In-game player lists, main-page lists, versus scores (467 to 472)

LB_DESCRIBE(GamePlayerListNotify, Plain(),
  LB_FIELD(result),
  LB_LIST(entryCount, entries, 20, proto::PassFixed(1)))

LB_DESCRIBE(GamePlayerValueInfo, Plain(),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(value))

LB_DESCRIBE(Sub468Body, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(MainPageListNotify, Plain(),
  LB_FIELD(result),
  LB_LIST(entryCount, entries, 3, proto::PassFixed(1)))

LB_DESCRIBE(TextValueInfo, Plain(),
  LB_FIELD(text1),
  LB_FIELD(value1))

LB_DESCRIBE(PvpScoreQueryRequest, Plain(),
  LB_FIELD(value))

LB_DESCRIBE(PvpScoreQueryResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1))

LB_DESCRIBE(Sub472Body, Cut(92),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3, Since(92)))

// [SECTION] Role changes, player flags and values (473 to 477)

LB_DESCRIBE(RoleChangeNotify, Cut(94),
  LB_FIELD(role),
  LB_FIELD(operation))

LB_DESCRIBE(RoleLevelNotify, Plain(),
  LB_FIELD(roleId),
  LB_FIELD(value1),
  LB_FIELD(value2))

LB_DESCRIBE(PlayerFlagNotify, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(PlayerValuePairNotify, Cut(113),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(113)))

// [SECTION] Settings switch, wheel of fortune, rewards, token refresh, keys (478 to 487)

LB_DESCRIBE(SettingSwitchRequest, Plain(),
  LB_FIELD(switchOn))

LB_DESCRIBE(SettingSwitchResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(switchOn))

LB_DESCRIBE(GetWFInfoRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(GetWFInfoResponse, Cut(123),
  LB_FIELD(result),
  LB_FIELD(open),
  LB_FIELD(leftTime),
  LB_FIELD(spendTime),
  LB_FIELD(itemId, Since(123)),
  LB_FIELD(itemNum, Since(123)))

LB_DESCRIBE(ReceiveRewardRequest, Plain(),
  LB_FIELD(rewardKey, proto::PassFixed(1)))

LB_DESCRIBE(ReceiveRewardResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(rewardKey, proto::PassFixed(1)))

LB_DESCRIBE(RefreshTokenRequest, Plain(),
  LB_FIELD(openKey, proto::Secret()))

LB_DESCRIBE(RefreshTokenResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(KeyBuyRequest, Plain(),
  LB_FIELD(buyId))

LB_DESCRIBE(KeyBuyResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value1))

// [SECTION] Ids

const proto::MessageInfo kSubs451Messages[] = {
  LB_BIND(FetchSurviveActInfoResponse, "MsgID_FetchSurviveActInfo_Response"),
  LB_BIND(SurviveBeginRequest, "MsgID_SurviveBegin_Request"),
  LB_BIND(SurviveBeginResponse, "MsgID_SurviveBegin_Response"),
  LB_BIND(SurviveResultRequest, "MsgID_SurviveResult_Request"),
  LB_BIND(SurviveResultResponse, "MsgID_SurviveResult_Response"),
  LB_BIND(SurviveRecordNotify, "MsgID_SurviveRecord_Notify"),
  LB_BIND(FetchRoleDataRequest, "MsgID_FetchRoleData_Request"),
  LB_BIND(FetchRoleDataResponse, "MsgID_FetchRoleData_Response"),
  LB_BIND(RoleInfoRequest, "MsgID_RoleInfo_Request"),
  LB_BIND(RoleInfoResponse, "MsgID_RoleInfo_Response"),
  LB_BIND(RoleUpgradeRequest, "MsgID_RoleUpgrade_Request"),
  LB_BIND(RoleUpgradeResponse, "MsgID_RoleUpgrade_Response"),
  LB_BIND(ChangeRoleRequest, "MsgID_ChangeRole_Request"),
  LB_BIND(ChangeRoleResponse, "MsgID_ChangeRole_Response"),
  LB_BIND(GamePlayerListNotify, "MsgID_GamePlayerList_Notify"),
  LB_BIND(Sub468Body, "MsgID_Sub468"),
  LB_BIND(MainPageListNotify, "MsgID_MainPageList_Notify"),
  LB_BIND(PvpScoreQueryRequest, "MsgID_PvpScoreQuery_Request"),
  LB_BIND(PvpScoreQueryResponse, "MsgID_PvpScoreQuery_Response"),
  LB_BIND(Sub472Body, "MsgID_Sub472"),
  LB_BIND(RoleChangeNotify, "MsgID_RoleChange_Notify"),
  LB_BIND(RoleLevelNotify, "MsgID_RoleLevel_Notify"),
  LB_BIND(PlayerFlagNotify, "MsgID_PlayerFlag_Notify"),
  LB_BIND(PlayerValuePairNotify, "MsgID_PlayerValues_Notify"),
  LB_BIND(SettingSwitchRequest, "MsgID_SettingSwitch_Request"),
  LB_BIND(SettingSwitchResponse, "MsgID_SettingSwitch_Response"),
  LB_BIND(GetWFInfoRequest, "MsgID_GetWFInfo_Request"),
  LB_BIND(GetWFInfoResponse, "MsgID_GetWFInfo_Response"),
  LB_BIND(ReceiveRewardRequest, "MsgID_ReceiveReward_Request"),
  LB_BIND(ReceiveRewardResponse, "MsgID_ReceiveReward_Response"),
  LB_BIND(RefreshTokenRequest, "MsgID_RefreshToken_Request"),
  LB_BIND(RefreshTokenResponse, "MsgID_RefreshToken_Response"),
  LB_BIND(KeyBuyRequest, "MsgID_KeyBuy_Request"),
  LB_BIND(KeyBuyResponse, "MsgID_KeyBuy_Response"),
};
// Taken from the array itself, so a new LB_BIND line changes the count without an edit here.
// std::size needs the complete array type, which is why this stands below the table in the same
// source file. The ids 451 to 487 are 37 numbers; 459, 460 and 475 have no entry, which leaves 34.
// GamePlayerValueInfo and TextValueInfo are described above but not bound, since they travel
// inside lists and have no id of their own. A const at namespace scope is private to its source
// file unless it is declared extern, so other files need such a declaration to reach it.
const size_t kSubs451MessageCount = std::size(kSubs451Messages);

// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_488_525.h, then [SECTION] Ids.
#include "net/protocol/subs_488_525.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::CutExists;
using proto::Exists;
using proto::Plain;
using proto::Since;

// [SECTION] Floor ranks and the map (488 to 491)

LB_DESCRIBE(Sub488Body, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Sub489Body, Cut(155),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_LIST(entryCount, entries, 50),
  LB_FIELD(value3, Since(127)))

LB_DESCRIBE(FloorRankPlayerInfo, Cut(155),
  LB_FIELD(score),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(value1),
  LB_FIELD(level),
  LB_FIELD(roleId),
  LB_FIELD(roleLevel),
  LB_FIELD(badgeLevel),
  LB_FIELD(value3, Since(146)),
  LB_FIELD(value4, Since(155)))

LB_DESCRIBE(MapEnterRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(MapEnterResponse, Cut(134),
  // result (134) leads, but earlier versions start with entryCount.
  LB_FIELD(result, Since(134)),
  LB_LIST(entryCount, entries, 50),
  LB_FIELD(starCount))

LB_DESCRIBE(MapEntryInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(openId))

// [SECTION] Floor results again, last week's rank (492 to 494)

LB_DESCRIBE_SAME(FloorResultAgainRequest, FloorResultRequest)
LB_DESCRIBE_SAME(FloorResultAgainResponse, FloorResultResponse)

LB_DESCRIBE(LastWeekRankNotify, Cut(155),
  LB_FIELD(rank),
  LB_FIELD(score),
  LB_FIELD(value1),
  LB_FIELD(flag1),
  LB_FIELD(flag2),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(value2),
  LB_FIELD(level),
  LB_FIELD(roleId),
  LB_FIELD(roleLevel),
  LB_FIELD(value3),
  LB_LIST(rewardCount, rewards, 3),
  LB_LIST(entryCount, entries, 25))

LB_DESCRIBE(RewardEntryInfo, Plain(),
  LB_FIELD(rewardType),
  LB_FIELD(itemId),
  LB_FIELD(amount))

// [SECTION] Friends' floors (495 to 501)

LB_DESCRIBE(FetchFloorFriendsRequest, Plain(),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(FetchFloorFriendsResponse, Cut(131),
  LB_FIELD(result),
  LB_FIELD(total),
  LB_FIELD(first),
  LB_LIST(entryCount, entries, 25))

LB_DESCRIBE(FloorFriendInfo, Cut(131),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(value1),
  LB_FIELD(invited, Since(131)),
  LB_FIELD(kind, Since(131)))

LB_DESCRIBE(FriendsFloorInviteRequest, Plain(),
  LB_FIELD(friendOpenId))

LB_DESCRIBE(FriendsFloorInviteResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(FetchFriendFloorRankRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(floor),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(FetchFriendFloorRankResponse, Cut(155),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(value1),
  LB_FIELD(total),
  LB_FIELD(first),
  LB_LIST(entryCount, entries, 25),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(Sub501Body, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(text1),
  LB_FIELD(value5),
  LB_FIELD(text2),
  LB_FIELD(text3))

// [SECTION] Guild creation, applications, leaving (502 to 511)

LB_DESCRIBE(CreateGuildRequest, Exists(140),
  LB_FIELD(guildName),
  LB_FIELD(area))

LB_DESCRIBE(CreateGuildResponse, CutExists(140, 140),
  LB_FIELD(result),
  LB_FIELD(guildId))
LB_DESCRIBE_SAME(GuildApplyResponse, CreateGuildResponse)
LB_DESCRIBE_SAME(GuildApplyCancelResponse, CreateGuildResponse)

LB_DESCRIBE(GuildApplyRequest, Exists(140),
  LB_FIELD(guildId))
LB_DESCRIBE_SAME(GuildApplyCancelRequest, GuildApplyRequest)

LB_DESCRIBE(FetchAppliedGuildsRequest, Exists(140),
  LB_FIELD(value1))

LB_DESCRIBE(FetchAppliedGuildsResponse, CutExists(140, 140),
  LB_FIELD(result),
  LB_LIST(guildCount, guildIds, 30))

LB_DESCRIBE(LeaveGuildRequest, Exists(140),
  LB_FIELD(value1))

LB_DESCRIBE(LeaveGuildResponse, Exists(140),
  LB_FIELD(result))
LB_DESCRIBE_SAME(GuildJoinSettingResponse, LeaveGuildResponse)

// [SECTION] Applicants, the player's guild, its settings, members (512 to 525)

LB_DESCRIBE(FetchGuildApplicantsRequest, Exists(140),
  LB_FIELD(cursor),
  LB_FIELD(count))

LB_DESCRIBE(FetchGuildApplicantsResponse, CutExists(140, 140),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(cursor),
  LB_FIELD(noMore),
  LB_LIST(applicantCount, applicants, 100))

LB_DESCRIBE(GuildApplicantInfo, Exists(140),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(level),
  LB_FIELD(value2),
  LB_FIELD(applyId))

LB_DESCRIBE(GuildApplicantReplyRequest, Exists(140),
  LB_FIELD(applyId),
  LB_FIELD(openId),
  LB_FIELD(decision))

LB_DESCRIBE(GuildApplicantReplyResponse, Exists(140),
  LB_FIELD(result),
  LB_FIELD(openId))

LB_DESCRIBE(FetchMyGuildInfoRequest, Exists(140),
  LB_FIELD(value1))

LB_DESCRIBE(FetchMyGuildInfoResponse, CutExists(140, 140),
  LB_FIELD(result),
  LB_FIELD(guildId),
  LB_FIELD(guildName),
  LB_FIELD(area),
  LB_FIELD(joinSetting),
  LB_FIELD(level),
  LB_FIELD(activity),
  LB_FIELD(activityMax),
  LB_FIELD(announcement),
  LB_FIELD(memberCount),
  LB_FIELD(memberLimit),
  LB_FIELD(leaderOpenId),
  LB_FIELD(leaderName),
  LB_FIELD(myPosition))

LB_DESCRIBE(ModifyGuildRequest, Exists(140),
  LB_FIELD(guildName),
  LB_LIST(hasArea, area, 1))

LB_DESCRIBE(ModifyGuildResponse, Exists(140),
  LB_FIELD(result),
  LB_FIELD(guildName),
  LB_LIST(hasArea, area, 1))

LB_DESCRIBE(GuildJoinSettingRequest, Exists(140),
  LB_LIST(hasJoinSetting, joinSetting, 1),
  LB_LIST(hasAnnouncement, announcement, 1))

LB_DESCRIBE(FetchGuildMembersRequest, Exists(140),
  LB_FIELD(value1))

LB_DESCRIBE(FetchGuildMembersResponse, CutExists(140, 140),
  LB_FIELD(result),
  LB_LIST(memberCount, members, 100))

LB_DESCRIBE(GuildMemberEntryInfo, Exists(140),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(position),
  LB_FIELD(level),
  LB_FIELD(vitality),
  LB_FIELD(todayVitality))

LB_DESCRIBE(SetGuildMemberPositionRequest, Exists(140),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(position))

LB_DESCRIBE(SetGuildMemberPositionResponse, Exists(140),
  LB_FIELD(result),
  LB_FIELD(openId))

// [SECTION] Ids

const proto::MessageInfo kSubs488Messages[] = {
  LB_BIND(Sub488Body, "MsgID_Sub488"),
  LB_BIND(Sub489Body, "MsgID_Sub489"),
  LB_BIND(MapEnterRequest, "MsgID_MapEnter_Request"),
  LB_BIND(MapEnterResponse, "MsgID_MapEnter_Response"),
  LB_BIND(FloorResultAgainRequest, "MsgID_Sub492"),
  LB_BIND(FloorResultAgainResponse, "MsgID_Sub493"),
  LB_BIND(LastWeekRankNotify, "MsgID_LastWeekRank_Notify"),
  LB_BIND(FetchFloorFriendsRequest, "MsgID_FetchFloorFriends_Request"),
  LB_BIND(FetchFloorFriendsResponse, "MsgID_FetchFloorFriends_Response"),
  LB_BIND(FriendsFloorInviteRequest, "MsgID_FriendsFloorInvite_Request"),
  LB_BIND(FriendsFloorInviteResponse, "MsgID_FriendsFloorInvite_Response"),
  LB_BIND(FetchFriendFloorRankRequest, "MsgID_FetchFriendFloorRank_Request"),
  LB_BIND(FetchFriendFloorRankResponse, "MsgID_FetchFriendFloorRank_Response"),
  LB_BIND(Sub501Body, "MsgID_Sub501"),
  LB_BIND(CreateGuildRequest, "MsgID_CreateGuild_Request"),
  LB_BIND(CreateGuildResponse, "MsgID_CreateGuild_Response"),
  LB_BIND(GuildApplyRequest, "MsgID_GuildApply_Request"),
  LB_BIND(GuildApplyResponse, "MsgID_GuildApply_Response"),
  LB_BIND(FetchAppliedGuildsRequest, "MsgID_FetchAppliedGuilds_Request"),
  LB_BIND(FetchAppliedGuildsResponse, "MsgID_FetchAppliedGuilds_Response"),
  LB_BIND(GuildApplyCancelRequest, "MsgID_GuildApplyCancel_Request"),
  LB_BIND(GuildApplyCancelResponse, "MsgID_GuildApplyCancel_Response"),
  LB_BIND(LeaveGuildRequest, "MsgID_LeaveGuild_Request"),
  LB_BIND(LeaveGuildResponse, "MsgID_LeaveGuild_Response"),
  LB_BIND(FetchGuildApplicantsRequest, "MsgID_FetchGuildApplicants_Request"),
  LB_BIND(FetchGuildApplicantsResponse, "MsgID_FetchGuildApplicants_Response"),
  LB_BIND(GuildApplicantReplyRequest, "MsgID_GuildApplicantReply_Request"),
  LB_BIND(GuildApplicantReplyResponse, "MsgID_GuildApplicantReply_Response"),
  LB_BIND(FetchMyGuildInfoRequest, "MsgID_FetchMyGuildInfo_Request"),
  LB_BIND(FetchMyGuildInfoResponse, "MsgID_FetchMyGuildInfo_Response"),
  LB_BIND(ModifyGuildRequest, "MsgID_ModifyGuild_Request"),
  LB_BIND(ModifyGuildResponse, "MsgID_ModifyGuild_Response"),
  LB_BIND(GuildJoinSettingRequest, "MsgID_GuildJoinSetting_Request"),
  LB_BIND(GuildJoinSettingResponse, "MsgID_GuildJoinSetting_Response"),
  LB_BIND(FetchGuildMembersRequest, "MsgID_FetchGuildMembers_Request"),
  LB_BIND(FetchGuildMembersResponse, "MsgID_FetchGuildMembers_Response"),
  LB_BIND(SetGuildMemberPositionRequest, "MsgID_SetGuildMemberPosition_Request"),
  LB_BIND(SetGuildMemberPositionResponse, "MsgID_SetGuildMemberPosition_Response"),
};
// Follows the table's length at compile time. The ids 488 to 525 are 38 numbers and all of them
// have an entry, so the count is 38; a different number after an edit means an id was dropped,
// added or bound twice. The types that share a description through LB_DESCRIBE_SAME, such as
// GuildApplyResponse with CreateGuildResponse, still need an LB_BIND line each, because their ids
// differ. The six list element types, from FloorRankPlayerInfo to GuildMemberEntryInfo, have a
// description but no entry, as they carry no id.
const size_t kSubs488MessageCount = std::size(kSubs488Messages);

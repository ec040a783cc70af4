// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_526_562.h, then [SECTION] Ids.
#include "net/protocol/subs_526_562.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::CutExists;
using proto::Exists;
using proto::Plain;
using proto::Since;

// [SECTION] Guild members, lists, search and ranks (526 to 533)

LB_DESCRIBE(RemoveGuildMemberRequest, Exists(140),
  LB_FIELD(openId),
  LB_FIELD(nickName))

LB_DESCRIBE(RemoveGuildMemberResponse, Exists(140),
  LB_FIELD(result),
  LB_FIELD(openId))

LB_DESCRIBE(FetchGuildListRequest, Plain(),
  LB_FIELD(area))

LB_DESCRIBE(FetchGuildListResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(guildCount, guilds, 20))

LB_DESCRIBE(GuildInfo, Plain(),
  LB_FIELD(guildId),
  LB_FIELD(guildName),
  LB_FIELD(level),
  LB_FIELD(activity),
  LB_FIELD(memberCount),
  LB_FIELD(memberLimit),
  LB_FIELD(leaderOpenId),
  LB_FIELD(leaderName),
  LB_FIELD(announcement))

LB_DESCRIBE(FindGuildRequest, Plain(),
  LB_FIELD(text))

LB_DESCRIBE(FindGuildResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(guild))

LB_DESCRIBE(FetchGuildRankRequest, Plain(),
  LB_FIELD(area),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(FetchGuildRankResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(total),
  LB_FIELD(first),
  LB_LIST(guildCount, guilds, 20))

// [SECTION] Guild chat (534 to 537)

LB_DESCRIBE(GuildMsgRequest, Plain(),
  LB_FIELD(guildId),
  LB_FIELD(text))

LB_DESCRIBE(GuildMsgResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(GetGuildMsgRequest, Cut(150),
  LB_FIELD(guildId),
  LB_FIELD(msgCursor, Since(150)))

LB_DESCRIBE(GetGuildMsgResponse, Cut(150),
  LB_FIELD(result),
  LB_LIST(bM_ucNumber, messages, 20),
  LB_FIELD(msgCursor, Since(150)))

// [SECTION] Heroes, praise, guild song and match pages, the guild's rank (543 to 551)

LB_DESCRIBE(FetchGuildHeroesRequest, Exists(147),
  LB_FIELD(value1))

LB_DESCRIBE(FetchGuildHeroesResponse, CutExists(147, 147),
  LB_FIELD(result),
  LB_FIELD(praisesLeft),
  LB_LIST(heroCount, heroes, 100))

LB_DESCRIBE(GuildHeroInfo, Exists(140),
  LB_FIELD(member, proto::PassMin(140)),
  LB_FIELD(praiseCount))

LB_DESCRIBE(GuildPraiseRequest, Exists(147),
  LB_FIELD(openId),
  LB_FIELD(kind))

LB_DESCRIBE(GuildPraiseResponse, Exists(147),
  LB_FIELD(result),
  LB_FIELD(openId),
  LB_FIELD(value1),
  LB_FIELD(praisesLeft))

LB_DESCRIBE(FetchGuildPageRequest, Cut(150),
  // kind (150) leads; from 147 to 149 the request starts with first.
  LB_FIELD(kind, Since(150)),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(FetchGuildPageResponse, Cut(150),
  LB_FIELD(result),
  LB_FIELD(total),
  LB_FIELD(first),
  LB_LIST(entryCount, entries, 25),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(kind, Since(150)))

LB_DESCRIBE(GuildSongPlayerInfo, Plain(),
  LB_FIELD(score),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text1),
  LB_FIELD(level),
  LB_FIELD(roleId),
  LB_FIELD(roleLevel))

LB_DESCRIBE(FetchMyGuildRankRequest, CutExists(147, 147),
  LB_FIELD(guildId),
  LB_FIELD(area))

LB_DESCRIBE(FetchMyGuildRankResponse, Exists(147),
  LB_FIELD(result),
  LB_FIELD(rank))

LB_DESCRIBE(GuildPvpStateNotify, Plain(),
  LB_FIELD(flag))

// [SECTION] Stars: values, the star mall, daily tasks, listed rewards (552 to 562)

LB_DESCRIBE(StarValuesNotify, Exists(153),
  LB_FIELD(dailyStars),
  LB_FIELD(mallStars),
  LB_FIELD(value3))

LB_DESCRIBE(FetchStarInfoRequest, Exists(153),
  LB_FIELD(mallKey))

LB_DESCRIBE(FetchStarInfoResponse, Exists(153),
  LB_FIELD(result),
  LB_LIST(valueCount, values, 12))

LB_DESCRIBE(StarMallExchangeRequest, Exists(153),
  LB_FIELD(mallKey),
  LB_FIELD(entryId))

LB_DESCRIBE(StarMallExchangeResponse, Exists(153),
  LB_FIELD(result),
  LB_FIELD(mallKey),
  LB_FIELD(entryId))

LB_DESCRIBE(FetchStarDailyRequest, Exists(154),
  LB_FIELD(value1))

LB_DESCRIBE(FetchStarDailyResponse, CutExists(154, 154),
  LB_FIELD(value1),
  LB_FIELD(taskList))

LB_DESCRIBE(StarTaskListInfo, CutExists(154, 154),
  LB_FIELD(value1),
  LB_LIST(taskCount, tasks, 20),
  LB_FIELD(values))

LB_DESCRIBE(StarTaskInfo, CutExists(154, 154),
  LB_FIELD(taskId),
  LB_FIELD(progress),
  LB_FIELD(received))

LB_DESCRIBE(ReceiveTaskRewardRequest, Exists(154),
  LB_FIELD(taskId))

LB_DESCRIBE(ReceiveTaskRewardResponse, Exists(154),
  LB_FIELD(result),
  LB_FIELD(taskId),
  LB_FIELD(value1),
  LB_FIELD(value2))

LB_DESCRIBE(ReceiveListedRewardRequest, Exists(154),
  LB_FIELD(entryId))

LB_DESCRIBE(ReceiveListedRewardResponse, Exists(154),
  LB_FIELD(result),
  LB_FIELD(entryId),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4))

// [SECTION] Ids

const proto::MessageInfo kSubs526Messages[] = {
  LB_BIND(RemoveGuildMemberRequest, "MsgID_RemoveGuildMember_Request"),
  LB_BIND(RemoveGuildMemberResponse, "MsgID_RemoveGuildMember_Response"),
  LB_BIND(FetchGuildListRequest, "MsgID_FetchGuildList_Request"),
  LB_BIND(FetchGuildListResponse, "MsgID_FetchGuildList_Response"),
  LB_BIND(FindGuildRequest, "MsgID_FindGuild_Request"),
  LB_BIND(FindGuildResponse, "MsgID_FindGuild_Response"),
  LB_BIND(FetchGuildRankRequest, "MsgID_FetchGuildRank_Request"),
  LB_BIND(FetchGuildRankResponse, "MsgID_FetchGuildRank_Response"),
  LB_BIND(GuildMsgRequest, "MsgID_GuildMsg_Request"),
  LB_BIND(GuildMsgResponse, "MsgID_GuildMsg_Response"),
  LB_BIND(GetGuildMsgRequest, "MsgID_GetGuildMsg_Request"),
  LB_BIND(GetGuildMsgResponse, "MsgID_GetGuildMsg_Response"),
  LB_BIND(FetchGuildHeroesRequest, "MsgID_FetchGuildHeroes_Request"),
  LB_BIND(FetchGuildHeroesResponse, "MsgID_FetchGuildHeroes_Response"),
  LB_BIND(GuildPraiseRequest, "MsgID_GuildPraise_Request"),
  LB_BIND(GuildPraiseResponse, "MsgID_GuildPraise_Response"),
  LB_BIND(FetchGuildPageRequest, "MsgID_FetchGuildPage_Request"),
  LB_BIND(FetchGuildPageResponse, "MsgID_FetchGuildPage_Response"),
  LB_BIND(FetchMyGuildRankRequest, "MsgID_FetchMyGuildRank_Request"),
  LB_BIND(FetchMyGuildRankResponse, "MsgID_FetchMyGuildRank_Response"),
  LB_BIND(GuildPvpStateNotify, "MsgID_GuildPvpState_Notify"),
  LB_BIND(StarValuesNotify, "MsgID_StarValues_Notify"),
  LB_BIND(FetchStarInfoRequest, "MsgID_FetchStarInfo_Request"),
  LB_BIND(FetchStarInfoResponse, "MsgID_FetchStarInfo_Response"),
  LB_BIND(StarMallExchangeRequest, "MsgID_StarMallExchange_Request"),
  LB_BIND(StarMallExchangeResponse, "MsgID_StarMallExchange_Response"),
  LB_BIND(FetchStarDailyRequest, "MsgID_FetchStarDaily_Request"),
  LB_BIND(FetchStarDailyResponse, "MsgID_FetchStarDaily_Response"),
  LB_BIND(ReceiveTaskRewardRequest, "MsgID_ReceiveTaskReward_Request"),
  LB_BIND(ReceiveTaskRewardResponse, "MsgID_ReceiveTaskReward_Response"),
  LB_BIND(ReceiveListedRewardRequest, "MsgID_ReceiveListedReward_Request"),
  LB_BIND(ReceiveListedRewardResponse, "MsgID_ReceiveListedReward_Response"),
};
// The count comes from the array itself, so a row added to or taken from the table changes it with
// no second edit. It must stay below the table in this file, where the array's full type is known;
// std::size does not compile on a plain pointer. It now comes to 32: the ids 526 to 562 are 37
// numbers, less the five from 538 to 542, which are core bodies. GuildInfo, GuildHeroInfo,
// GuildSongPlayerInfo, StarTaskListInfo and StarTaskInfo are described above but have no row,
// because they travel inside other bodies and carry no id of their own.
const size_t kSubs526MessageCount = std::size(kSubs526Messages);

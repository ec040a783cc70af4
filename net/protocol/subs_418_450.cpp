// Descriptions in wire order, one block per structure, and the id table.
// Index: the sections of subs_418_450.h, then [SECTION] Ids.
#include "net/protocol/subs_418_450.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// [SECTION] Items, mode query, quests (418 to 426)

LB_DESCRIBE(FetchItemsRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(FetchItemsResponse, Plain(),
  LB_FIELD(result),
  LB_LIST(itemCount, items, 100))

LB_DESCRIBE(SelectModeQueryRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(SelectModeQueryResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(FetchQuestsRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(FetchQuestsResponse, Cut(70),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(69)),
  LB_LIST(questCount1, quests1, 2),
  LB_LIST(questCount2, quests2, 2))

LB_DESCRIBE(QuestUpdateNotify, Cut(70),
  LB_LIST(questCount1, quests1, 2),
  LB_LIST(questCount2, quests2, 2))

LB_DESCRIBE(ReceiveQuestPrizeRequest, Plain(),
  LB_FIELD(value1),
  LB_FIELD(questId))

LB_DESCRIBE(ReceiveQuestPrizeResponse, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3))

// [SECTION] Mail pages, main-page lists, operation reports (427 to 433)

LB_DESCRIBE(FetchMailPageRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(first),
  LB_FIELD(count))

LB_DESCRIBE(FetchMailPageResponse, Cut(67),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_LIST(mailCount, mails, 30))

LB_DESCRIBE(MailEntryInfo, Cut(67),
  LB_FIELD(senderName),
  LB_FIELD(content),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(senderOpenId),
  LB_FIELD(value4, Since(67)))

LB_DESCRIBE(MainPageFlagRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(MainPageFlagResponse, Cut(107),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_LIST(entryCount, entries, 15))

LB_DESCRIBE(MainPageEntryInfo, Cut(107),
  LB_FIELD(text1),
  LB_FIELD(content),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(openId),
  LB_FIELD(value4),
  LB_FIELD(text4, Since(107)))

LB_DESCRIBE(Sub431Body, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Sub432Body, Plain(),
  LB_FIELD(result),
  LB_LIST(entryCount, entries, 3, proto::PassFixed(1)))

LB_DESCRIBE(IdTextEntryInfo, Plain(),
  LB_FIELD(id),
  LB_FIELD(text1),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4))

LB_DESCRIBE(OperationReportRequest, Plain(),
  LB_FIELD(operationId),
  LB_FIELD(value),
  LB_FIELD(count))

// [SECTION] Versus matching and results (434 to 446)

LB_DESCRIBE(PvpEnterRequest, Plain(),
  LB_FIELD(roomType))

LB_DESCRIBE(PvpEnterResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(roomType))

LB_DESCRIBE(PvpMatchFoundNotify, Cut(147),
  LB_FIELD(result),
  LB_FIELD(player1),
  LB_FIELD(player2),
  LB_FIELD(roomType),
  LB_FIELD(room))

LB_DESCRIBE(PvpRoomInfo, Plain(),
  LB_FIELD(roomId),
  LB_FIELD(songId),
  LB_FIELD(levelKey))

LB_DESCRIBE(PvpMatchPlayerInfo, Cut(147),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(value1),
  LB_FIELD(roleId),
  LB_FIELD(value3, Since(146)),
  LB_FIELD(guildName, Since(147)))

LB_DESCRIBE(PvpMatchResultNotify, Cut(147),
  LB_FIELD(result),
  LB_FIELD(roomType),
  LB_FIELD(room),
  LB_FIELD(players))

LB_DESCRIBE(PvpResultPlayerInfo, Cut(147),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(115)),
  LB_FIELD(playResult),
  LB_FIELD(value3),
  LB_FIELD(value4, Since(146)),
  LB_FIELD(guildName, Since(147)))

LB_DESCRIBE(OpenPvpBoxRequest, Plain(),
  LB_FIELD(boxId))

LB_DESCRIBE(OpenPvpBoxResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(exchangeId),
  LB_FIELD(value1))

LB_DESCRIBE(FetchPvpInfoRequest, Plain(),
  LB_FIELD(kind))

LB_DESCRIBE(FetchPvpInfoResponse, Cut(147),
  LB_FIELD(result),
  LB_FIELD(flag, Since(147)),
  LB_LIST(recordCount, records, 20))

LB_DESCRIBE(FetchPvpResultRequest, Plain(),
  LB_FIELD(matchId, proto::PassFixed(1)))

LB_DESCRIBE(FetchPvpResultResponse, Cut(146),
  LB_FIELD(result),
  LB_FIELD(roomType),
  LB_FIELD(room),
  LB_FIELD(playResult1),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(playResult2),
  LB_FIELD(value1),
  LB_FIELD(value2, Since(115)),
  LB_FIELD(value3, Since(146)))

LB_DESCRIBE(Sub444Body, Cut(115),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4, Since(115)))

LB_DESCRIBE(PvpMainQueryRequest, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(PvpMainQueryResponse, Cut(115),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  // value6 (103) follows value5 (115): at 103 to 114 it comes right after value4.
  LB_FIELD(value5, Since(115)),
  LB_FIELD(value6, Since(103)))

// [SECTION] Player values, versus state, survival query (447 to 450)

LB_DESCRIBE(PlayerValueNotify, Plain(),
  LB_FIELD(value1),
  LB_FIELD(playerValue))

LB_DESCRIBE(Sub448Body, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(PvpMainStateNotify, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(FetchSurviveActInfoRequest, Plain(),
  LB_FIELD(value1))

// [SECTION] Ids

const proto::MessageInfo kSubs418Messages[] = {
  LB_BIND(FetchItemsRequest, "MsgID_FetchItems_Request"),
  LB_BIND(FetchItemsResponse, "MsgID_FetchItems_Response"),
  LB_BIND(SelectModeQueryRequest, "MsgID_SelectModeQuery_Request"),
  LB_BIND(SelectModeQueryResponse, "MsgID_SelectModeQuery_Response"),
  LB_BIND(FetchQuestsRequest, "MsgID_FetchQuests_Request"),
  LB_BIND(FetchQuestsResponse, "MsgID_FetchQuests_Response"),
  LB_BIND(QuestUpdateNotify, "MsgID_QuestUpdate_Notify"),
  LB_BIND(ReceiveQuestPrizeRequest, "MsgID_ReceiveQuestPrize_Request"),
  LB_BIND(ReceiveQuestPrizeResponse, "MsgID_ReceiveQuestPrize_Response"),
  LB_BIND(FetchMailPageRequest, "MsgID_FetchMailList_Request"),
  LB_BIND(FetchMailPageResponse, "MsgID_FetchMailList_Response"),
  LB_BIND(MainPageFlagRequest, "MsgID_MainPageFlag_Request"),
  LB_BIND(MainPageFlagResponse, "MsgID_MainPageFlag_Response"),
  LB_BIND(Sub431Body, "MsgID_Sub431"),
  LB_BIND(Sub432Body, "MsgID_Sub432"),
  LB_BIND(OperationReportRequest, "MsgID_OperationReport_Request"),
  LB_BIND(PvpEnterRequest, "MsgID_PvpEnter_Request"),
  LB_BIND(PvpEnterResponse, "MsgID_PvpEnter_Response"),
  LB_BIND(PvpMatchFoundNotify, "MsgID_PvpMatchFound_Notify"),
  LB_BIND(PvpMatchResultNotify, "MsgID_PvpMatchResult_Notify"),
  LB_BIND(OpenPvpBoxRequest, "MsgID_OpenPvpBox_Request"),
  LB_BIND(OpenPvpBoxResponse, "MsgID_OpenPvpBox_Response"),
  LB_BIND(FetchPvpInfoRequest, "MsgID_FetchPvpInfo_Request"),
  LB_BIND(FetchPvpInfoResponse, "MsgID_FetchPvpInfo_Response"),
  LB_BIND(FetchPvpResultRequest, "MsgID_FetchPvpResult_Request"),
  LB_BIND(FetchPvpResultResponse, "MsgID_FetchPvpResult_Response"),
  LB_BIND(Sub444Body, "MsgID_Sub444"),
  LB_BIND(PvpMainQueryRequest, "MsgID_PvpMainQuery_Request"),
  LB_BIND(PvpMainQueryResponse, "MsgID_PvpMainQuery_Response"),
  LB_BIND(PlayerValueNotify, "MsgID_PlayerValue_Notify"),
  LB_BIND(Sub448Body, "MsgID_Sub448"),
  LB_BIND(PvpMainStateNotify, "MsgID_PvpMainState_Notify"),
  LB_BIND(FetchSurviveActInfoRequest, "MsgID_FetchSurviveActInfo_Request"),
};
// The number of rows, worked out at compile time from the array's own bound, so it cannot drift
// from kSubs418Messages when a message is added. It comes to 33, matching ids 418 to 450 (450 -
// 418 + 1), which is a quick check after editing the table. Structures that are only nested in
// other messages, such as MailEntryInfo, PvpRoomInfo and PvpResultPlayerInfo, have a description
// but no row and are not counted. A row's text need not follow its type name: the FetchMailPage
// pair is bound under FetchMailList names, so neither can be derived from the other.
const size_t kSubs418MessageCount = std::size(kSubs418Messages);

// [SECTION] Descriptions, in wire order, and the id table.
#include "net/protocol/bodies_116_160.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

LB_DESCRIBE(Body116, Cut(15),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_LIST(count3, data4, 1500),
  LB_FIELD(value5, Since(15)))

LB_DESCRIBE(Body117, Cut(21),
  LB_FIELD(value1),
  LB_LIST(count2, data3, 128),
  LB_FIELD(value4),
  LB_FIELD(value5, Since(21)))

LB_DESCRIBE(FetchSongRankDetailRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(modeKey),
  LB_FIELD(openId))

LB_DESCRIBE(FetchSongRankDetailResponse, Cut(5),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(record1),
  LB_FIELD(record2))

LB_DESCRIBE(ActiveLoginRequest, Plain(),
  LB_FIELD(day))

LB_DESCRIBE(ActiveLoginResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(flag2),
  LB_FIELD(value3))

LB_DESCRIBE(Body122, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body123, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body124, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body125, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body126, Cut(5),
  LB_FIELD(flag1),
  LB_FIELD(value2, Since(4)),
  LB_FIELD(flag3, Since(5)))

LB_DESCRIBE(Body127, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body128, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(ShopBuyResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value2),
  LB_FIELD(balance))

LB_DESCRIBE(Body130, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(BuySongResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(songId),
  LB_FIELD(value3),
  LB_FIELD(balance))

LB_DESCRIBE(Body132, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body133, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body134, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(FetchMsgBoxPageRequest, Plain(),
  LB_FIELD(kind),
  LB_FIELD(start),
  LB_FIELD(pageSize))

LB_DESCRIBE(FetchMsgBoxPageResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(kind),
  LB_FIELD(total),
  LB_FIELD(value4),
  LB_LIST(entryCount, entries, 30))

LB_DESCRIBE(FetchMsgBoxRequest, Cut(13),
  LB_FIELD(flag1),
  LB_FIELD(kind, Since(13)))

LB_DESCRIBE(FetchMsgBoxResponse, Cut(13),
  LB_FIELD(result),
  LB_LIST(tabCount, tabs, 6),
  LB_FIELD(kind, Since(13)))

LB_DESCRIBE(MsgBoxCountNotify, Plain(),
  LB_FIELD(count))

LB_DESCRIBE(FetchHeadUrlRequest, Plain(),
  LB_LIST(playerCount, players, 20))

LB_DESCRIBE(FetchHeadUrlResponse, Plain(),
  LB_FIELD(value1),
  LB_LIST(playerCount, players, 20))

LB_DESCRIBE(ChartStateChangeNotify, Cut(5),
  LB_FIELD(songId),
  LB_FIELD(modeKey),
  LB_FIELD(flag, Since(5)))

LB_DESCRIBE(MarkSongRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(mark))

LB_DESCRIBE(MarkSongResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(songId),
  LB_FIELD(mark))

LB_DESCRIBE(ServerAlertNotify, Cut(61),
  LB_FIELD(message),
  LB_FIELD(title, Since(61)),
  LB_FIELD(hasLink, Since(61)),
  LB_FIELD(link, Since(61)))

LB_DESCRIBE(Body147, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body148, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3))

LB_DESCRIBE(Body149, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body150, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(text6),
  LB_FIELD(text7),
  LB_FIELD(value8))

LB_DESCRIBE(Body151, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(text4),
  LB_FIELD(text5),
  LB_FIELD(value6))

LB_DESCRIBE(Body152, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body153, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag3))

LB_DESCRIBE(Body154, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body155, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body156, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body157, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body158, Plain(),
  LB_LIST(count1, data2, 128))

LB_DESCRIBE(Body159, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body160, Plain(),
  LB_FIELD(value1),
  LB_LIST(count2, data3, 128))

LB_DESCRIBE(MsgBoxEntryInfo, Plain(),
  LB_FIELD(senderName),
  LB_FIELD(text),
  LB_FIELD(time),
  LB_FIELD(value4),
  LB_FIELD(flag5),
  LB_FIELD(text6))

LB_DESCRIBE(MsgBoxTabInfo, Cut(8),
  LB_FIELD(kind),
  LB_FIELD(name),
  LB_FIELD(count, Since(8)))

// [SECTION] Ids

const proto::MessageInfo kBodies116Messages[] = {
  {116, "MsgID_Body116", &Body116::Desc},
  {117, "MsgID_Body117", &Body117::Desc},
  {118, "MsgID_FetchSongRankDetail_Request", &FetchSongRankDetailRequest::Desc},
  {119, "MsgID_FetchSongRankDetail_Response", &FetchSongRankDetailResponse::Desc},
  {120, "MsgID_ActiveLogin_Request", &ActiveLoginRequest::Desc},
  {121, "MsgID_ActiveLogin_Response", &ActiveLoginResponse::Desc},
  {122, "MsgID_Body122", &Body122::Desc},
  {123, "MsgID_Body123", &Body123::Desc},
  {124, "MsgID_Body124", &Body124::Desc},
  {125, "MsgID_Body125", &Body125::Desc},
  {126, "MsgID_Body126", &Body126::Desc},
  {127, "MsgID_Body127", &Body127::Desc},
  {128, "MsgID_Body128", &Body128::Desc},
  {129, "MsgID_ShopBuy_Response", &ShopBuyResponse::Desc},
  {130, "MsgID_Body130", &Body130::Desc},
  {131, "MsgID_BuySong_Response", &BuySongResponse::Desc},
  {132, "MsgID_Body132", &Body132::Desc},
  {133, "MsgID_Body133", &Body133::Desc},
  {134, "MsgID_Body134", &Body134::Desc},
  {135, "MsgID_FetchMsgBoxPage_Request", &FetchMsgBoxPageRequest::Desc},
  {136, "MsgID_FetchMsgBoxPage_Response", &FetchMsgBoxPageResponse::Desc},
  {137, "MsgID_FetchMsgBox_Request", &FetchMsgBoxRequest::Desc},
  {138, "MsgID_FetchMsgBox_Response", &FetchMsgBoxResponse::Desc},
  {139, "MsgID_MsgBoxCount_Notify", &MsgBoxCountNotify::Desc},
  {140, "MsgID_FetchHeadUrl_Request", &FetchHeadUrlRequest::Desc},
  {141, "MsgID_FetchHeadUrl_Response", &FetchHeadUrlResponse::Desc},
  {142, "MsgID_ChartStateChange_Notify", &ChartStateChangeNotify::Desc},
  {143, "MsgID_MarkSong_Request", &MarkSongRequest::Desc},
  {144, "MsgID_MarkSong_Response", &MarkSongResponse::Desc},
  {145, "MsgID_ServerAlert_Notify", &ServerAlertNotify::Desc},
  {147, "MsgID_Body147", &Body147::Desc},
  {148, "MsgID_Body148", &Body148::Desc},
  {149, "MsgID_Body149", &Body149::Desc},
  {150, "MsgID_Body150", &Body150::Desc},
  {151, "MsgID_Body151", &Body151::Desc},
  {152, "MsgID_Body152", &Body152::Desc},
  {153, "MsgID_Body153", &Body153::Desc},
  {154, "MsgID_Body154", &Body154::Desc},
  {155, "MsgID_Body155", &Body155::Desc},
  {156, "MsgID_Body156", &Body156::Desc},
  {157, "MsgID_Body157", &Body157::Desc},
  {158, "MsgID_Body158", &Body158::Desc},
  {159, "MsgID_Body159", &Body159::Desc},
  {160, "MsgID_Body160", &Body160::Desc},
};
const size_t kBodies116MessageCount = std::size(kBodies116Messages);

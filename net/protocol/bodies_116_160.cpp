// [SECTION] Descriptions, in wire order, and the id table.
#include "net/protocol/bodies_116_160.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// Sets out the wire layout of this group's bodies, then binds each body type to its message name
// in one table. A description lists fields in struct order, so moving, dropping or retyping one
// changes the bytes the other side has to match. Where a description has Since fields, its Cut
// equals the highest mark: Body126 has marks 4 and 5 under Cut(5). LB_LIST names a count, its data
// and an upper limit, which for a fixed array equals the array's length. The two nested
// message-box structs are described here as well but get no table row, because they travel inside
// other bodies.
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
  LB_BIND(Body116, "MsgID_Body116"),
  LB_BIND(Body117, "MsgID_Body117"),
  LB_BIND(FetchSongRankDetailRequest, "MsgID_FetchSongRankDetail_Request"),
  LB_BIND(FetchSongRankDetailResponse, "MsgID_FetchSongRankDetail_Response"),
  LB_BIND(ActiveLoginRequest, "MsgID_ActiveLogin_Request"),
  LB_BIND(ActiveLoginResponse, "MsgID_ActiveLogin_Response"),
  LB_BIND(Body122, "MsgID_Body122"),
  LB_BIND(Body123, "MsgID_Body123"),
  LB_BIND(Body124, "MsgID_Body124"),
  LB_BIND(Body125, "MsgID_Body125"),
  LB_BIND(Body126, "MsgID_Body126"),
  LB_BIND(Body127, "MsgID_Body127"),
  LB_BIND(Body128, "MsgID_Body128"),
  LB_BIND(ShopBuyResponse, "MsgID_ShopBuy_Response"),
  LB_BIND(Body130, "MsgID_Body130"),
  LB_BIND(BuySongResponse, "MsgID_BuySong_Response"),
  LB_BIND(Body132, "MsgID_Body132"),
  LB_BIND(Body133, "MsgID_Body133"),
  LB_BIND(Body134, "MsgID_Body134"),
  LB_BIND(FetchMsgBoxPageRequest, "MsgID_FetchMsgBoxPage_Request"),
  LB_BIND(FetchMsgBoxPageResponse, "MsgID_FetchMsgBoxPage_Response"),
  LB_BIND(FetchMsgBoxRequest, "MsgID_FetchMsgBox_Request"),
  LB_BIND(FetchMsgBoxResponse, "MsgID_FetchMsgBox_Response"),
  LB_BIND(MsgBoxCountNotify, "MsgID_MsgBoxCount_Notify"),
  LB_BIND(FetchHeadUrlRequest, "MsgID_FetchHeadUrl_Request"),
  LB_BIND(FetchHeadUrlResponse, "MsgID_FetchHeadUrl_Response"),
  LB_BIND(ChartStateChangeNotify, "MsgID_ChartStateChange_Notify"),
  LB_BIND(MarkSongRequest, "MsgID_MarkSong_Request"),
  LB_BIND(MarkSongResponse, "MsgID_MarkSong_Response"),
  LB_BIND(ServerAlertNotify, "MsgID_ServerAlert_Notify"),
  LB_BIND(Body147, "MsgID_Body147"),
  LB_BIND(Body148, "MsgID_Body148"),
  LB_BIND(Body149, "MsgID_Body149"),
  LB_BIND(Body150, "MsgID_Body150"),
  LB_BIND(Body151, "MsgID_Body151"),
  LB_BIND(Body152, "MsgID_Body152"),
  LB_BIND(Body153, "MsgID_Body153"),
  LB_BIND(Body154, "MsgID_Body154"),
  LB_BIND(Body155, "MsgID_Body155"),
  LB_BIND(Body156, "MsgID_Body156"),
  LB_BIND(Body157, "MsgID_Body157"),
  LB_BIND(Body158, "MsgID_Body158"),
  LB_BIND(Body159, "MsgID_Body159"),
  LB_BIND(Body160, "MsgID_Body160"),
};
// The length comes from the array type at compile time, so a new LB_BIND row is counted without a
// second edit; the rows above give 44. This works only where the full array definition is visible,
// which is why the count is taken here and not by code that sees just an unsized extern
// declaration. A const at namespace scope is private to its source file unless an extern
// declaration comes first, so both the table and its count need such a declaration ahead of them
// to be reachable from elsewhere.
const size_t kBodies116MessageCount = std::size(kBodies116Messages);

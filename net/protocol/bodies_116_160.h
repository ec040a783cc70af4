// Bodies of the messages 116 to 160: the song-rank detail, the active-login
// reward, two shop answers, the message box (tabs, pages, new-entry count),
// head-picture addresses, chart-state changes, song marks, server alerts, and
// the numbered bodies that the client only carries. Descriptions in
// bodies_116_160.cpp, in the same order as the wire tables.
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/shared_structs.h"

// Holds the in-memory form of these messages as plain structs whose numbers start at 0 and whose
// text starts empty, so a field that nothing fills reads as zero or blank. LB_PROTO_BODY names the
// message id of a body, while LB_PROTO_STRUCT marks a part that sits inside other bodies. Members
// stand in the same order as in the descriptions, and the number that ends a value, flag or text
// name is the member's position in its struct. A list is a count beside a fixed array or a vector;
// the two are separate members, so changing one leaves the other as it was.
struct Body116 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  // Sixteen bits are needed: data4 holds up to 1500 bytes, and an 8-bit count would stop at 255.
  uint16_t count3 = 0;
  uint8_t data4[1500] = {};
  uint16_t value5 = 0;
  LB_PROTO_BODY(MsgId::kBody116);
};

struct Body117 {
  uint16_t value1 = 0;
  // Eight bits cover the limit of 128, but the type can also hold 129 to 255, so it does not by
  // itself keep an index inside data3.
  uint8_t count2 = 0;
  uint8_t data3[128] = {};
  uint16_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_BODY(MsgId::kBody117);
};

struct FetchSongRankDetailRequest {
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  // Zero-filled, so it starts as an empty string; 64 bytes leave room for 63 characters and the
  // closing null.
  char openId[64] = {};
  LB_PROTO_BODY(MsgId::kFetchSongRankDetailRequest);
};

struct FetchSongRankDetailResponse {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  // Both records are held by value, so they exist even when nothing has filled them, and only
  // their order tells them apart. The description has Cut(5) although none of its four fields
  // carries a Since mark, so the cut cannot be worked out from this field list alone.
  ChartRecordInfo record1;
  ChartRecordInfo record2;
  LB_PROTO_BODY(MsgId::kFetchSongRankDetailResponse);
};

struct ActiveLoginRequest {
  uint8_t day = 0;
  LB_PROTO_BODY(MsgId::kActiveLoginRequest);
};

struct ActiveLoginResponse {
  uint16_t result = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(MsgId::kActiveLoginResponse);
};

struct Body122 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody122);
};

struct Body123 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody123);
};

struct Body124 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody124);
};

struct Body125 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody125);
};

struct Body126 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_BODY(MsgId::kBody126);
};

struct Body127 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody127);
};

struct Body128 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody128);
};

struct ShopBuyResponse {
  uint16_t result = 0;
  uint32_t value2 = 0;
  // Unsigned: taking a larger amount from it wraps instead of going negative, as 5 - 8 gives
  // 4294967293. Compare before subtracting.
  uint32_t balance = 0;
  LB_PROTO_BODY(MsgId::kShopBuyResponse);
};

struct Body130 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody130);
};

struct BuySongResponse {
  uint16_t result = 0;
  uint16_t songId = 0;
  uint32_t value3 = 0;
  uint32_t balance = 0;
  LB_PROTO_BODY(MsgId::kBuySongResponse);
};

struct Body132 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody132);
};

struct Body133 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody133);
};

struct Body134 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody134);
};

struct FetchMsgBoxPageRequest {
  uint8_t kind = 0;
  uint16_t start = 0;
  // The type allows up to 65535, but the entries list of the answer is limited to 30, so a larger
  // page size cannot bring a larger page.
  uint16_t pageSize = 0;
  LB_PROTO_BODY(MsgId::kFetchMsgBoxPageRequest);
};

// One element of a message-box page. Its members add up to 620 bytes (37 + 512 + 4 + 2 + 1 + 64),
// so a full page of 30 takes at least 18600 bytes, held in the page body's vector and not in the
// body itself.
struct MsgBoxEntryInfo {
  char senderName[37] = {};
  char text[512] = {};
  uint32_t time = 0;
  uint16_t value4 = 0;
  uint8_t flag5 = 0;
  char text6[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxPageResponse {
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t value4 = 0;
  uint16_t entryCount = 0;
  // The description limits this list to 30. Adding an element does not raise entryCount, which is
  // a member of its own.
  std::vector<MsgBoxEntryInfo> entries;
  LB_PROTO_BODY(MsgId::kFetchMsgBoxPageResponse);
};

struct FetchMsgBoxRequest {
  uint8_t flag1 = 0;
  // Marked Since(13), like kind in the answer. Its default of 0 looks the same as a 0 that was set
  // on purpose.
  uint8_t kind = 0;
  LB_PROTO_BODY(MsgId::kFetchMsgBoxRequest);
};

// One tab of the message box. It has its own Cut(8), apart from the Cut(13) of the body that
// carries it, so the nested part and the body change at different marks.
struct MsgBoxTabInfo {
  uint8_t kind = 0;
  char name[16] = {};
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxResponse {
  uint16_t result = 0;
  uint8_t tabCount = 0;
  std::vector<MsgBoxTabInfo> tabs;
  // Comes after the tabs on the wire, so where it starts depends on the list before it; a wrong
  // tabCount would shift this field too.
  uint8_t kind = 0;
  LB_PROTO_BODY(MsgId::kFetchMsgBoxResponse);
};

struct MsgBoxCountNotify {
  uint16_t count = 0;
  LB_PROTO_BODY(MsgId::kMsgBoxCountNotify);
};

struct FetchHeadUrlRequest {
  uint8_t playerCount = 0;
  // Limited to 20 per request, so 45 players take three requests: 20, 20 and 5.
  std::vector<OpenIdInfo> players;
  LB_PROTO_BODY(MsgId::kFetchHeadUrlRequest);
};

struct FetchHeadUrlResponse {
  uint16_t value1 = 0;
  uint8_t playerCount = 0;
  // Same limit of 20 as in the request, but a different element type, so the two vectors cannot be
  // assigned to each other.
  std::vector<HeadUrlInfo> players;
  LB_PROTO_BODY(MsgId::kFetchHeadUrlResponse);
};

struct ChartStateChangeNotify {
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  uint8_t flag = 0;
  LB_PROTO_BODY(MsgId::kChartStateChangeNotify);
};

struct MarkSongRequest {
  uint16_t songId = 0;
  uint8_t mark = 0;
  LB_PROTO_BODY(MsgId::kMarkSongRequest);
};

// Carries the songId and mark of the request's layout behind a result, so a handler can tell which
// song the answer concerns without keeping the request.
struct MarkSongResponse {
  uint16_t result = 0;
  uint16_t songId = 0;
  uint8_t mark = 0;
  LB_PROTO_BODY(MsgId::kMarkSongResponse);
};

struct ServerAlertNotify {
  char message[200] = {};
  // This field, hasLink and link share the mark 61 and belong together; when they are not filled,
  // the title is empty and hasLink is 0, leaving only the message.
  char title[64] = {};
  uint8_t hasLink = 0;
  // Room for 24 characters and the closing null, far less than the 199 that fit in message.
  char link[25] = {};
  LB_PROTO_BODY(MsgId::kServerAlertNotify);
};

struct Body147 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody147);
};

struct Body148 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(MsgId::kBody148);
};

struct Body149 {
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody149);
};

struct Body150 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  char text6[37] = {};
  char text7[512] = {};
  uint32_t value8 = 0;
  LB_PROTO_BODY(MsgId::kBody150);
};

// Close to Body150 but not interchangeable with it: value1 has 32 bits here instead of 16, and
// there is one flag and one 32-bit value fewer, so the texts begin at a different offset.
struct Body151 {
  uint32_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  char text4[37] = {};
  char text5[512] = {};
  uint32_t value6 = 0;
  LB_PROTO_BODY(MsgId::kBody151);
};

struct Body152 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody152);
};

struct Body153 {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_BODY(MsgId::kBody153);
};

struct Body154 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody154);
};

struct Body155 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody155);
};

struct Body156 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody156);
};

struct Body157 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody157);
};

struct Body158 {
  uint8_t count1 = 0;
  uint8_t data2[128] = {};
  LB_PROTO_BODY(MsgId::kBody158);
};

struct Body159 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody159);
};

// The same count and 128-byte array as in Body158, but behind a 32-bit value, so the list starts
// four bytes later on the wire.
struct Body160 {
  uint32_t value1 = 0;
  uint8_t count2 = 0;
  uint8_t data3[128] = {};
  LB_PROTO_BODY(MsgId::kBody160);
};

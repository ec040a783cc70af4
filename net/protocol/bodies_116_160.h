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

struct Body116 {  // message 116
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint16_t count3 = 0;
  uint8_t data4[1500] = {};
  uint16_t value5 = 0;
  LB_PROTO_STRUCT;
};

struct Body117 {  // message 117
  uint16_t value1 = 0;
  uint8_t count2 = 0;
  uint8_t data3[128] = {};
  uint16_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_STRUCT;
};

struct FetchSongRankDetailRequest {  // message 118
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchSongRankDetailResponse {  // message 119
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  ChartRecordInfo record1;
  ChartRecordInfo record2;
  LB_PROTO_STRUCT;
};

struct ActiveLoginRequest {  // message 120
  uint8_t day = 0;
  LB_PROTO_STRUCT;
};

struct ActiveLoginResponse {  // message 121
  uint16_t result = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Body122 {  // message 122
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body123 {  // message 123
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body124 {  // message 124
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body125 {  // message 125
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Body126 {  // message 126
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

struct Body127 {  // message 127
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body128 {  // message 128
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct ShopBuyResponse {  // message 129
  uint16_t result = 0;
  uint32_t value2 = 0;
  uint32_t balance = 0;
  LB_PROTO_STRUCT;
};

struct Body130 {  // message 130
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct BuySongResponse {  // message 131
  uint16_t result = 0;
  uint16_t songId = 0;
  uint32_t value3 = 0;
  uint32_t balance = 0;
  LB_PROTO_STRUCT;
};

struct Body132 {  // message 132
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body133 {  // message 133
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body134 {  // message 134
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxPageRequest {  // message 135
  uint8_t kind = 0;
  uint16_t start = 0;
  uint16_t pageSize = 0;
  LB_PROTO_STRUCT;
};

struct MsgBoxEntryInfo {
  char senderName[37] = {};
  char text[512] = {};
  uint32_t time = 0;
  uint16_t value4 = 0;
  uint8_t flag5 = 0;
  char text6[64] = {};
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxPageResponse {  // message 136
  uint16_t result = 0;
  uint8_t kind = 0;
  uint16_t total = 0;
  uint16_t value4 = 0;
  uint16_t entryCount = 0;
  std::vector<MsgBoxEntryInfo> entries;
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxRequest {  // message 137
  uint8_t flag1 = 0;
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct MsgBoxTabInfo {
  uint8_t kind = 0;
  char name[16] = {};
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchMsgBoxResponse {  // message 138
  uint16_t result = 0;
  uint8_t tabCount = 0;
  std::vector<MsgBoxTabInfo> tabs;
  uint8_t kind = 0;
  LB_PROTO_STRUCT;
};

struct MsgBoxCountNotify {  // message 139
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct FetchHeadUrlRequest {  // message 140
  uint8_t playerCount = 0;
  std::vector<OpenIdInfo> players;
  LB_PROTO_STRUCT;
};

struct FetchHeadUrlResponse {  // message 141
  uint16_t value1 = 0;
  uint8_t playerCount = 0;
  std::vector<HeadUrlInfo> players;
  LB_PROTO_STRUCT;
};

struct ChartStateChangeNotify {  // message 142
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

struct MarkSongRequest {  // message 143
  uint16_t songId = 0;
  uint8_t mark = 0;
  LB_PROTO_STRUCT;
};

struct MarkSongResponse {  // message 144
  uint16_t result = 0;
  uint16_t songId = 0;
  uint8_t mark = 0;
  LB_PROTO_STRUCT;
};

struct ServerAlertNotify {  // message 145
  char message[200] = {};
  char title[64] = {};
  uint8_t hasLink = 0;
  char link[25] = {};
  LB_PROTO_STRUCT;
};

struct Body147 {  // message 147
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body148 {  // message 148
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Body149 {  // message 149
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Body150 {  // message 150
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  char text6[37] = {};
  char text7[512] = {};
  uint32_t value8 = 0;
  LB_PROTO_STRUCT;
};

struct Body151 {  // message 151
  uint32_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  char text4[37] = {};
  char text5[512] = {};
  uint32_t value6 = 0;
  LB_PROTO_STRUCT;
};

struct Body152 {  // message 152
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Body153 {  // message 153
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

struct Body154 {  // message 154
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Body155 {  // message 155
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body156 {  // message 156
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body157 {  // message 157
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body158 {  // message 158
  uint8_t count1 = 0;
  uint8_t data2[128] = {};
  LB_PROTO_STRUCT;
};

struct Body159 {  // message 159
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body160 {  // message 160
  uint32_t value1 = 0;
  uint8_t count2 = 0;
  uint8_t data3[128] = {};
  LB_PROTO_STRUCT;
};

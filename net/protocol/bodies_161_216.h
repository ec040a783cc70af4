// Bodies of the messages 161 to 216 (167 and 168 are core bodies): owned song
// levels, the player's values, the key-mode game score with its statistics
// and its evaluation, the song-rank change, and the numbered bodies that the
// client only carries. Descriptions in bodies_161_216.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/play_result_stats.h"
#include "net/protocol/shared_structs.h"

struct Body161 {  // message 161
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Block162Info {
  uint32_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t value5 = 0;
  uint16_t value6 = 0;
  uint16_t value7 = 0;
  LB_PROTO_STRUCT;
};

struct Body162 {  // message 162
  uint16_t value1 = 0;
  Block162Info block2;
  LB_PROTO_STRUCT;
};

struct Body163 {  // message 163
  Block162Info block1;
  LB_PROTO_STRUCT;
};

struct Body164 {  // message 164
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body165 {  // message 165
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct OwnedSongLevelsNotify {  // message 166
  uint16_t levelCount = 0;
  std::vector<SongLevelInfo> levels;
  LB_PROTO_STRUCT;
};

struct Body169 {  // message 169
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body170 {  // message 170
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body171 {  // message 171
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body172 {  // message 172
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body173 {  // message 173
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body174 {  // message 174
  uint16_t value1 = 0;
  uint16_t count2 = 0;
  std::vector<TextPairInfo> entries3;
  LB_PROTO_STRUCT;
};

struct Body175 {  // message 175
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body176 {  // message 176
  uint16_t value1 = 0;
  uint16_t count2 = 0;
  std::vector<TextPairInfo> entries3;
  LB_PROTO_STRUCT;
};

struct Body177 {  // message 177
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body178 {  // message 178
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Body179 {  // message 179
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body180 {  // message 180
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body181 {  // message 181
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body182 {  // message 182
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body183 {  // message 183
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body184 {  // message 184
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body185 {  // message 185
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body186 {  // message 186
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body187 {  // message 187
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body188 {  // message 188
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body189 {  // message 189
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body190 {  // message 190
  uint32_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct PlayerValuesNotify {  // message 191
  uint32_t balance1 = 0;
  uint32_t value2 = 0;
  uint32_t level = 0;
  uint32_t experience = 0;
  uint32_t levelExperience = 0;
  uint32_t value6 = 0;
  uint32_t value7 = 0;
  uint32_t value8 = 0;
  uint32_t value9 = 0;
  int32_t energy = 0;
  int32_t energyWait = 0;
  uint32_t balance2 = 0;
  uint32_t value13 = 0;
  uint32_t value14 = 0;
  LB_PROTO_STRUCT;
};

struct Body192 {  // message 192
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Body193 {  // message 193
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

struct Body194 {  // message 194
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body195 {  // message 195
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_STRUCT;
};

struct Body196 {  // message 196
  uint16_t value1 = 0;
  IdValuesInfo entry2;
  LB_PROTO_STRUCT;
};

struct Body197 {  // message 197
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body198 {  // message 198
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  char text5[37] = {};
  ValueSetInfo values6;
  LB_PROTO_STRUCT;
};

struct Body199 {  // message 199
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint16_t value3 = 0;
  LB_PROTO_STRUCT;
};

struct Entry200Info {
  char text1[37] = {};
  char text2[512] = {};
  char text3[37] = {};
  uint32_t value4 = 0;
  uint16_t value5 = 0;
  uint8_t flag6 = 0;
  uint32_t value7 = 0;
  uint8_t flag8 = 0;
  LB_PROTO_STRUCT;
};

struct Body200 {  // message 200
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t count5 = 0;
  std::vector<Entry200Info> entries6;
  LB_PROTO_STRUCT;
};

struct Body201 {  // message 201
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_STRUCT;
};

struct Body202 {  // message 202
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint32_t value4 = 0;
  ChartRecordInfo record5;
  ChartRecordInfo record6;
  uint32_t value7 = 0;
  char text8[37] = {};
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  LB_PROTO_STRUCT;
};

struct Body203 {  // message 203
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

struct Body204 {  // message 204
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_STRUCT;
};

struct Body205 {  // message 205
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

struct Body206 {  // message 206
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_STRUCT;
};

struct Body207 {  // message 207
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body208 {  // message 208
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  char text5[37] = {};
  ValueSetInfo values6;
  LB_PROTO_STRUCT;
};

struct Body209 {  // message 209
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_STRUCT;
};

struct Body210 {  // message 210
  uint16_t value1 = 0;
  IdValuesInfo entry2;
  IdValuesInfo entry3;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_STRUCT;
};

struct Body211 {  // message 211
  uint8_t flag1 = 0;
  LB_PROTO_STRUCT;
};

struct Body212 {  // message 212
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct Body213 {  // message 213
  uint16_t value1 = 0;
  LB_PROTO_STRUCT;
};

struct GameScoreRequest {  // message 214
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  uint8_t gameOver = 0;  // 1 from the game-over screen
  uint8_t playSpeed = 0;
  PlayResultStats stats;  // without itemSaveCount on the wire
  LB_PROTO_STRUCT;
};

struct GameScoreResponse {  // message 215
  uint16_t result = 0;
  uint8_t grade = 0;
  int32_t score = 0;
  int32_t bestScore = 0;
  uint16_t maxCombo = 0;
  uint32_t rankValue = 0;
  uint32_t value7 = 0;
  uint8_t flag8 = 0;
  uint16_t expPart1 = 0;
  uint16_t expPart2 = 0;
  uint16_t expPart3 = 0;
  uint16_t perfectCount = 0;
  uint16_t greatCount = 0;
  uint16_t missCount = 0;
  LB_PROTO_STRUCT;
};

struct SongRankChangeNotify {  // message 216
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t rankPosition = 0;
  uint8_t flag5 = 0;
  uint16_t value6 = 0;
  char text7[64] = {};
  char text8[37] = {};
  char text9[512] = {};
  uint32_t value10 = 0;
  uint32_t value11 = 0;
  uint16_t value12 = 0;
  uint32_t value13 = 0;
  LB_PROTO_STRUCT;
};

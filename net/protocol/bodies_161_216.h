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

// Holds the in-memory form of the second group of messages, with the same conventions as the
// first: zeroed members in wire order, a message id on each body, and none on the nested structs.
// Several bodies have identical members yet stay separate types, because the id belongs to the
// type. The larger bodies gained fields at the tail, and the Since marks for these stand in the
// descriptions, not here. A new member therefore needs a matching entry at the same position in
// the description.
struct Body161 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody161);
};

// Shared by Body162 and Body163, so a change here alters both messages. It is defined ahead of
// them because they hold it by value, which needs the complete type. Its members add up to 17
// bytes, though alignment normally makes the struct larger in memory, so sizeof is no guide to the
// wire size.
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

struct Body162 {
  uint16_t value1 = 0;
  Block162Info block2;
  LB_PROTO_BODY(MsgId::kBody162);
};

struct Body163 {
  Block162Info block1;
  LB_PROTO_BODY(MsgId::kBody163);
};

struct Body164 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody164);
};

struct Body165 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody165);
};

struct OwnedSongLevelsNotify {
  uint16_t levelCount = 0;
  // The description allows 1000 elements, which is why levelCount has 16 bits. The count does not
  // follow the vector's size by itself.
  std::vector<SongLevelInfo> levels;
  LB_PROTO_BODY(MsgId::kOwnedSongLevelsNotify);
};

struct Body169 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody169);
};

struct Body170 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody170);
};

struct Body171 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody171);
};

struct Body172 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody172);
};

struct Body173 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody173);
};

struct Body174 {
  uint16_t value1 = 0;
  uint16_t count2 = 0;
  std::vector<TextPairInfo> entries3;
  LB_PROTO_BODY(MsgId::kBody174);
};

struct Body175 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody175);
};

// Same members and same list limit of 100 as Body174; only the message id differs, so a layout
// change to one does not reach the other.
struct Body176 {
  uint16_t value1 = 0;
  uint16_t count2 = 0;
  std::vector<TextPairInfo> entries3;
  LB_PROTO_BODY(MsgId::kBody176);
};

struct Body177 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody177);
};

struct Body178 {
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(MsgId::kBody178);
};

struct Body179 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody179);
};

struct Body180 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody180);
};

struct Body181 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody181);
};

struct Body182 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody182);
};

struct Body183 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody183);
};

struct Body184 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody184);
};

struct Body185 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody185);
};

struct Body186 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody186);
};

struct Body187 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody187);
};

struct Body188 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody188);
};

struct Body189 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody189);
};

struct Body190 {
  uint32_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody190);
};

// The first nine fields carry no mark; the other five are marked 17, 17, 77, 79 and 118. Counting
// the marks up to 77, for example, gives the first 12 fields and leaves out value13 and value14,
// which then keep their 0.
struct PlayerValuesNotify {
  uint32_t balance1 = 0;
  uint32_t value2 = 0;
  uint32_t level = 0;
  uint32_t experience = 0;
  uint32_t levelExperience = 0;
  uint32_t value6 = 0;
  uint32_t value7 = 0;
  uint32_t value8 = 0;
  uint32_t value9 = 0;
  // This and energyWait are the only signed members here. Compared with one of the unsigned ones,
  // a negative value is converted first, so -1 would count as 4294967295.
  int32_t energy = 0;
  int32_t energyWait = 0;
  // Marked Since(77), unlike balance1, which has no mark. A 0 here can mean an empty balance or a
  // field that was never filled.
  uint32_t balance2 = 0;
  uint32_t value13 = 0;
  uint32_t value14 = 0;
  LB_PROTO_BODY(MsgId::kPlayerValuesNotify);
};

struct Body192 {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  LB_PROTO_BODY(MsgId::kBody192);
};

struct Body193 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_BODY(MsgId::kBody193);
};

struct Body194 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody194);
};

struct Body195 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_BODY(MsgId::kBody195);
};

struct Body196 {
  uint16_t value1 = 0;
  IdValuesInfo entry2;
  LB_PROTO_BODY(MsgId::kBody196);
};

struct Body197 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody197);
};

struct Body198 {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  char text5[37] = {};
  ValueSetInfo values6;
  LB_PROTO_BODY(MsgId::kBody198);
};

struct Body199 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint16_t value3 = 0;
  LB_PROTO_BODY(MsgId::kBody199);
};

// One element of Body200. Its members add up to 598 bytes (37 + 512 + 37 + 4 + 2 + 1 + 4 + 1), so
// the full 30 entries take at least 17940 bytes.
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

struct Body200 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t count5 = 0;
  std::vector<Entry200Info> entries6;
  LB_PROTO_BODY(MsgId::kBody200);
};

struct Body201 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_BODY(MsgId::kBody201);
};

// The two records stand in the middle, so the four fields after them start wherever the described
// size of the records ends. A change to ChartRecordInfo's description moves value7, text8, value9
// and value10 on the wire.
struct Body202 {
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
  LB_PROTO_BODY(MsgId::kBody202);
};

struct Body203 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_BODY(MsgId::kBody203);
};

struct Body204 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_BODY(MsgId::kBody204);
};

// Has the same layout as Body203, just as Body206 has that of Body204; the types differ only in
// their message ids.
struct Body205 {
  uint8_t flag1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_BODY(MsgId::kBody205);
};

struct Body206 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint16_t value3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_BODY(MsgId::kBody206);
};

struct Body207 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody207);
};

// Member for member the same as Body198, under another id, so a field added to one has to be added
// to the other if they are to stay alike.
struct Body208 {
  uint16_t value1 = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  char text5[37] = {};
  ValueSetInfo values6;
  LB_PROTO_BODY(MsgId::kBody208);
};

struct Body209 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  LB_PROTO_BODY(MsgId::kBody209);
};

// Holds two entries of the type that Body196 carries once. Only position separates entry2 from
// entry3, so swapping them would compile and still change the meaning of the message.
struct Body210 {
  uint16_t value1 = 0;
  IdValuesInfo entry2;
  IdValuesInfo entry3;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  LB_PROTO_BODY(MsgId::kBody210);
};

struct Body211 {
  uint8_t flag1 = 0;
  LB_PROTO_BODY(MsgId::kBody211);
};

struct Body212 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody212);
};

struct Body213 {
  uint16_t value1 = 0;
  LB_PROTO_BODY(MsgId::kBody213);
};

struct GameScoreRequest {
  uint16_t songId = 0;
  uint8_t modeKey = 0;
  uint8_t gameOver = 0;  // 1 from the game-over screen
  uint8_t playSpeed = 0;
  // The description nests this with the GameScore profile, so its wire layout depends on the
  // profile as well as on the type. The single mark Since(46) covers the whole block; without it
  // the body ends at playSpeed and these statistics keep their defaults.
  PlayResultStats stats;  // without itemSaveCount on the wire
  LB_PROTO_BODY(MsgId::kGameScoreRequest);
};

// Eight fields have no mark, three are marked 48 and three 72. Counting marks up to 50, for
// example, gives 11 fields, and the three hit counts stay 0, which does not mean that nothing was
// hit.
struct GameScoreResponse {
  uint16_t result = 0;
  uint8_t grade = 0;
  int32_t score = 0;
  int32_t bestScore = 0;
  uint16_t maxCombo = 0;
  uint32_t rankValue = 0;
  uint32_t value7 = 0;
  uint8_t flag8 = 0;
  // Add the three parts in a wider type: 40000 + 30000 is 70000 as an int, but stored back in 16
  // bits it would become 4464.
  uint16_t expPart1 = 0;
  uint16_t expPart2 = 0;
  uint16_t expPart3 = 0;
  uint16_t perfectCount = 0;
  uint16_t greatCount = 0;
  uint16_t missCount = 0;
  LB_PROTO_BODY(MsgId::kGameScoreResponse);
};

// Four fields have no mark, seven are marked 34, one 96 and one 138. The group at 34 brings in the
// three texts, 613 bytes of buffers (64 + 37 + 512), so a reader should expect them empty when
// that group is not filled.
struct SongRankChangeNotify {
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
  LB_PROTO_BODY(MsgId::kSongRankChangeNotify);
};

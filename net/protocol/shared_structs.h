// Small structures that many message bodies carry. Their descriptions (wire
// order, limits, versions) are in shared_structs.cpp, one block each.
// Members named by type and position (value3, flag2, text4) are carried
// through unchanged; the server defines them.
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"

// A 64-bit server id held as the two words in the order they came in;
// compared and sent back, never computed with.
struct LongId {
  // The description sends word1 first and word2 second. Swapping them anywhere gives a different
  // id, since nothing here says which word is the high half.
  uint32_t word1 = 0;
  uint32_t word2 = 0;
  // Both words must be zero: word1 = 0 with word2 = 5 is a real id. A default-built LongId is
  // zero, so this also tells an id that was never filled in.
  bool IsZero() const { return word1 == 0 && word2 == 0; }
  // The defaulted comparison goes member by member, so a member added to this struct becomes part
  // of id equality at once. The compiler derives != from it.
  bool operator==(const LongId&) const = default;
  LB_PROTO_STRUCT;
};

// One chart's record inside SongRecordInfo. flag joins the wire at version 5; before that the
// record ends with count4 and a newly built flag stays 0.
struct ChartRecordInfo {
  // Key-mode index 1 with difficulty index 2 gives 1 * 5 + 2 + 1 = 8. To go back, subtract 1
  // first: 7 / 5 = 1 and 7 % 5 = 2. The formula never gives 0, so the default value names no
  // chart.
  uint8_t modeKey = 0;  // key-mode index * 5 + difficulty index + 1
  uint8_t grade = 0;    // 1..7, 7 best
  uint32_t score = 0;
  uint32_t value4 = 0;
  uint32_t recordTime = 0;  // seconds since 1970
  uint16_t count1 = 0;
  uint16_t count2 = 0;
  uint16_t count3 = 0;
  uint16_t count4 = 0;
  uint8_t flag = 0;  // bit 0 marks the chart
  LB_PROTO_STRUCT;
};

// One song with its charts. On the wire flag follows the chart list from version 4 and boughtMask
// follows it from version 33, so both can be read correctly only if every chart before them was
// read with the right layout.
struct SongRecordInfo {
  uint16_t songId = 0;
  uint16_t playCount = 0;
  // Says how many entries of charts are in use; the rest keep their defaults and should not be
  // read as records. The type can hold 255 but the array has 16 places.
  uint8_t chartCount = 0;
  // The size 16 is repeated as the list limit in the description. Change both together, or the
  // limit no longer fits the array.
  ChartRecordInfo charts[16] = {};
  uint8_t flag = 0;
  // The bit number is the modeKey itself, not modeKey - 1: modeKey 8 is tested with 1u << 8, which
  // is 0x100. Bit 0 belongs to no chart, because modeKey starts at 1, and 32 bits reach only as
  // far as modeKey 31.
  uint32_t boughtMask = 0;  // bit n: the chart whose modeKey is n is bought
  LB_PROTO_STRUCT;
};

struct SongRecordList {
  // Nothing in the struct keeps this equal to songs.size(); only the LB_LIST line joins the two.
  // Code that fills the list by hand has to set both, with at most 300 songs.
  uint16_t songCount = 0;
  std::vector<SongRecordInfo> songs;
  LB_PROTO_STRUCT;
};

struct SongListEntry {
  // This songId has 32 bits, while SongRecordInfo, SongLevelInfo and SongIdList use 16. Copying it
  // into one of those drops the upper half: 65537 would become 1.
  uint32_t songId = 0;
  uint32_t sortKey = 0;
  LB_PROTO_STRUCT;
};

// The first four members match those of WeekRankPlayerInfo, but the two records part after text4:
// here value5 follows from version 11, there flag5 follows at every version. One cannot be read as
// the other.
struct RankPlayerInfo {
  uint32_t score = 0;
  char openId[64] = {};
  // Holds 36 bytes and a terminator when used as a C string. The limit counts bytes, so a name in
  // a multi-byte encoding has room for fewer characters.
  char nickName[37] = {};
  char text4[512] = {};
  uint32_t value5 = 0;
  LB_PROTO_STRUCT;
};

// Grew at the end with versions 48, 90, 125, 146 and 155. At version 100, for example, a record
// goes as far as value9 and value10 to value12 are not on the wire. FetchFloorRankResponse carries
// a list of these, so a wrong version test here shifts every later entry as well.
struct WeekRankPlayerInfo {
  uint32_t score = 0;
  char openId[64] = {};
  char nickName[37] = {};
  char text4[512] = {};
  uint8_t flag5 = 0;
  uint32_t value6 = 0;
  uint16_t value7 = 0;
  uint16_t value8 = 0;
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  uint16_t value11 = 0;
  uint16_t value12 = 0;
  LB_PROTO_STRUCT;
};

struct SongLevelInfo {
  uint16_t songId = 0;
  uint8_t level = 0;
  LB_PROTO_STRUCT;
};

struct HeadUrlInfo {
  char openId[64] = {};
  char headUrl[512] = {};
  LB_PROTO_STRUCT;
};

struct SongIdList {
  uint16_t songCount = 0;
  // Stored inside the struct, so each SongIdList takes 2000 bytes for the ids even when songCount
  // is 0. The bound is the same 1000 as in the description and has to change with it.
  uint16_t songIds[1000] = {};
  LB_PROTO_STRUCT;
};

struct TextPairInfo {
  char text1[64] = {};
  char text2[37] = {};
  LB_PROTO_STRUCT;
};

struct ValueSetInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint8_t flag5 = 0;
  uint8_t flag6 = 0;
  LB_PROTO_STRUCT;
};

struct IdValuesInfo {
  char text1[64] = {};
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;
  uint32_t value5 = 0;
  uint32_t value6 = 0;
  uint16_t value7 = 0;
  uint16_t value8 = 0;
  uint16_t value9 = 0;
  uint16_t value10 = 0;
  LB_PROTO_STRUCT;
};

struct FloorStateInfo {
  uint32_t nodeId = 0;
  uint16_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

// flag3 joins at version 54, the same version that adds the second list to
// FetchPresentListResponse.
struct PresentFriendInfo {
  char openId[64] = {};
  uint32_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

// Used in two ways: as an entry of the gifts list in FetchFriendGiftsResponse, and alone as the
// body bound to MsgID_NewFriendGift_Notify. That is why it has an id of its own, unlike the other
// structs here. A change to its fields changes both messages.
struct FriendInfo {
  char openId[64] = {};
  char nickName[37] = {};
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  LB_PROTO_BODY(SubId::kFriendInfo);
};

struct OpenIdInfo {
  char openId[64] = {};
  LB_PROTO_STRUCT;
};

struct ValueFlagInfo {
  uint32_t songId = 0;
  uint8_t difficulty = 0;
  LB_PROTO_STRUCT;
};

struct PaPaEntryInfo {
  uint32_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint32_t value6 = 0;
  char text7[64] = {};
  LB_PROTO_STRUCT;
};

// Twenty fields, all present at every version. A field added later needs its own Since, or older
// peers would read the bytes after it wrongly.
struct PlayerRankDetailInfo {
  uint32_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint32_t value4 = 0;
  uint32_t value5 = 0;
  uint16_t count6 = 0;
  uint16_t count7 = 0;
  uint16_t count8 = 0;
  uint16_t count9 = 0;
  uint16_t count10 = 0;
  uint32_t value11 = 0;
  uint8_t flag12 = 0;
  uint32_t value13 = 0;
  uint32_t value14 = 0;
  uint16_t count15 = 0;
  uint16_t count16 = 0;
  uint16_t count17 = 0;
  uint16_t count18 = 0;
  uint16_t count19 = 0;
  uint32_t value20 = 0;
  LB_PROTO_STRUCT;
};

struct ItemCountInfo {
  uint16_t itemId = 0;
  uint16_t count = 0;
  LB_PROTO_STRUCT;
};

struct QuestStateInfo {
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t flag3 = 0;
  LB_PROTO_STRUCT;
};

// The versions do not rise along the record. At version 99 it starts with value2 and ends with
// value9; at 100 flag1 appears in front of value2; value10 follows at 102 and value11 at 119.
struct PvpPlayResultInfo {
  uint8_t flag1 = 0;
  uint32_t value2 = 0;
  uint16_t count3 = 0;
  uint16_t count4 = 0;
  uint16_t count5 = 0;
  uint16_t count6 = 0;
  uint16_t count7 = 0;
  uint8_t flag8 = 0;
  uint32_t value9 = 0;
  uint32_t value10 = 0;
  uint32_t value11 = 0;
  LB_PROTO_STRUCT;
};

struct PvpRecordInfo {
  uint32_t roomType = 0;
  // Nested as its two words, between roomType and openId. Compare it with the operators of LongId
  // rather than one word at a time.
  LongId matchId;
  char openId[64] = {};
  char nickName[37] = {};
  uint16_t value4 = 0;
  uint16_t value5 = 0;
  uint32_t value6 = 0;
  uint32_t value7 = 0;
  uint32_t outcome = 0;  // 0, 1 or 2
  uint8_t flag = 0;      // 0: not seen yet
  uint32_t value10 = 0;
  LB_PROTO_STRUCT;
};

struct RolePropertyEntry {
  uint16_t propertyId = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint32_t value3 = 0;
  uint8_t flag = 0;
  LB_PROTO_STRUCT;
};

// One role with up to six properties. percent is the only versioned field and comes last, from
// version 94; for an older peer a newly built record keeps 0 there, which looks the same as a real
// 0.
struct RoleInfo {
  uint16_t roleId = 0;
  char name[22] = {};
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint8_t value5 = 0;
  uint32_t value6 = 0;
  uint8_t value7 = 0;
  uint32_t value8 = 0;
  uint8_t propertyCount = 0;
  // The fields state, baseRoleId, timeLeft and percent come after this list on the wire, so the
  // list length decides where they start. The size 6 is also the limit in the description.
  RolePropertyEntry properties[6] = {};
  uint8_t state = 0;
  uint16_t baseRoleId = 0;
  // Has a meaning only together with baseRoleId; check that baseRoleId is not 0 before showing or
  // counting down this value.
  uint32_t timeLeft = 0;  // seconds, with a non-zero baseRoleId
  uint16_t percent = 0;
  LB_PROTO_STRUCT;
};

// The description passes PassMin(94) to the entries, and 94 is also the version that brings
// percent into RoleInfo. Look at both numbers together before giving RoleInfo a field with a later
// version.
struct RoleList {
  uint8_t roleCount = 0;
  // All 40 roles with their 6 properties each are held in place, 240 property entries in total, so
  // one RoleList takes several kilobytes. Keep that in mind before copying it or putting it on a
  // small stack.
  RoleInfo roles[40] = {};
  uint16_t currentRoleId = 0;
  LB_PROTO_STRUCT;
};

struct GuildChatInfo {
  uint32_t time = 0;  // seconds since 1970
  char openId[64] = {};
  // Holds 127 bytes and a terminator when used as a C string, so longer input has to be cut by
  // bytes before it is stored here.
  char text[128] = {};
  LB_PROTO_STRUCT;
};

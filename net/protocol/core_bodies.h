// Bodies of the login pair, log-out, song list, key-mode play start and
// reports, rank pages, user information, song data and the membership-gift
// sub-messages. Descriptions in core_bodies.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/shared_structs.h"

// [SECTION] Login (101, 102)

struct LoginRequest {
  uint8_t deviceType = 0;  // GetDeviceKind: 1 phone, 2 tablet, 3 other phone, 5 pocket player, 0 other
  uint8_t netStatus = 0;   // 0 none, 1 Wi-Fi, 2 mobile data, 4 unknown
  char text1[16] = {};
  uint16_t value2 = 0;
  int32_t clientVersion = 0;
  // On the wire from version 24 and marked secret, so a dump shows its length unless secrets are
  // asked for.
  char payToken[256] = {};
  char channelId[32] = {};
  // This member and the next three arrive together at version 39; unpacking an older request
  // zeroes all four.
  char machineName[64] = {};
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  char macAddress[64] = {};
  // Gated at 90, which is also the structure's cut, so it is present for every version from 90 up
  // and for 0, which counts as 90.
  uint8_t relogin = 0;
  LB_PROTO_BODY(MsgId::kLoginRequest);
};

// Clamps to 78 on its own: inside a LoginResponse handled at 153 it is still packed as 78, the
// version that adds value12.
struct LoginPlayerInfo {
  int32_t value1 = 0;
  int32_t value2 = 0;
  SongRecordList songRecords;
  SongIdList boughtSongs;
  SongIdList markedSongs;
  int32_t value5 = 0;
  int32_t value6 = 0;
  int32_t value7 = 0;
  int32_t energy = 0;
  int32_t energyCountdown = 0;
  int32_t elapsedSeconds = 0;
  int32_t energyInterval = 0;
  int32_t value12 = 0;
  LB_PROTO_STRUCT;
};

struct LoginActivityInfo {
  uint8_t activeLoginFlag = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flags4 = 0;  // bit 2: the login-activity popup was shown
  // Below version 34 both rates are absent and unpack as 0, so a 0 here can also mean that the
  // peer did not send one.
  uint16_t energyPriceRate = 0;  // percent
  uint16_t itemPriceRate = 0;    // percent
  uint8_t energyFlag = 0;
  LB_PROTO_STRUCT;
};

// Takes 6 bytes on the wire but usually 8 in memory because of alignment, so a list of these
// cannot be copied as one block.
struct LimitTimeSongInfo {
  uint16_t songId = 0;
  uint32_t seconds = 0;
  LB_PROTO_STRUCT;
};

// All three lists are inline, so the structure takes over 5,600 bytes however few songs it holds,
// and so does every LoginResponse that contains it. On the wire only the counted items are sent.
struct HiddenSongsInfo {
  uint16_t hiddenCount = 0;
  // The length matches the limit of 1000 in the description. The engine checks a count against
  // that limit, so the two have to change together.
  uint16_t hiddenSongs[1000] = {};
  uint16_t hiddenCount2 = 0;
  uint16_t hiddenSongs2[1000] = {};
  uint16_t limitCount = 0;
  LimitTimeSongInfo limitSongs[200] = {};
  LB_PROTO_STRUCT;
};

struct SessionKeyInfo {
  // Raw bytes with no length word, always 16 on the wire, and marked secret for dumps.
  uint8_t key[16] = {};
  uint8_t encryptCount = 0;
  // Must stay signed: wire bytes FF FF have to read back as -1, not 65535, for the negative marker
  // to work.
  int16_t encryptIds[20] = {};  // a negative first entry means every message
  LB_PROTO_STRUCT;
};

// Wire order comes from the description, not from this declaration. At version 100 the body ends
// with flag13, and the members gated later are zeroed when unpacking.
struct LoginResponse {
  uint16_t result = 0;
  uint16_t value1 = 0;
  LoginPlayerInfo player;
  LoginActivityInfo activity;
  uint32_t rankRenewSeconds = 0;  // to the weekly ranks' renewal
  ValueSetInfo extra;
  HiddenSongsInfo hiddenSongs;
  uint32_t serverVersion1 = 0;
  uint32_t serverVersion2 = 0;
  uint32_t value7 = 0;
  uint8_t flag8 = 0;
  uint32_t value9 = 0;
  uint8_t flag10 = 0;
  uint32_t versusValue1 = 0;
  uint32_t versusValue2 = 0;
  uint8_t flag13 = 0;
  uint8_t flag14 = 0;
  SessionKeyInfo sessionKey;
  uint8_t settingFlag = 0;
  uint32_t mapLevel = 0;
  uint32_t guildValue = 0;
  uint8_t flag19 = 0;
  uint32_t starValue = 0;
  LB_PROTO_BODY(MsgId::kLoginResponse);
};

// [SECTION] Log-out and song list (103 to 106)

struct LogoutRequest {
  char openId[64] = {};
  LB_PROTO_BODY(MsgId::kLogoutRequest);
};

struct LogoutResponse {
  uint16_t result = 0;
  LB_PROTO_BODY(MsgId::kLogoutResponse);
};

struct FetchSongListRequest {
  uint8_t flag = 0;
  LB_PROTO_BODY(MsgId::kFetchSongListRequest);
};

struct FetchSongListResponse {
  uint16_t result = 0;
  uint8_t flag = 0;
  // The sender sets this itself; it is not taken from the vector. Packing fails when it is above
  // 300 or above the number of entries available.
  uint16_t entryCount = 0;
  // Handled at version 1 whatever the message's version, so fields of SongListEntry gated later
  // never reach the wire through this list.
  std::vector<SongListEntry> entries;
  LB_PROTO_BODY(MsgId::kFetchSongListResponse);
};

// [SECTION] Key-mode play (107 to 110)

struct PlayRequest {
  // Up to version 15 only the first four members are sent, 8 bytes in all; version 16 adds mode
  // and makes it 9.
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint8_t playedSeconds = 0;
  uint32_t modeValue = 0;
  uint8_t mode = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[3] = {};
  int32_t modeValue2 = 0;
  int32_t startTime = 0;
  uint8_t playSpeed = 0;
  uint8_t flag = 0;
  LongId roomId;
  uint8_t songName[32] = {};  // raw, zero-padded, no terminator
  LB_PROTO_BODY(MsgId::kPlayRequest);
};

struct PlayResponse {
  uint16_t result = 0;
  int32_t value2 = 0;
  int32_t playerValue = 0;
  int32_t energy = 0;
  int32_t energyCountdown = 0;
  // A fixed array without a count: from version 51 all five values go out, 20 bytes, even when
  // they are zero.
  int32_t rewardValues[5] = {};
  int32_t protectSeconds = 0;
  uint16_t itemCount = 0;
  uint16_t itemIds[100] = {};
  uint8_t modeFlag = 0;
  uint16_t value11 = 0;
  uint16_t value12 = 0;
  LB_PROTO_BODY(MsgId::kPlayResponse);
};

struct JudgedNoteInfo {
  uint16_t noteIndex = 0;
  uint8_t grade = 0;  // 5..9 for grades 0..4, 10 a miss
  LB_PROTO_STRUCT;
};

// The enclosing list starts at version 115, so the first two members, gated at 111, are always
// present there. An item takes 6 bytes up to version 121 and 7 from 122, when grade joins.
struct JudgedNoteDetailInfo {
  uint16_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t grade = 0;
  LB_PROTO_STRUCT;
};

struct SuperTimeSpanInfo {
  uint16_t firstIndex = 0;
  uint16_t lastIndex = 0;
  uint16_t firstTime = 0;
  uint16_t lastTime = 0;
  LB_PROTO_STRUCT;
};

// With every list full at version 137 the body is 5,048 bytes: 1,500 for 500 notes, 3,500 for 500
// details, 32 for four spans and 16 for the remaining members and counts.
struct ReportRequest {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint16_t noteCount = 0;
  std::vector<JudgedNoteInfo> notes;
  uint16_t detailCount = 0;
  std::vector<JudgedNoteDetailInfo> details;
  int32_t reportSeq = 0;
  int32_t gradeSum = 0;
  uint8_t spanCount = 0;
  SuperTimeSpanInfo spans[4] = {};
  LB_PROTO_BODY(MsgId::kReportRequest);
};

struct ReportResponse {
  uint16_t result = 0;
  int32_t reportSeq = 0;
  LB_PROTO_BODY(MsgId::kReportResponse);
};

// [SECTION] Rank pages and user information (111 to 115)

struct FetchRankRequest {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint8_t rankKind = 0;
  uint16_t value1 = 0;
  uint8_t value2 = 0;
  uint8_t value3 = 0;
  uint16_t firstIndex = 0;
  uint16_t count = 0;
  LB_PROTO_BODY(MsgId::kFetchRankRequest);
};

struct FetchRankResponse {
  uint16_t result = 0;
  uint16_t value2 = 0;
  uint8_t value3 = 0;
  uint8_t rankKind = 0;
  uint16_t value5 = 0;
  uint8_t value6 = 0;
  uint8_t value7 = 0;
  uint16_t value8 = 0;
  uint16_t value9 = 0;
  // The count of entries, at most 25, written directly before them.
  uint16_t wM_ushNumber = 0;
  // Items are handled at version 44 at most: a message at 155 packs them as 44, one at 30 as 30.
  // The rest of the body keeps the message's own version.
  RankPlayerInfo entries[25] = {};
  uint32_t value12 = 0;
  uint32_t value13 = 0;
  LB_PROTO_BODY(MsgId::kFetchRankResponse);
};

struct UserInfoNotify {
  uint16_t value1 = 0;
  char text2[37] = {};
  char headUrl[512] = {};
  uint8_t flag4 = 0;
  uint8_t flag5 = 0;
  uint16_t value6 = 0;
  uint8_t flag7 = 0;
  LB_PROTO_BODY(MsgId::kUserInfoNotify);
};

struct Body114 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;
  LB_PROTO_BODY(MsgId::kBody114);
};

// Takes 26 bytes on the wire at every version; the size in memory is larger because of alignment.
struct Body115 {
  uint16_t value1 = 0;
  uint8_t flag2 = 0;
  uint32_t value3 = 0;
  uint32_t value4 = 0;
  uint16_t value5 = 0;
  uint32_t value6 = 0;
  uint32_t value7 = 0;
  uint8_t flag8 = 0;
  uint32_t value9 = 0;
  LB_PROTO_BODY(MsgId::kBody115);
};

// [SECTION] Song data (167, 168)

struct FetchSongRequest {
  int32_t clientVersion = 0;
  LB_PROTO_BODY(MsgId::kFetchSongRequest);
};

// The cut of 33 matters to the nested parts, since no member here is gated above 6: song records,
// marked songs and levels are handled at 33 even when the message is newer.
struct FetchSongResponse {
  uint16_t result = 0;
  SongRecordList songRecords;
  SongIdList markedSongs;
  uint16_t levelCount = 0;
  std::vector<SongLevelInfo> levels;
  LB_PROTO_BODY(MsgId::kFetchSongResponse);
};

// [SECTION] Membership gifts (sub-messages 538 to 542)

struct NobleInfo {
  uint8_t nobleType = 0;
  uint32_t value = 0;
  LB_PROTO_STRUCT;
};

// At most 22 bytes: a 2-byte count and four items of 5 bytes each.
struct NobleListNotify {
  uint16_t nobleCount = 0;
  NobleInfo nobles[4] = {};
  LB_PROTO_BODY(SubId::kNobleListNotify);
};

struct NobleGiftInfo {
  uint16_t giftId = 0;
  uint8_t flag2 = 0;
  uint8_t received = 0;
  LB_PROTO_STRUCT;
};

// At most 18 bytes: a 2-byte count and four items of 4 bytes each.
struct NobleGiftListNotify {
  uint16_t giftCount = 0;
  NobleGiftInfo gifts[4] = {};
  LB_PROTO_BODY(SubId::kNobleGiftListNotify);
};

struct ReceiveNobleGiftRequest {
  uint16_t giftId = 0;
  LB_PROTO_BODY(SubId::kReceiveNobleGiftRequest);
};

struct ReceiveNobleGiftResponse {
  uint16_t result = 0;
  uint16_t giftId = 0;
  LB_PROTO_BODY(SubId::kReceiveNobleGiftResponse);
};

struct OpenVipRequest {
  uint8_t kind1 = 0;
  uint8_t kind2 = 0;
  LB_PROTO_BODY(SubId::kOpenVipRequest);
};

// [SECTION] Descriptions of the core bodies, in wire order, and their ids.
#include "net/protocol/core_bodies.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Exists;
using proto::Plain;
using proto::Since;

// [SECTION] Login

// text1 is the one field gated by "not version 1" rather than a lower bound.
LB_DESCRIBE(LoginRequest, Cut(90),
  LB_FIELD(deviceType),
  LB_FIELD(netStatus),
  LB_FIELD(text1, proto::NotVersion1()),
  LB_FIELD(value2),
  LB_FIELD(clientVersion, Since(3)),
  LB_FIELD(payToken, Since(24), proto::Secret()),
  LB_FIELD(channelId, Since(27)),
  LB_FIELD(machineName, Since(39)),
  LB_FIELD(screenWidth, Since(39)),
  LB_FIELD(screenHeight, Since(39)),
  LB_FIELD(macAddress, Since(39)),
  LB_FIELD(relogin, Since(90)))

LB_DESCRIBE(LoginPlayerInfo, Cut(78),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(songRecords),
  LB_FIELD(boughtSongs),
  LB_FIELD(markedSongs, Since(6)),
  LB_FIELD(value5, Since(11)),
  LB_FIELD(value6, Since(11)),
  LB_FIELD(value7, Since(11)),
  LB_FIELD(energy, Since(18)),
  LB_FIELD(energyCountdown, Since(19)),
  LB_FIELD(elapsedSeconds, Since(21)),
  LB_FIELD(energyInterval, Since(30)),
  LB_FIELD(value12, Since(78)))

LB_DESCRIBE(LoginActivityInfo, Cut(45),
  LB_FIELD(activeLoginFlag),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(flags4),
  LB_FIELD(energyPriceRate, Since(34)),
  LB_FIELD(itemPriceRate, Since(34)),
  LB_FIELD(energyFlag, Since(45)))

LB_DESCRIBE(LimitTimeSongInfo, Plain(),
  LB_FIELD(songId),
  LB_FIELD(seconds))

LB_DESCRIBE(HiddenSongsInfo, Cut(77),
  LB_LIST(hiddenCount, hiddenSongs, 1000),
  LB_LIST(hiddenCount2, hiddenSongs2, 1000, Since(44)),
  LB_LIST(limitCount, limitSongs, 200, Since(77)))

LB_DESCRIBE(SessionKeyInfo, Plain(),
  LB_FIELD(key, proto::Secret()),
  LB_LIST(encryptCount, encryptIds, 20))

// Since falls back after versusValue2 (113): from 96 to 112 flag13 and
// flag14 follow versusValue1 directly.
LB_DESCRIBE(LoginResponse, Cut(153),
  LB_FIELD(result),
  LB_FIELD(value1),
  LB_FIELD(player),
  LB_FIELD(activity),
  LB_FIELD(rankRenewSeconds, Since(3)),
  LB_FIELD(extra, Since(12)),
  LB_FIELD(hiddenSongs, Since(18)),
  LB_FIELD(serverVersion1, Since(25)),
  LB_FIELD(serverVersion2, Since(25)),
  LB_FIELD(value7, Since(41)),
  LB_FIELD(flag8, Since(42)),
  LB_FIELD(value9, Since(45)),
  LB_FIELD(flag10, Since(63)),
  LB_FIELD(versusValue1, Since(79)),
  LB_FIELD(versusValue2, Since(113)),
  LB_FIELD(flag13, Since(96)),
  LB_FIELD(flag14, Since(104)),
  LB_FIELD(sessionKey, Since(109)),
  LB_FIELD(settingFlag, Since(110)),
  LB_FIELD(mapLevel, Since(127)),
  LB_FIELD(guildValue, Since(150)),
  LB_FIELD(flag19, Since(152)),
  LB_FIELD(starValue, Since(153)))

// [SECTION] Log-out and song list

LB_DESCRIBE(LogoutRequest, Plain(),
  LB_FIELD(openId))

LB_DESCRIBE(LogoutResponse, Plain(),
  LB_FIELD(result))

LB_DESCRIBE(FetchSongListRequest, Plain(),
  LB_FIELD(flag))

LB_DESCRIBE(FetchSongListResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(flag),
  LB_LIST(entryCount, entries, 300, proto::PassFixed(1)))

// [SECTION] Key-mode play

LB_DESCRIBE(PlayRequest, Cut(120),
  LB_FIELD(songId),
  LB_FIELD(levelKey),
  LB_FIELD(playedSeconds),
  LB_FIELD(modeValue),
  LB_FIELD(mode, Since(16)),
  LB_LIST(itemCount, itemIds, 3, Since(20)),
  LB_FIELD(modeValue2, Since(40)),
  LB_FIELD(startTime, Since(46)),
  LB_FIELD(playSpeed, Since(46)),
  LB_FIELD(flag, Since(63)),
  LB_FIELD(roomId, Since(74)),
  LB_FIELD(songName, Since(120)))

LB_DESCRIBE(PlayResponse, Cut(146),
  LB_FIELD(result),
  LB_FIELD(value2),
  LB_FIELD(playerValue),
  LB_FIELD(energy, Since(17)),
  LB_FIELD(energyCountdown, Since(24)),
  LB_FIELD(rewardValues, Since(51)),
  LB_FIELD(protectSeconds, Since(51)),
  LB_LIST(itemCount, itemIds, 100, Since(65)),
  LB_FIELD(modeFlag, Since(84)),
  LB_FIELD(value11, Since(89)),
  LB_FIELD(value12, Since(146)))

LB_DESCRIBE(JudgedNoteInfo, Plain(),
  LB_FIELD(noteIndex),
  LB_FIELD(grade))

LB_DESCRIBE(JudgedNoteDetailInfo, Cut(122),
  LB_FIELD(value1, Since(111)),
  LB_FIELD(value2, Since(111)),
  LB_FIELD(grade, Since(122)))

LB_DESCRIBE(SuperTimeSpanInfo, Plain(),
  LB_FIELD(firstIndex),
  LB_FIELD(lastIndex),
  LB_FIELD(firstTime),
  LB_FIELD(lastTime))

// Since falls back after details (115): from 45 to 114 reportSeq follows
// the notes directly.
LB_DESCRIBE(ReportRequest, Cut(137),
  LB_FIELD(songId),
  LB_FIELD(levelKey),
  LB_LIST(noteCount, notes, 500),
  LB_LIST(detailCount, details, 500, Since(115)),
  LB_FIELD(reportSeq, Since(45)),
  LB_FIELD(gradeSum, Since(106)),
  LB_LIST(spanCount, spans, 4, Since(137)))

LB_DESCRIBE(ReportResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(reportSeq, Since(45)))

// [SECTION] Rank pages and user information

LB_DESCRIBE(FetchRankRequest, Plain(),
  LB_FIELD(songId),
  LB_FIELD(levelKey),
  LB_FIELD(rankKind),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(firstIndex),
  LB_FIELD(count))

LB_DESCRIBE(FetchRankResponse, Plain(),
  LB_FIELD(result),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(rankKind),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(value9),
  LB_LIST(wM_ushNumber, entries, 25, proto::PassMin(44)),
  LB_FIELD(value12),
  LB_FIELD(value13, Since(44)))

LB_DESCRIBE(UserInfoNotify, Cut(145),
  LB_FIELD(value1),
  LB_FIELD(text2),
  LB_FIELD(headUrl),
  LB_FIELD(flag4),
  LB_FIELD(flag5),
  LB_FIELD(value6),
  LB_FIELD(flag7, Since(145)))

LB_DESCRIBE(Body114, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(flag4))

LB_DESCRIBE(Body115, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(flag8),
  LB_FIELD(value9))

// [SECTION] Song data

LB_DESCRIBE(FetchSongRequest, Plain(),
  LB_FIELD(clientVersion))

LB_DESCRIBE(FetchSongResponse, Cut(33),
  LB_FIELD(result),
  LB_FIELD(songRecords),
  LB_FIELD(markedSongs, Since(6)),
  LB_LIST(levelCount, levels, 1000))

// [SECTION] Membership gifts: every structure exists from 145 only.

LB_DESCRIBE(NobleInfo, Exists(145),
  LB_FIELD(nobleType),
  LB_FIELD(value))

LB_DESCRIBE(NobleListNotify, Exists(145),
  LB_LIST(nobleCount, nobles, 4))

LB_DESCRIBE(NobleGiftInfo, Exists(145),
  LB_FIELD(giftId),
  LB_FIELD(flag2),
  LB_FIELD(received))

LB_DESCRIBE(NobleGiftListNotify, Exists(145),
  LB_LIST(giftCount, gifts, 4))

LB_DESCRIBE(ReceiveNobleGiftRequest, Exists(145),
  LB_FIELD(giftId))

LB_DESCRIBE(ReceiveNobleGiftResponse, Exists(145),
  LB_FIELD(result),
  LB_FIELD(giftId))

LB_DESCRIBE(OpenVipRequest, Exists(145),
  LB_FIELD(kind1),
  LB_FIELD(kind2))

// [SECTION] Ids

const proto::MessageInfo kCoreMessages[] = {
  LB_BIND(LoginRequest, "MsgID_Login_Request"),
  LB_BIND(LoginResponse, "MsgID_Login_Response"),
  LB_BIND(LogoutRequest, "MsgID_Logout_Request"),
  LB_BIND(LogoutResponse, "MsgID_Logout_Response"),
  LB_BIND(FetchSongListRequest, "MsgID_FetchSongList_Request"),
  LB_BIND(FetchSongListResponse, "MsgID_FetchSongList_Response"),
  LB_BIND(PlayRequest, "MsgID_Play_Request"),
  LB_BIND(PlayResponse, "MsgID_Play_Response"),
  LB_BIND(ReportRequest, "MsgID_Report_Request"),
  LB_BIND(ReportResponse, "MsgID_Report_Response"),
  LB_BIND(FetchRankRequest, "MsgID_FetchRank_Request"),
  LB_BIND(FetchRankResponse, "MsgID_FetchRank_Response"),
  LB_BIND(UserInfoNotify, "MsgID_UserInfo_Notify"),
  LB_BIND(Body114, "MsgID_Body114"),
  LB_BIND(Body115, "MsgID_Body115"),
  LB_BIND(FetchSongRequest, "MsgID_FetchSong_Request"),
  LB_BIND(FetchSongResponse, "MsgID_FetchSong_Response"),
};
// Taken from the array, 17 rows at present, so adding or dropping an LB_BIND line needs no second
// edit. It has to be computed where the array is defined, since std::size needs the full array
// type and does not accept a pointer or an array of unknown length. Structures such as
// LoginPlayerInfo or JudgedNoteInfo have no row because they travel inside other bodies and
// declare no id. A new message therefore touches three places: its struct with LB_PROTO_BODY, its
// LB_DESCRIBE and its row here.
const size_t kCoreMessageCount = std::size(kCoreMessages);

// These bodies take their kId from SubId instead of MsgId, which is why they have a table of their
// own; the label strings begin with MsgID_ in both tables and do not tell them apart. NobleInfo
// and NobleGiftInfo are missing because they are only list items. All five bodies start at version
// 145: packing or unpacking one at 144 returns kNoSuchVersion before a byte is handled, while
// version 0 counts as the newest and passes.
const proto::MessageInfo kCoreSubMessages[] = {
  LB_BIND(NobleListNotify, "MsgID_NobleList_Notify"),
  LB_BIND(NobleGiftListNotify, "MsgID_NobleGiftList_Notify"),
  LB_BIND(ReceiveNobleGiftRequest, "MsgID_ReceiveNobleGift_Request"),
  LB_BIND(ReceiveNobleGiftResponse, "MsgID_ReceiveNobleGift_Response"),
  LB_BIND(OpenVipRequest, "MsgID_OpenVip_Request"),
};
// Five rows at present. Each count belongs to its own table: walking this one with
// kCoreMessageCount would run 12 rows past its end. To change an id, edit the LB_PROTO_BODY line
// in the struct, since the tables take it from the type.
const size_t kCoreSubMessageCount = std::size(kCoreSubMessages);

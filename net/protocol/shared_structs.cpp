// [SECTION] Descriptions of the shared structures, in wire order.
#include "net/protocol/shared_structs.h"

#include "net/protocol/describe.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// Lays down how the small shared records travel: each block lists the members of one struct in the
// order they go on the wire, whatever their order in the header. A field with Since(n) is there
// only from version n, and the others at every version. LB_LIST ties a count member to its array
// or vector and gives the largest number of entries, so that limit must fit the array in the
// header. Larger messages nest these records, so a field added, moved or given another version
// here changes each message that carries the record, and both ends must agree on it.
LB_DESCRIBE(LongId, Plain(),
  LB_FIELD(word1),
  LB_FIELD(word2))

LB_DESCRIBE(ChartRecordInfo, Cut(5),
  LB_FIELD(modeKey),
  LB_FIELD(grade),
  LB_FIELD(score),
  LB_FIELD(value4),
  LB_FIELD(recordTime),
  LB_FIELD(count1),
  LB_FIELD(count2),
  LB_FIELD(count3),
  LB_FIELD(count4),
  LB_FIELD(flag, Since(5)))

LB_DESCRIBE(SongRecordInfo, Cut(33),
  LB_FIELD(songId),
  LB_FIELD(playCount),
  LB_LIST(chartCount, charts, 16),
  LB_FIELD(flag, Since(4)),
  LB_FIELD(boughtMask, Since(33)))

LB_DESCRIBE(SongRecordList, Cut(33),
  LB_LIST(songCount, songs, 300))

LB_DESCRIBE(SongListEntry, Plain(),
  LB_FIELD(songId),
  LB_FIELD(sortKey))

LB_DESCRIBE(RankPlayerInfo, Cut(11),
  LB_FIELD(score),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text4),
  LB_FIELD(value5, Since(11)))

LB_DESCRIBE(WeekRankPlayerInfo, Cut(155),
  LB_FIELD(score),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(text4),
  LB_FIELD(flag5),
  LB_FIELD(value6, Since(48)),
  LB_FIELD(value7, Since(90)),
  LB_FIELD(value8, Since(90)),
  LB_FIELD(value9, Since(90)),
  LB_FIELD(value10, Since(125)),
  LB_FIELD(value11, Since(146)),
  LB_FIELD(value12, Since(155)))

LB_DESCRIBE(SongLevelInfo, Plain(),
  LB_FIELD(songId),
  LB_FIELD(level))

LB_DESCRIBE(HeadUrlInfo, Plain(),
  LB_FIELD(openId),
  LB_FIELD(headUrl))

LB_DESCRIBE(SongIdList, Plain(),
  LB_LIST(songCount, songIds, 1000))

LB_DESCRIBE(TextPairInfo, Plain(),
  LB_FIELD(text1),
  LB_FIELD(text2))

LB_DESCRIBE(ValueSetInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(flag5),
  LB_FIELD(flag6))

LB_DESCRIBE(IdValuesInfo, Plain(),
  LB_FIELD(text1),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(flag4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(value9),
  LB_FIELD(value10))

LB_DESCRIBE(FloorStateInfo, Plain(),
  LB_FIELD(nodeId),
  LB_FIELD(value2),
  LB_FIELD(flag3))

LB_DESCRIBE(PresentFriendInfo, Cut(54),
  LB_FIELD(openId),
  LB_FIELD(value2),
  LB_FIELD(flag3, Since(54)))

LB_DESCRIBE(FriendInfo, Plain(),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(value3),
  LB_FIELD(value4))

LB_DESCRIBE(OpenIdInfo, Plain(),
  LB_FIELD(openId))

LB_DESCRIBE(ValueFlagInfo, Plain(),
  LB_FIELD(songId),
  LB_FIELD(difficulty))

LB_DESCRIBE(PaPaEntryInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(text7))

LB_DESCRIBE(PlayerRankDetailInfo, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(count6),
  LB_FIELD(count7),
  LB_FIELD(count8),
  LB_FIELD(count9),
  LB_FIELD(count10),
  LB_FIELD(value11),
  LB_FIELD(flag12),
  LB_FIELD(value13),
  LB_FIELD(value14),
  LB_FIELD(count15),
  LB_FIELD(count16),
  LB_FIELD(count17),
  LB_FIELD(count18),
  LB_FIELD(count19),
  LB_FIELD(value20))

LB_DESCRIBE(ItemCountInfo, Plain(),
  LB_FIELD(itemId),
  LB_FIELD(count))

LB_DESCRIBE(QuestStateInfo, Cut(70),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag3, Since(70)))

// flag1 leads the record but is on the wire only from 100, after value9
// (98) has appeared: every field tests its own version.
LB_DESCRIBE(PvpPlayResultInfo, Cut(119),
  LB_FIELD(flag1, Since(100)),
  LB_FIELD(value2),
  LB_FIELD(count3),
  LB_FIELD(count4),
  LB_FIELD(count5),
  LB_FIELD(count6),
  LB_FIELD(count7),
  LB_FIELD(flag8),
  LB_FIELD(value9, Since(98)),
  LB_FIELD(value10, Since(102)),
  LB_FIELD(value11, Since(119)))

LB_DESCRIBE(PvpRecordInfo, Cut(102),
  LB_FIELD(roomType),
  LB_FIELD(matchId),
  LB_FIELD(openId),
  LB_FIELD(nickName),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(outcome),
  LB_FIELD(flag),
  LB_FIELD(value10, Since(102)))

LB_DESCRIBE(RolePropertyEntry, Plain(),
  LB_FIELD(propertyId),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3),
  LB_FIELD(flag))

LB_DESCRIBE(RoleInfo, Cut(94),
  LB_FIELD(roleId),
  LB_FIELD(name),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_LIST(propertyCount, properties, 6),
  LB_FIELD(state),
  LB_FIELD(baseRoleId),
  LB_FIELD(timeLeft),
  LB_FIELD(percent, Since(94)))

LB_DESCRIBE(RoleList, Plain(),
  LB_LIST(roleCount, roles, 40, proto::PassMin(94)),
  LB_FIELD(currentRoleId))

LB_DESCRIBE(GuildChatInfo, Plain(),
  LB_FIELD(time),
  LB_FIELD(openId),
  LB_FIELD(text))

// [SECTION] Descriptions, in wire order, and the id table.
#include "net/protocol/bodies_161_216.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

// Sets out the wire layout of the second group of bodies and of two nested structs, then binds the
// bodies to their message names. Most descriptions are Plain; in those with Since marks, the marks
// never fall from one field to the next, so marked fields sit at the tail. PlayerValuesNotify
// shows this with 17, 77, 79 and 118 under Cut(118). GameScoreRequest is different: its own
// highest mark is 46 under Cut(52), and its stats use a description picked by profile. Body202 has
// a Cut but no marked field, so a cut must not be derived from the visible marks alone.
LB_DESCRIBE(Body161, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body162, Plain(),
  LB_FIELD(value1),
  LB_FIELD(block2))

LB_DESCRIBE(Body163, Plain(),
  LB_FIELD(block1))

LB_DESCRIBE(Body164, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body165, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(OwnedSongLevelsNotify, Plain(),
  LB_LIST(levelCount, levels, 1000))

LB_DESCRIBE(Body169, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body170, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body171, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body172, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body173, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body174, Plain(),
  LB_FIELD(value1),
  LB_LIST(count2, entries3, 100))

LB_DESCRIBE(Body175, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body176, Plain(),
  LB_FIELD(value1),
  LB_LIST(count2, entries3, 100))

LB_DESCRIBE(Body177, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body178, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(Body179, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body180, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body181, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body182, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body183, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body184, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body185, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body186, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body187, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body188, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body189, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body190, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(PlayerValuesNotify, Cut(118),
  LB_FIELD(balance1),
  LB_FIELD(value2),
  LB_FIELD(level),
  LB_FIELD(experience),
  LB_FIELD(levelExperience),
  LB_FIELD(value6),
  LB_FIELD(value7),
  LB_FIELD(value8),
  LB_FIELD(value9),
  LB_FIELD(energy, Since(17)),
  LB_FIELD(energyWait, Since(17)),
  LB_FIELD(balance2, Since(77)),
  LB_FIELD(value13, Since(79)),
  LB_FIELD(value14, Since(118)))

LB_DESCRIBE(Body192, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(Body193, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_FIELD(flag3))

LB_DESCRIBE(Body194, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body195, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(flag3),
  LB_FIELD(flag4))

LB_DESCRIBE(Body196, Plain(),
  LB_FIELD(value1),
  LB_FIELD(entry2))

LB_DESCRIBE(Body197, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body198, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(text5),
  LB_FIELD(values6))

LB_DESCRIBE(Body199, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_FIELD(value3))

LB_DESCRIBE(Body200, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_LIST(count5, entries6, 30))

LB_DESCRIBE(Body201, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(value5))

LB_DESCRIBE(Body202, Cut(5),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(record5),
  LB_FIELD(record6),
  LB_FIELD(value7),
  LB_FIELD(text8),
  LB_FIELD(value9),
  LB_FIELD(value10))

LB_DESCRIBE(Body203, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_FIELD(flag3))

LB_DESCRIBE(Body204, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(flag4))

LB_DESCRIBE(Body205, Plain(),
  LB_FIELD(flag1),
  LB_FIELD(value2),
  LB_FIELD(flag3))

LB_DESCRIBE(Body206, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(flag4))

LB_DESCRIBE(Body207, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body208, Plain(),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(value4),
  LB_FIELD(text5),
  LB_FIELD(values6))

LB_DESCRIBE(Body209, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2))

LB_DESCRIBE(Body210, Plain(),
  LB_FIELD(value1),
  LB_FIELD(entry2),
  LB_FIELD(entry3),
  LB_FIELD(value4),
  LB_FIELD(value5))

LB_DESCRIBE(Body211, Plain(),
  LB_FIELD(flag1))

LB_DESCRIBE(Body212, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(Body213, Plain(),
  LB_FIELD(value1))

LB_DESCRIBE(GameScoreRequest, Cut(52),
  LB_FIELD(songId),
  LB_FIELD(modeKey),
  LB_FIELD(gameOver),
  LB_FIELD(playSpeed),
  LB_FIELD(stats, Since(46), proto::NestAs(PlayResultStats::DescFor(StatsProfile::GameScore))))

LB_DESCRIBE(GameScoreResponse, Cut(72),
  LB_FIELD(result),
  LB_FIELD(grade),
  LB_FIELD(score),
  LB_FIELD(bestScore),
  LB_FIELD(maxCombo),
  LB_FIELD(rankValue),
  LB_FIELD(value7),
  LB_FIELD(flag8),
  LB_FIELD(expPart1, Since(48)),
  LB_FIELD(expPart2, Since(48)),
  LB_FIELD(expPart3, Since(48)),
  LB_FIELD(perfectCount, Since(72)),
  LB_FIELD(greatCount, Since(72)),
  LB_FIELD(missCount, Since(72)))

LB_DESCRIBE(SongRankChangeNotify, Cut(138),
  LB_FIELD(value1),
  LB_FIELD(value2),
  LB_FIELD(flag3),
  LB_FIELD(rankPosition),
  LB_FIELD(flag5, Since(34)),
  LB_FIELD(value6, Since(34)),
  LB_FIELD(text7, Since(34)),
  LB_FIELD(text8, Since(34)),
  LB_FIELD(text9, Since(34)),
  LB_FIELD(value10, Since(34)),
  LB_FIELD(value11, Since(34)),
  LB_FIELD(value12, Since(96)),
  LB_FIELD(value13, Since(138)))

LB_DESCRIBE(Block162Info, Plain(),
  LB_FIELD(value1),
  LB_FIELD(flag2),
  LB_FIELD(value3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(value6),
  LB_FIELD(value7))

LB_DESCRIBE(Entry200Info, Plain(),
  LB_FIELD(text1),
  LB_FIELD(text2),
  LB_FIELD(text3),
  LB_FIELD(value4),
  LB_FIELD(value5),
  LB_FIELD(flag6),
  LB_FIELD(value7),
  LB_FIELD(flag8))

// [SECTION] Ids

const proto::MessageInfo kBodies161Messages[] = {
  LB_BIND(Body161, "MsgID_Body161"),
  LB_BIND(Body162, "MsgID_Body162"),
  LB_BIND(Body163, "MsgID_Body163"),
  LB_BIND(Body164, "MsgID_Body164"),
  LB_BIND(Body165, "MsgID_Body165"),
  LB_BIND(OwnedSongLevelsNotify, "MsgID_OwnedSongLevels_Notify"),
  LB_BIND(Body169, "MsgID_Body169"),
  LB_BIND(Body170, "MsgID_Body170"),
  LB_BIND(Body171, "MsgID_Body171"),
  LB_BIND(Body172, "MsgID_Body172"),
  LB_BIND(Body173, "MsgID_Body173"),
  LB_BIND(Body174, "MsgID_Body174"),
  LB_BIND(Body175, "MsgID_Body175"),
  LB_BIND(Body176, "MsgID_Body176"),
  LB_BIND(Body177, "MsgID_Body177"),
  LB_BIND(Body178, "MsgID_Body178"),
  LB_BIND(Body179, "MsgID_Body179"),
  LB_BIND(Body180, "MsgID_Body180"),
  LB_BIND(Body181, "MsgID_Body181"),
  LB_BIND(Body182, "MsgID_Body182"),
  LB_BIND(Body183, "MsgID_Body183"),
  LB_BIND(Body184, "MsgID_Body184"),
  LB_BIND(Body185, "MsgID_Body185"),
  LB_BIND(Body186, "MsgID_Body186"),
  LB_BIND(Body187, "MsgID_Body187"),
  LB_BIND(Body188, "MsgID_Body188"),
  LB_BIND(Body189, "MsgID_Body189"),
  LB_BIND(Body190, "MsgID_Body190"),
  LB_BIND(PlayerValuesNotify, "MsgID_PlayerValues_Notify"),
  LB_BIND(Body192, "MsgID_Body192"),
  LB_BIND(Body193, "MsgID_Body193"),
  LB_BIND(Body194, "MsgID_Body194"),
  LB_BIND(Body195, "MsgID_Body195"),
  LB_BIND(Body196, "MsgID_Body196"),
  LB_BIND(Body197, "MsgID_Body197"),
  LB_BIND(Body198, "MsgID_Body198"),
  LB_BIND(Body199, "MsgID_Body199"),
  LB_BIND(Body200, "MsgID_Body200"),
  LB_BIND(Body201, "MsgID_Body201"),
  LB_BIND(Body202, "MsgID_Body202"),
  LB_BIND(Body203, "MsgID_Body203"),
  LB_BIND(Body204, "MsgID_Body204"),
  LB_BIND(Body205, "MsgID_Body205"),
  LB_BIND(Body206, "MsgID_Body206"),
  LB_BIND(Body207, "MsgID_Body207"),
  LB_BIND(Body208, "MsgID_Body208"),
  LB_BIND(Body209, "MsgID_Body209"),
  LB_BIND(Body210, "MsgID_Body210"),
  LB_BIND(Body211, "MsgID_Body211"),
  LB_BIND(Body212, "MsgID_Body212"),
  LB_BIND(Body213, "MsgID_Body213"),
  LB_BIND(GameScoreRequest, "MsgID_GameScore_Request"),
  LB_BIND(GameScoreResponse, "MsgID_GameScore_Response"),
  LB_BIND(SongRankChangeNotify, "MsgID_SongRankChange_Notify"),
};
// Taken from the array type, so it follows the table when rows are added or removed. The range 161
// to 216 has 56 numbers; without 167 and 168 that leaves 54, which is the number of rows above and
// a quick check after an edit. Block162Info and Entry200Info are left out of the table because
// they are parts of bodies, with no message id of their own. std::size accepts an array but not a
// pointer, so this line has to stay where the table's definition is visible.
const size_t kBodies161MessageCount = std::size(kBodies161Messages);

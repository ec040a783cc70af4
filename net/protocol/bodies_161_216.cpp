// [SECTION] Descriptions, in wire order, and the id table.
#include "net/protocol/bodies_161_216.h"

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

using proto::Cut;
using proto::Plain;
using proto::Since;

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
  {161, "MsgID_Body161", &Body161::Desc},
  {162, "MsgID_Body162", &Body162::Desc},
  {163, "MsgID_Body163", &Body163::Desc},
  {164, "MsgID_Body164", &Body164::Desc},
  {165, "MsgID_Body165", &Body165::Desc},
  {166, "MsgID_OwnedSongLevels_Notify", &OwnedSongLevelsNotify::Desc},
  {169, "MsgID_Body169", &Body169::Desc},
  {170, "MsgID_Body170", &Body170::Desc},
  {171, "MsgID_Body171", &Body171::Desc},
  {172, "MsgID_Body172", &Body172::Desc},
  {173, "MsgID_Body173", &Body173::Desc},
  {174, "MsgID_Body174", &Body174::Desc},
  {175, "MsgID_Body175", &Body175::Desc},
  {176, "MsgID_Body176", &Body176::Desc},
  {177, "MsgID_Body177", &Body177::Desc},
  {178, "MsgID_Body178", &Body178::Desc},
  {179, "MsgID_Body179", &Body179::Desc},
  {180, "MsgID_Body180", &Body180::Desc},
  {181, "MsgID_Body181", &Body181::Desc},
  {182, "MsgID_Body182", &Body182::Desc},
  {183, "MsgID_Body183", &Body183::Desc},
  {184, "MsgID_Body184", &Body184::Desc},
  {185, "MsgID_Body185", &Body185::Desc},
  {186, "MsgID_Body186", &Body186::Desc},
  {187, "MsgID_Body187", &Body187::Desc},
  {188, "MsgID_Body188", &Body188::Desc},
  {189, "MsgID_Body189", &Body189::Desc},
  {190, "MsgID_Body190", &Body190::Desc},
  {191, "MsgID_PlayerValues_Notify", &PlayerValuesNotify::Desc},
  {192, "MsgID_Body192", &Body192::Desc},
  {193, "MsgID_Body193", &Body193::Desc},
  {194, "MsgID_Body194", &Body194::Desc},
  {195, "MsgID_Body195", &Body195::Desc},
  {196, "MsgID_Body196", &Body196::Desc},
  {197, "MsgID_Body197", &Body197::Desc},
  {198, "MsgID_Body198", &Body198::Desc},
  {199, "MsgID_Body199", &Body199::Desc},
  {200, "MsgID_Body200", &Body200::Desc},
  {201, "MsgID_Body201", &Body201::Desc},
  {202, "MsgID_Body202", &Body202::Desc},
  {203, "MsgID_Body203", &Body203::Desc},
  {204, "MsgID_Body204", &Body204::Desc},
  {205, "MsgID_Body205", &Body205::Desc},
  {206, "MsgID_Body206", &Body206::Desc},
  {207, "MsgID_Body207", &Body207::Desc},
  {208, "MsgID_Body208", &Body208::Desc},
  {209, "MsgID_Body209", &Body209::Desc},
  {210, "MsgID_Body210", &Body210::Desc},
  {211, "MsgID_Body211", &Body211::Desc},
  {212, "MsgID_Body212", &Body212::Desc},
  {213, "MsgID_Body213", &Body213::Desc},
  {214, "MsgID_GameScore_Request", &GameScoreRequest::Desc},
  {215, "MsgID_GameScore_Response", &GameScoreResponse::Desc},
  {216, "MsgID_SongRankChange_Notify", &SongRankChangeNotify::Desc},
};
const size_t kBodies161MessageCount = std::size(kBodies161Messages);

// The 43 table entries. Texts end at the next listed field; bytes between
// listed fields are not read.
//
// [SECTION] tables 0 to 20
// [SECTION] the song row (tables 12 and 16)
// [SECTION] tables 21 to 42
// [SECTION] the list
#include <array>
#include <cstdlib>

#include "data/song_catalogue.h"
#include "data/table_layout.h"
#include "data/table_records.h"
#include "platform/xml_file.h"

namespace GamePlay {

// Maps byte offsets in packed table rows to members of row records and hands the finished layouts
// out by table number. Each field list pairs offsets, and widths where given, with members;
// kLayouts joins a list to a file name, key width, row size and version offset. The position in
// kLayouts is the table number, so an entry cannot be moved or dropped without shifting those
// behind it. LoadTableRows takes such a layout, skips rows meant for a newer client and has
// ReadRow fill one record per row kept. Tables 12 and 16 go to the song loader instead.
int32_t table_detail::ParseFieldNumber(const uint8_t* src, int32_t width) {
  char buf[80] = {};
  // At most 79 of the 80 zeroed bytes are overwritten, so a terminator remains even when the field
  // fills its whole width. A 64-byte field leaves 16 zeros behind it; a 200-byte one would be cut
  // to its first 79 bytes.
  size_t n = static_cast<size_t>(width) < sizeof buf - 1 ? static_cast<size_t>(width) : sizeof buf - 1;
  std::memcpy(buf, src, n);
  return lb::ParseLeadingInt(buf);
}

// Goes through a string first because strtod needs a terminated text, which a completely filled
// field does not provide. With no end pointer, trailing characters are dropped unnoticed: "1.5x"
// gives 1.5, and a text that does not start with a number gives 0.0.
double table_detail::ParseFieldReal(const uint8_t* src, int32_t width) {
  return std::strtod(FieldText(src, width).c_str(), nullptr);
}

namespace {

// [SECTION] tables 0 to 20

using R0 = FloorRewardRow;
// Rows are packed without alignment: amount starts at the odd offset 5, right behind the one byte
// of kind, and its 4 bytes end the 9-byte row.
constexpr TableField kFields0[] = {Field<&R0::rewardId>(0), Field<&R0::kind>(4), Field<&R0::amount>(5)};

using R1 = FloorNodeRow;
constexpr TableField kFields1[] = {Field<&R1::nodeId>(0), Field<&R1::goalKind>(4), Field<&R1::goalValue>(8),
                                   Field<&R1::style>(12)};

using R2 = TextRow;
// The text ends at 4 + 256 = 260, which is the row size given in kLayouts. A change of width here
// has to be matched there.
constexpr TableField kFields2[] = {Field<&R2::id>(0), Field<&R2::text>(4, 256)};

using R3 = BuyNewRow;
// The two texts end exactly where the next field begins: 7 + 128 = 135 and 151 + 128 = 279. That
// leaves 16 bytes for b135, and 12 for b283 up to the row size of 295.
constexpr TableField kFields3[] = {Field<&R3::entryId>(0), Field<&R3::itemKind>(2), Field<&R3::itemId>(3),
                                   Field<&R3::t7>(7, 128),   Field<&R3::b135>(135),  Field<&R3::t151>(151, 128),
                                   Field<&R3::iconId>(279),  Field<&R3::b283>(283)};

using R4 = ActiveRow;
// b8, b17 and b26 start 9 bytes apart, and 26 + 9 = 35 is the row size.
constexpr TableField kFields4[] = {Field<&R4::id>(0), Field<&R4::f2>(2),   Field<&R4::f3>(3),  Field<&R4::f7>(7),
                                   Field<&R4::b8>(8), Field<&R4::b17>(17), Field<&R4::b26>(26)};

using R5 = MatchRow;
// The widths chain from 12 up to the row size, 3956 + 200 = 4156, with one break: t340 ends at 404
// while t540 starts at 540, so 136 bytes are passed over. Widening t340 to close the gap would
// pull those bytes into its text. n76 is the one entry here read through Number, over 64 bytes
// like the texts around it.
constexpr TableField kFields5[] = {
    Field<&R5::id>(0),           Field<&R5::raceId>(4),           Field<&R5::signUpMode>(8),           Field<&R5::t12>(12, 64),
    Number<&R5::n76>(76, 64),    Field<&R5::f140>(140),       Field<&R5::signUpOptions>(144),       Field<&R5::signedUpText>(148, 64),
    Field<&R5::t212>(212, 64),   Field<&R5::t276>(276, 64),   Field<&R5::t340>(340, 64),   Field<&R5::t540>(540, 64),
    Field<&R5::t604>(604, 200),  Field<&R5::t804>(804, 64),   Field<&R5::t868>(868, 1024), Field<&R5::t1892>(1892, 200),
    Field<&R5::t2092>(2092, 200), Field<&R5::t2292>(2292, 200), Field<&R5::t2492>(2492, 200),
    Field<&R5::t2692>(2692, 200), Field<&R5::infoText>(2892, 200), Field<&R5::t3092>(3092, 64),
    Field<&R5::t3156>(3156, 200), Field<&R5::t3356>(3356, 200), Field<&R5::t3556>(3556, 200),
    Field<&R5::t3756>(3756, 200), Field<&R5::t3956>(3956, 200)};

using R6 = MatchDivisionRow;
// Four texts of 64 bytes follow the 4-byte id, and the last ends at 196 + 64 = 260, the row size.
constexpr TableField kFields6[] = {Field<&R6::id>(0), Field<&R6::leftTitle>(4, 64), Field<&R6::rightTitle>(68, 64),
                                   Field<&R6::group>(132, 64), Field<&R6::name>(196, 64)};

using R7 = SongPkgRow;
// The three texts have different widths but leave no gap: 2 + 128 = 130, 130 + 512 = 642, 642 +
// 132 = 774. Behind them, f782 and f783 are single bytes, which brings f784 back to an even
// offset.
constexpr TableField kFields7[] = {
    Field<&R7::packageId>(0), Field<&R7::t2>(2, 128), Field<&R7::t130>(130, 512), Field<&R7::t642>(642, 132),
    Field<&R7::f774>(774),    Field<&R7::f778>(778),  Field<&R7::f782>(782),      Field<&R7::f783>(783),
    Field<&R7::f784>(784),    Field<&R7::f788>(788),  Field<&R7::f790>(790),      Field<&R7::f792>(792),
    Field<&R7::f794>(794)};

using R8 = ErrorRow;
// List order and byte order differ here: code comes first in the list but lies at 48, behind the
// 48-byte name. It is also the key FindRow compares, so a lookup goes by code and not by the row's
// first bytes.
constexpr TableField kFields8[] = {Field<&R8::code>(48), Field<&R8::name>(0, 48), Field<&R8::message>(52, 512)};

using R9 = InnerPublicNotifyRow;
constexpr TableField kFields9[] = {Field<&R9::id>(0),          Field<&R9::f4>(4),           Field<&R9::f8>(8),
                                   Field<&R9::f12>(12),        Field<&R9::t16>(16, 300),    Field<&R9::t316>(316, 300),
                                   Field<&R9::t616>(616, 300), Field<&R9::f916>(916),       Field<&R9::f920>(920),
                                   Field<&R9::f924>(924)};

using R10 = MissionRow;
// style and newFlag take one byte each at 408 and 409, so sortKey starts at 410 and its 4 bytes
// end the 414-byte row.
constexpr TableField kFields10[] = {
    Field<&R10::id>(0),                     Field<&R10::name>(4, 128),       Field<&R10::titlePictureId>(132),
    Field<&R10::difficultyLabel>(136, 64),  Field<&R10::difficultyColour>(200, 192),
    Field<&R10::firstNodeId>(392),          Field<&R10::lastNodeId>(396),   Field<&R10::resettable>(400),
    Field<&R10::f404>(404),                 Field<&R10::style>(408),        Field<&R10::newFlag>(409),
    Field<&R10::sortKey>(410)};

using R11 = MarketActRow;
// Prizes repeat every 7 bytes from 131: a one-byte kind, a 2-byte id and a 4-byte count. The third
// group thus starts at 131 + 2 * 7 = 145, has its id at 146 and its count at 148, and ends with
// the row at 152. The ids state their width of 2 explicitly.
constexpr TableField kFields11[] = {
    Field<&R11::id>(0, 2),       Field<&R11::description>(2, 128), Field<&R11::prizeCount>(130),
    Field<&R11::kind1>(131),     Field<&R11::id1>(132, 2),         Field<&R11::count1>(134),
    Field<&R11::kind2>(138),     Field<&R11::id2>(139, 2),         Field<&R11::count2>(141),
    Field<&R11::kind3>(145),     Field<&R11::id3>(146, 2),         Field<&R11::count3>(148)};

// [SECTION] the song row (tables 12 and 16)
//
// Read by the song catalogue, not the shared loader.

// Ratings per key mode and difficulty: entry K is levels[K / 3][K % 3].
template <int K>
void StoreLevel(void* record, const uint8_t* src, int32_t width, RowTextArena*) {
  // K is a template argument because a store function receives no index of its own; each rating
  // therefore gets its own instance. K = 5 writes levels[1][2]. K has to stay within 0 to 8 for
  // three groups of three, and the arena goes unused since a number needs no text storage.
  static_cast<SongRecord*>(record)->levels[K / 3][K % 3] = static_cast<int32_t>(table_detail::FieldInt(src, width));
}
template <int K>
constexpr TableField Level() {
  // Ratings are 2 bytes each from 545 on: K = 5 lies at 555, and K = 8 at 561 ends at 563.
  return {545 + 2 * K, 2, &StoreLevel<K>, TableFieldKind::kInt};
}

using RS = SongRecord;
// Both song tables take this one array, so a changed offset affects tables 12 and 16 together.
// text2 ends at 481 + 64 = 545, where the ratings begin, and chartValues runs from 567 to 695,
// where shopFlag begins. Widening chartValues would make it read the shop's columns as well. The
// first four marks are 2 bytes wide, while hidden1 to hidden3 lie one byte apart.
constexpr TableField kSongFields[] = {
    Field<&RS::songId>(0, 2),    Field<&RS::extraId>(2),       Field<&RS::name>(6, 64),
    Field<&RS::resName>(70, 64), Field<&RS::artist>(134, 64),  Field<&RS::extraText>(198, 64),
    Real<&RS::realValue>(262, 64), Field<&RS::code1>(326),     Field<&RS::code2>(330),
    Field<&RS::code3>(334),      Flag<&RS::mark1>(338, 2),     Flag<&RS::mark2>(340, 2),
    Flag<&RS::mark3>(342, 2),    Number<&RS::number>(344, 64), Flag<&RS::mark4>(408, 2),
    Field<&RS::slotCode>(411),   Field<&RS::mark5>(415),       Field<&RS::mark6>(416),
    Field<&RS::text1>(417, 64),  Field<&RS::text2>(481, 64),   Level<0>(),
    Level<1>(),                  Level<2>(),                   Level<3>(),
    Level<4>(),                  Level<5>(),                   Level<6>(),
    Level<7>(),                  Level<8>(),                   Field<&RS::chartValues>(567, 128),
    Field<&RS::extraValue>(823), Flag<&RS::hidden1>(827),      Flag<&RS::hidden2>(828),
    Flag<&RS::hidden3>(829),
    // Last although it lies at 410: the table sources gained it as their
    // final column, and cells fill the fields in this order.
    Flag<&RS::raceFlag>(410),
    // The shop's columns lie in bytes the rest of the row leaves unused.
    Flag<&RS::shopFlag>(695),    Field<&RS::costKind>(696),    Field<&RS::price>(697),
    Field<&RS::secondPrice>(701)};

using R13 = InnerRaceRow;
// Both texts are 300 bytes wide, so content starts at 12 + 300 = 312 and state at 612, the last 4
// bytes of the row.
constexpr TableField kFields13[] = {Field<&R13::id>(0),          Field<&R13::order>(4),
                                    Field<&R13::kind>(8),          Field<&R13::title>(12, 300),
                                    Field<&R13::content>(312, 300), Field<&R13::state>(612)};

using R15 = LevelRow;
// Six fields at 4-byte steps fill the 24-byte row. The key is level itself, so FindRow on this
// table takes a level and returns the first row that has it.
constexpr TableField kFields15[] = {Field<&R15::level>(0), Field<&R15::f4>(4),   Field<&R15::f8>(8),
                                    Field<&R15::f12>(12),  Field<&R15::f16>(16), Field<&R15::songUnlock>(20)};

using R17 = PapaSongRow;
// The four info texts are 20 bytes each, from 268 to 348. The fields from f352 to f356 lie one
// byte apart, which puts mark at the odd offset 357, with 4 bytes left to the row's end at 361.
constexpr TableField kFields17[] = {
    Field<&R17::id>(0),          Field<&R17::f2>(2),          Field<&R17::name>(6, 64),    Field<&R17::difficulty>(70),
    Field<&R17::level>(71),      Field<&R17::resName>(72, 64), Field<&R17::singer>(136, 64), Field<&R17::t200>(200, 64),
    Field<&R17::seconds>(264),   Field<&R17::infoText1>(268, 20), Field<&R17::infoText2>(288, 20),
    Field<&R17::infoText3>(308, 20), Field<&R17::infoText4>(328, 20), Field<&R17::sortKey>(348),
    Field<&R17::f352>(352),      Field<&R17::f353>(353),      Field<&R17::f354>(354),      Field<&R17::f355>(355),
    Field<&R17::f356>(356),      Field<&R17::mark>(357)};

using R18 = RpRewardRow;
constexpr TableField kFields18[] = {Field<&R18::id>(0), Field<&R18::f2>(2), Field<&R18::text>(6, 128),
                                    Field<&R18::slot>(134), Field<&R18::f138>(138)};

using R19 = QuestConfigRow;
// name and description take 300 bytes each and end at 604. From there on fields follow at 4-byte
// steps, up to rewardAmount at 636 in a row of 640.
constexpr TableField kFields19[] = {
    Field<&R19::questId>(0),     Field<&R19::name>(4, 300),         Field<&R19::description>(304, 300),
    Field<&R19::f604>(604),      Field<&R19::f608>(608),            Field<&R19::target>(612),
    Field<&R19::f616>(616),      Field<&R19::f620>(620),            Field<&R19::f624>(624),
    Field<&R19::rewardType>(628), Field<&R19::rewardItemId>(632), Field<&R19::rewardAmount>(636)};

using R20 = LuckyItemRow;
// Two texts of 128 bytes close the row: 6 + 128 = 134 and 134 + 128 = 262.
constexpr TableField kFields20[] = {Field<&R20::id>(0), Field<&R20::f2>(2), Field<&R20::t6>(6, 128),
                                    Field<&R20::t134>(134, 128)};

// [SECTION] tables 21 to 42

using R21 = RoomRow;
// The offset of minVersion, 20, is given a second time in kLayouts as the version offset, and the
// two have to stay equal. LoadTableRows tests the raw row at that offset before any record is
// built: with client version 100, a row holding 101 is skipped and one holding 100 is kept. Row
// counts and row positions therefore cover kept rows only.
constexpr TableField kFields21[] = {Field<&R21::roomId>(0),    Field<&R21::songKind>(2),  Field<&R21::costKind>(3),
                                    Field<&R21::cost>(4),      Field<&R21::stakeKind>(8), Field<&R21::stake>(9),
                                    Field<&R21::prize>(13),    Field<&R21::f17>(17),      Field<&R21::listed>(18),
                                    Field<&R21::skillsAllowed>(19), Field<&R21::minVersion>(20)};

using R22 = ScoreExchangeRow;
// kind is a single byte, so the numbers behind it sit at 5, 9, 13 and 17. The last is minVersion,
// which ends the 21-byte row and is also the version offset.
constexpr TableField kFields22[] = {Field<&R22::id>(0),       Field<&R22::kind>(4),
                                    Field<&R22::rewardId>(5),  Field<&R22::amount>(9),
                                    Field<&R22::scoreCost>(13), Field<&R22::minVersion>(17)};

using R23 = SysParamRow;
constexpr TableField kFields23[] = {Field<&R23::id>(0), Field<&R23::value>(4)};

using R24 = CharacterRow;
// The image texts are 32 bytes apart at 516, 548 and 580, and t612 follows with the same width up
// to the row size of 644.
constexpr TableField kFields24[] = {Field<&R24::roleId>(0),
                                    Field<&R24::pictureId>(2),
                                    Field<&R24::title>(4, 256),
                                    Field<&R24::description>(260, 256),
                                    Field<&R24::noteImage1>(516, 32),
                                    Field<&R24::noteImage2>(548, 32),
                                    Field<&R24::noteImage3>(580, 32),
                                    Field<&R24::t612>(612, 32)};

using R25 = CharacterPropertyRow;
// Three 32-byte texts start at 7, 39 and 71 and end with the row at 103.
constexpr TableField kFields25[] = {Field<&R25::rowId>(0),     Field<&R25::propertyType>(2), Field<&R25::f3>(3),
                                    Field<&R25::displayId>(4), Field<&R25::signKind>(6),     Field<&R25::t7>(7, 32),
                                    Field<&R25::t39>(39, 32),     Field<&R25::t71>(71, 32)};

using R26 = SurviveActRow;
constexpr TableField kFields26[] = {Field<&R26::id>(0), Field<&R26::f4>(4), Field<&R26::f6>(6),
                                    Field<&R26::t7>(7, 256)};

using R27 = ScoreBuyRow;
// Two one-byte fields, kind and costType, shift what follows them: songId starts at 5 and price at
// 18, where its 4 bytes end the 22-byte row.
constexpr TableField kFields27[] = {Field<&R27::id>(0),           Field<&R27::kind>(4),
                                    Field<&R27::songId>(5),       Field<&R27::timeValue>(9),
                                    Field<&R27::scoreAmount>(13), Field<&R27::costType>(17),
                                    Field<&R27::price>(18)};

using R28 = TimeLimitCharacterRow;
// t6 is 22 bytes wide, which fills the space up to name at 28; name then ends the row at 28 + 256
// = 284.
constexpr TableField kFields28[] = {Field<&R28::id>(0), Field<&R28::baseRoleId>(2), Field<&R28::level>(4),
                                    Field<&R28::t6>(6, 22), Field<&R28::name>(28, 256)};

using R29 = LuckyTurntableRewardRow;
constexpr TableField kFields29[] = {Field<&R29::id>(0),       Field<&R29::rewardType>(4), Field<&R29::count>(5),
                                    Field<&R29::targetId>(9), Field<&R29::slot>(13),      Field<&R29::minVersion>(14)};

using R30 = LuckyTurntableTypeShowRow;
// The key is one byte wide, so FindRow masks the record's key to 0 to 255 but compares it with the
// caller's number unmasked. Asking for 300 or -1 finds nothing here, whatever the rows hold.
constexpr TableField kFields30[] = {Field<&R30::kind>(0), Field<&R30::name>(1, 128), Field<&R30::iconId>(129),
                                    Field<&R30::minVersion>(133)};

using R31 = ThingBuyRow;
// goodsKind and costType take one byte each, which puts itemId at 14 and cost at 23. minVersion at
// 27 fills the rest of the 31-byte row.
constexpr TableField kFields31[] = {Field<&R31::id>(0),         Field<&R31::f4>(4),
                                    Field<&R31::songId>(5),     Field<&R31::timeValue>(9),
                                    Field<&R31::goodsKind>(13), Field<&R31::itemId>(14),
                                    Field<&R31::count>(18),     Field<&R31::costType>(22),
                                    Field<&R31::cost>(23),      Field<&R31::minVersion>(27)};

using R32 = ShareRow;
// The three flags are one byte each at 5, 6 and 7, directly before the 256-byte text that ends at
// 264, where minVersion starts.
constexpr TableField kFields32[] = {Field<&R32::shareId>(0), Field<&R32::f4>(4),        Flag<&R32::flag5>(5),
                                    Flag<&R32::flag6>(6),    Flag<&R32::flag7>(7),      Field<&R32::t8>(8, 256),
                                    Field<&R32::minVersion>(264)};

using R33 = MapRow;
// Unlike in the other tables with a version offset, minVersion does not end the row: playStyle
// follows it at 53. The version offset is therefore 49 and cannot be worked out as the row size
// less 4, which would give 53.
constexpr TableField kFields33[] = {
    Field<&R33::rowId>(0),       Field<&R33::level>(4),       Field<&R33::starsToUnlock>(8), Field<&R33::stepValue>(12),
    Field<&R33::step>(13),       Field<&R33::floorNumber>(17), Field<&R33::goalKind>(21),     Field<&R33::goalValue>(25),
    Field<&R33::songId>(29),     Field<&R33::difficulty>(33), Field<&R33::flag>(37),          Field<&R33::keyMode>(41),
    Field<&R33::rankRenewal>(45), Field<&R33::minVersion>(49), Field<&R33::playStyle>(53)};

using R34 = AreaRow;
constexpr TableField kFields34[] = {Field<&R34::areaId>(0), Field<&R34::t2>(2, 24), Field<&R34::minVersion>(26)};

using R35 = NobleRow;
// entries starts at 74, right behind the single byte of usedEntries, and 3915 bytes lie between
// there and minVersion at 3989. A change to the size of that block moves minVersion, the version
// offset and the row size of 3993 together.
constexpr TableField kFields35[] = {Field<&R35::level>(0),  Field<&R35::name>(1, 64),     Field<&R35::f65>(65),
                                    Field<&R35::f69>(69),   Field<&R35::usedEntries>(73), Field<&R35::entries>(74),
                                    Field<&R35::minVersion>(3989)};

using R37 = NobleGiftRow;
// There is no list for table 36, which has no loader and only holds its place so that this table
// keeps the number 37. b259 has 45 bytes up to the row's end at 304.
constexpr TableField kFields37[] = {Field<&R37::giftId>(0), Field<&R37::t2>(2, 256), Field<&R37::f258>(258),
                                    Field<&R37::b259>(259)};

using R38 = GuildActivityRow;
// The id is a single byte, so FindRow compares 8 bits of it. t2 and t66 meet at 66 and end at 322;
// minVersion at 328 closes the 332-byte row.
constexpr TableField kFields38[] = {Field<&R38::id>(0),     Field<&R38::f1>(1),     Field<&R38::t2>(2, 64),
                                    Field<&R38::t66>(66, 256), Field<&R38::f322>(322), Field<&R38::f326>(326),
                                    Field<&R38::f327>(327), Field<&R38::minVersion>(328)};

using R39 = GuildSongRow;
constexpr TableField kFields39[] = {Field<&R39::id>(0),   Field<&R39::f4>(4),   Field<&R39::f8>(8),
                                    Field<&R39::f12>(12), Field<&R39::f16>(16), Field<&R39::f20>(20),
                                    Field<&R39::minVersion>(24)};

using R40 = StarMallExchangeRow;
// rewardType is one byte, so rewardId lies at 13 and rewardName runs from 17 to 81. The key is id
// at 0, so a search by exchangeId has to walk the rows instead of using FindRow.
constexpr TableField kFields40[] = {
    Field<&R40::id>(0),        Field<&R40::mallGroup>(4),        Field<&R40::exchangeId>(8),
    Field<&R40::rewardType>(12), Field<&R40::rewardId>(13),      Field<&R40::rewardName>(17, 64),
    Field<&R40::f81>(81),      Field<&R40::starPrice>(85),       Field<&R40::minVersion>(89)};

using R41 = DailyActiveRow;
// b69 and b85 have 16 bytes each before the next field: 69 + 16 = 85 and 85 + 16 = 101, where
// minVersion starts.
constexpr TableField kFields41[] = {Field<&R41::id>(0),   Field<&R41::t4>(4, 64), Field<&R41::f68>(68),
                                    Field<&R41::b69>(69), Field<&R41::b85>(85),   Field<&R41::minVersion>(101)};

using R42 = MedalRow;
// iconName has room for 16 bytes, from 72 to minVersion at 88.
constexpr TableField kFields42[] = {Field<&R42::id>(0), Field<&R42::name>(4, 64), Field<&R42::starNeeded>(68),
                                    Field<&R42::iconName>(72, 16), Field<&R42::minVersion>(88)};

// [SECTION] the list

const std::array<TableLayout, kTableCount> kLayouts = {
    MakeLayout<R0, &R0::rewardId>("vireo.floorreward_client", 4, 9, -1, kFields0),
    MakeLayout<R1, &R1::nodeId>("vireo.floornode_client", 4, 16, -1, kFields1),
    MakeLayout<R2, &R2::id>("vireo_txt_client", 4, 260, -1, kFields2),
    MakeLayout<R3, &R3::entryId>("vireo_buynew_client", 2, 295, -1, kFields3),
    MakeLayout<R4, &R4::id>("vireo.active_client", 2, 35, -1, kFields4),
    MakeLayout<R5, &R5::id>("vireo_match_client", 4, 4156, -1, kFields5),
    MakeLayout<R6, &R6::id>("vireo_match_division_client", 4, 260, -1, kFields6),
    MakeLayout<R7, &R7::packageId>("vireo_SongPkg_client", 2, 808, -1, kFields7),
    MakeLayout<R8, &R8::code>("errno_main_client", 4, 564, -1, kFields8),
    MakeLayout<R9, &R9::id>("vireo.innerpublicnotify_client", 4, 928, -1, kFields9),
    MakeLayout<R10, &R10::id>("vireo.mission_client", 4, 414, -1, kFields10),
    MakeLayout<R11, &R11::id>("vireo.marketact_client", 2, 152, -1, kFields11),
    ReadElsewhere("vireo_song_client", 4, SongCatalog::kRowSize, kSongFields),
    MakeLayout<R13, &R13::id>("vireo.innerrace_client", 4, 616, -1, kFields13),
    NoLoader("GameInfo", 4, 0),
    MakeLayout<R15, &R15::level>("vireo_level_client", 4, 24, -1, kFields15),
    ReadElsewhere("vireo_songlevel_client", 4, SongCatalog::kRowSize, kSongFields),
    MakeLayout<R17, &R17::id>("vireo_papasong_client", 2, 361, -1, kFields17),
    MakeLayout<R18, &R18::id>("vireo_rpreward_client", 2, 142, -1, kFields18),
    MakeLayout<R19, &R19::questId>("vireo_questconfig_client", 4, 640, -1, kFields19),
    MakeLayout<R20, &R20::id>("vireo_luckyitem_client", 2, 262, -1, kFields20),
    MakeLayout<R21, &R21::roomId>("vireo_room_client", 2, 24, 20, kFields21),
    MakeLayout<R22, &R22::id>("vireo_scoreexchange_client", 4, 21, 17, kFields22),
    MakeLayout<R23, &R23::id>("vireo_SysParam_client", 4, 8, -1, kFields23),
    MakeLayout<R24, &R24::roleId>("vireo.character_client", 2, 644, -1, kFields24),
    MakeLayout<R25, &R25::rowId>("vireo.characterproperty_client", 2, 103, -1, kFields25),
    MakeLayout<R26, &R26::id>("vireo.surviveact_client", 4, 263, -1, kFields26),
    MakeLayout<R27, &R27::id>("vireo.scorebuy_client", 4, 22, -1, kFields27),
    MakeLayout<R28, &R28::id>("vireo.timelimitcharacter_client", 2, 284, -1, kFields28),
    MakeLayout<R29, &R29::id>("vireo.luckyturntablereward_client", 4, 18, 14, kFields29),
    MakeLayout<R30, &R30::kind>("vireo.luckyturntabletypeshow_client", 1, 137, 133, kFields30),
    MakeLayout<R31, &R31::id>("vireo.thingbuy_client", 4, 31, 27, kFields31),
    MakeLayout<R32, &R32::shareId>("vireo_share_client", 4, 268, 264, kFields32),
    MakeLayout<R33, &R33::rowId>("vireo_Map_client", 4, 57, 49, kFields33),
    MakeLayout<R34, &R34::areaId>("vireo.area_client", 1, 30, 26, kFields34),
    MakeLayout<R35, &R35::level>("vireo_noble_client", 1, 3993, 3989, kFields35),
    NoLoader("", 4, 0),
    MakeLayout<R37, &R37::giftId>("vireo_noble_gift_client", 2, 304, -1, kFields37),
    MakeLayout<R38, &R38::id>("vireo_guildactivity_client", 1, 332, 328, kFields38),
    MakeLayout<R39, &R39::id>("vireo_guild_song_client", 4, 28, 24, kFields39),
    MakeLayout<R40, &R40::id>("vireo_starmall_exchange_client", 4, 93, 89, kFields40),
    MakeLayout<R41, &R41::id>("vireo_dailyactive_client", 4, 105, 101, kFields41),
    MakeLayout<R42, &R42::id>("vireo_medal_client", 4, 92, 88, kFields42),
};

}  // namespace

// Gives null for a number outside 0 to kTableCount - 1, so -1 and 43 are both refused. Loops that
// stay inside that range, as in FilesListedBy and ReadTableIndex, use the result without a null
// check and depend on this. The pointer leads into the constant list itself: the caller does not
// free it, and a TableSlot may keep it to destroy its records later.
const TableLayout* GetTableLayout(int32_t index) {
  if (index < 0 || index >= kTableCount) return nullptr;
  return &kLayouts[static_cast<size_t>(index)];
}

}  // namespace GamePlay

// Client records of the data tables, one struct per table index. The first
// member is the table's key. Members whose use no screen has fixed yet are
// named after their byte offset in the file row (f5 = the value at offset
// 5, t12 = the text at offset 12, b135 = the bytes at offset 135). Each
// struct's row layout (where each member comes from) is in
// table_layouts.cpp, next to the key width and the file row size. Texts are
// RowTexts held by the table's slot: they live exactly as long as the row.
//
// [SECTION] tables 0 to 11, 13, 15, 17 to 20
// [SECTION] tables 21 to 35, 37 to 42
#pragma once

#include <array>
#include <cstdint>

#include "data/row_text.h"
#include "platform/byte_reader.h"

namespace GamePlay {

// Table indexes that the game names.
enum TableIndex : int32_t {
  kTableFloorReward = 0,
  kTableFloorNode = 1,
  kTableText = 2,
  kTableBuyNew = 3,
  kTableActive = 4,
  kTableMatch = 5,
  kTableMatchDivision = 6,
  kTableSongPkg = 7,
  kTableError = 8,
  kTableInnerPublicNotify = 9,
  kTableMission = 10,
  kTableMarketAct = 11,
  kTableSong = 12,
  kTableInnerRace = 13,
  kTableGameInfo = 14,
  kTableLevel = 15,
  kTableSongLevel = 16,
  kTablePapaSong = 17,
  kTableRpReward = 18,
  kTableQuestConfig = 19,
  kTableLuckyItem = 20,
  kTableRoom = 21,
  kTableScoreExchange = 22,
  kTableSysParam = 23,
  kTableCharacter = 24,
  kTableCharacterProperty = 25,
  kTableSurviveAct = 26,
  kTableScoreBuy = 27,
  kTableTimeLimitCharacter = 28,
  kTableLuckyTurntableReward = 29,
  kTableLuckyTurntableTypeShow = 30,
  kTableThingBuy = 31,
  kTableShare = 32,
  kTableMap = 33,
  kTableArea = 34,
  kTableNoble = 35,
  kTableNobleGift = 37,
  kTableGuildActivity = 38,
  kTableGuildSong = 39,
  kTableStarMallExchange = 40,
  kTableDailyActive = 41,
  kTableMedal = 42,
  kTableCount = 43,
};

template <size_t N>
using TableBytes = std::array<uint8_t, N>;

// [SECTION] tables 0 to 11, 13, 15, 17 to 20

struct FloorRewardRow {
  static constexpr int32_t kTable = 0;
  int32_t rewardId;
  uint8_t kind;  // a reward kind of the reward box (1 gold ... 11 score)
  int32_t amount;
};

struct FloorNodeRow {
  static constexpr int32_t kTable = 1;
  int32_t nodeId;
  int32_t goalKind;
  int32_t goalValue;
  int32_t style;  // 0 plain, 1 to 3 a note effect, 4 mirrored lanes
};

struct TextRow {
  static constexpr int32_t kTable = 2;
  int32_t id;
  RowText text;
};

struct BuyNewRow {
  static constexpr int32_t kTable = 3;
  uint16_t entryId;
  uint8_t itemKind;
  int32_t itemId;
  RowText t7;
  TableBytes<16> b135;
  RowText t151;
  int32_t iconId;  // the item's icon picture number
  TableBytes<12> b283;
};

struct ActiveRow {
  static constexpr int32_t kTable = 4;
  uint16_t id;
  uint8_t f2;
  int32_t f3;
  uint8_t f7;
  TableBytes<9> b8;
  TableBytes<9> b17;
  TableBytes<9> b26;
};

// A race row: its key is race phase + 10 x division id.
struct MatchRow {
  static constexpr int32_t kTable = 5;
  int32_t id;
  int32_t raceId;      // equal for every row of one race
  int32_t signUpMode;  // 1 automatic, 3 through the division popup, else a prompt
  RowText t12;
  int32_t n76;  // the decimal number written as text at offset 76
  int32_t f140;
  int32_t signUpOptions;  // 1 or 2
  RowText signedUpText, t212, t276, t340;
  RowText t540, t604, t804, t868;
  RowText t1892, t2092, t2292, t2492, t2692, infoText, t3092;
  RowText t3156, t3356, t3556, t3756;
  RowText t3956;  // the title the race ranking shows
};

// A race division, listed in the division popup under its group.
struct MatchDivisionRow {
  static constexpr int32_t kTable = 6;
  int32_t id;  // the division id; division id x 10 is its race key in the sign-up phase
  RowText leftTitle, rightTitle;  // the popup's two list titles
  RowText group, name;
};

struct SongPkgRow {
  static constexpr int32_t kTable = 7;
  uint16_t packageId;
  RowText t2;
  RowText t130;
  RowText t642;
  int32_t f774;
  int32_t f778;
  uint8_t f782;
  uint8_t f783;
  int32_t f784;
  uint16_t f788, f790, f792, f794;
};

struct ErrorRow {
  static constexpr int32_t kTable = 8;
  int32_t code;
  RowText name;     // the text at offset 0
  RowText message;  // the text shown to the player
};

struct InnerPublicNotifyRow {
  static constexpr int32_t kTable = 9;
  int32_t id;
  int32_t f4, f8, f12;
  RowText t16, t316, t616;
  int32_t f916, f920, f924;
};

// A short floor: its name, title picture, difficulty label and colour
// (hexadecimal digits), the range of floor nodes it climbs, whether it can
// be reset, its style (1 blue, else yellow), its new mark and its sort key.
struct MissionRow {
  static constexpr int32_t kTable = 10;
  int32_t id;
  RowText name;
  int32_t titlePictureId;
  RowText difficultyLabel;
  RowText difficultyColour;
  int32_t firstNodeId;
  int32_t lastNodeId;
  uint8_t resettable;
  int32_t f404;
  uint8_t style;
  uint8_t newFlag;
  int32_t sortKey;
  // Never below 0 (nor overflowing), whatever the range says.
  int32_t NodeCount() const {
    const int64_t n = int64_t{lastNodeId} - firstNodeId + 1;
    return n < 0 ? 0 : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  }
};

// A system mail the server names by id, with up to three prizes.
struct MarketActRow {
  static constexpr int32_t kTable = 11;
  struct Prize {
    int32_t kind;
    int32_t id;
    int32_t count;
  };
  int32_t id;  // 16 bits in the file, held wider
  RowText description;
  uint8_t prizeCount;  // 0 to 3; a larger count is read as 3
  // Each prize: kind (8 bits), id (16 bits, held wider), count.
  uint8_t kind1;
  int32_t id1;
  int32_t count1;
  uint8_t kind2;
  int32_t id2;
  int32_t count2;
  uint8_t kind3;
  int32_t id3;
  int32_t count3;
  int32_t PrizeCount() const { return prizeCount > 3 ? 3 : prizeCount; }
  Prize PrizeAt(int32_t i) const {
    if (i == 0) return {kind1, id1, count1};
    if (i == 1) return {kind2, id2, count2};
    return {kind3, id3, count3};
  }
};

// A race notice; its id is the division id the notice leads to.
struct InnerRaceRow {
  static constexpr int32_t kTable = 13;
  int32_t id;
  int32_t order;
  int32_t kind;  // 1 text notice, else a picture notice
  RowText title;
  RowText content;  // the text, or the picture's address
  int32_t state;    // 2: not listed
};

struct LevelRow {
  static constexpr int32_t kTable = 15;
  int32_t level;
  int32_t f4, f8, f12, f16;
  int32_t songUnlock;  // 1: reaching this level unlocks a song
};

struct PapaSongRow {
  static constexpr int32_t kTable = 17;
  uint16_t id;       // song id; a song's difficulties share it
  int32_t f2;
  RowText name;      // UTF-8
  uint8_t difficulty;  // 1 easy, 2 normal, 3 hard
  uint8_t level;     // rating, from 1
  RowText resName;   // folder and file stem of the song's audio, charts, pictures
  RowText singer;    // UTF-8
  RowText t200;
  int32_t seconds;   // the song's length
  RowText infoText1, infoText2, infoText3, infoText4;
  int32_t sortKey;   // list order: positive keys first, ascending
  uint8_t f352, f353, f354, f355, f356;
  int32_t mark;      // state of the list row's mark picture
};

// A reward of the PaPa random luck, found by its place in the table.
struct RpRewardRow {
  static constexpr int32_t kTable = 18;
  int16_t id;
  int32_t f2;
  RowText text;  // UTF-8, what the luck window shows
  int32_t slot;  // the ring tile lit for it, 1 to 15
  int32_t f138;
};

struct QuestConfigRow {
  static constexpr int32_t kTable = 19;
  int32_t questId;
  RowText name;
  RowText description;
  int32_t f604, f608;
  int32_t target;  // the progress at which the quest is complete
  int32_t f616, f620, f624;
  int32_t rewardType;  // 1 gold, 2 energy, 5 item, 6 experience, 7 diamond
  int32_t rewardItemId;
  int32_t rewardAmount;
};

struct LuckyItemRow {
  static constexpr int32_t kTable = 20;
  uint16_t id;
  int32_t f2;
  RowText t6, t134;
};

// [SECTION] tables 21 to 35, 37 to 42

struct RoomRow {
  static constexpr int32_t kTable = 21;
  uint16_t roomId;        // the room type; 10 is the guild match room
  uint8_t songKind;       // 1 key-mode song of the catalogue, 2 PaPa song
  uint8_t costKind;       // 1 gold, 7 diamonds
  int32_t cost;
  uint8_t stakeKind;      // 1 gold, 7 diamonds
  int32_t stake;
  int32_t prize;          // before the role's bonus
  uint8_t f17;
  uint8_t listed;         // 0: not offered on the room list
  uint8_t skillsAllowed;  // 0: role skills are blocked in matches of this room
  int32_t minVersion;
};

struct ScoreExchangeRow {
  static constexpr int32_t kTable = 22;
  int32_t id;
  uint8_t kind;      // a reward kind of the reward box (3, 8, 9, 10)
  int32_t rewardId;  // the song or role given
  int32_t amount;    // days of a time-limited reward
  int32_t scoreCost;
  int32_t minVersion;
};

struct SysParamRow {
  static constexpr int32_t kTable = 23;
  int32_t id;
  int32_t value;
};

struct CharacterRow {
  static constexpr int32_t kTable = 24;
  uint16_t roleId;
  uint16_t pictureId;
  RowText title, description;
  RowText noteImage1, noteImage2, noteImage3;  // file names without ".png"
  RowText t612;
};

struct CharacterPropertyRow {
  static constexpr int32_t kTable = 25;
  uint16_t rowId;
  uint8_t propertyType, f3;
  uint16_t displayId;  // the property's icon picture number
  uint8_t signKind;    // 2 "+", 3 "-", 4 no sign
  RowText t7, t39, t71;
};

struct SurviveActRow {
  static constexpr int32_t kTable = 26;
  int32_t id;
  int16_t f4;
  uint8_t f6;
  RowText t7;
};

struct ScoreBuyRow {
  static constexpr int32_t kTable = 27;
  int32_t id;           // the offer; rows below 1 are not offered
  uint8_t kind;
  int32_t songId;       // the song shown with the offer
  int32_t timeValue;
  int32_t scoreAmount;  // versus score the offer brings
  uint8_t costType;     // 2 and 3 pick the currency's picture
  int32_t price;
};

struct TimeLimitCharacterRow {
  static constexpr int32_t kTable = 28;
  uint16_t id;
  uint16_t baseRoleId;  // a key of table 24
  uint16_t level;
  RowText t6;
  RowText name;
};

// A prize of the wheel of fortune and the slot (1 to 8) it stops at.
struct LuckyTurntableRewardRow {
  static constexpr int32_t kTable = 29;
  int32_t id;
  uint8_t rewardType;  // 3 song, 5 item, 8 song for a time, 9 role, 10 role for a time; else by slot
  int32_t count;
  int32_t targetId;  // the song, item or role
  uint8_t slot;
  int32_t minVersion;
};

// A slot of the wheel of fortune: its name and its picture number.
struct LuckyTurntableTypeShowRow {
  static constexpr int32_t kTable = 30;
  uint8_t kind;
  RowText name;
  int32_t iconId;
  int32_t minVersion;
};

// A key shop offer; rows with an id of 0 or less are not offered.
struct ThingBuyRow {
  static constexpr int32_t kTable = 31;
  int32_t id;
  uint8_t f4;
  int32_t songId;     // the song shown with the offer
  int32_t timeValue;  // days, shown through a text
  uint8_t goodsKind;  // 5: an item of the buy list
  int32_t itemId;     // matched against the buy list's item ids
  int32_t count;
  uint8_t costType;   // 2 gold, 3 diamonds
  int32_t cost;
  int32_t minVersion;
};

struct ShareRow {
  static constexpr int32_t kTable = 32;
  int32_t shareId;
  uint8_t f4;
  uint8_t flag5, flag6, flag7;  // 0 or 1
  RowText t8;
  int32_t minVersion;
};

struct MapRow {
  static constexpr int32_t kTable = 33;
  int32_t rowId;
  int32_t level;
  int32_t starsToUnlock;  // stars required to unlock the next step; 0: none
  uint8_t stepValue;
  int32_t step;  // within the level, counted from 1
  // The friends' floor the step plays.
  int32_t floorNumber;
  int32_t goalKind, goalValue;  // as ScoreCalculator::FormatRequirement takes them
  int32_t songId;
  int32_t difficulty;  // 1 easy, 2 normal, 3 hard
  int32_t flag;        // a gift marks the step until it is passed
  int32_t keyMode;     // 1 four keys, 2 five keys, 3 six keys
  int32_t rankRenewal;  // non-zero: the step's ranking is renewed from time to time
  int32_t minVersion;
  int32_t playStyle;  // 0 none, 1 to 3 a note effect, 4 mirror

  int32_t GoalKind() const { return goalKind; }
  int32_t GoalValue() const { return goalValue; }
  int32_t FloorNumber() const { return floorNumber; }
};

struct AreaRow {
  static constexpr int32_t kTable = 34;
  int16_t areaId;  // found by its low byte
  RowText t2;
  int32_t minVersion;
};

struct NobleRow {
  static constexpr int32_t kTable = 35;
  static constexpr int32_t kEntries = 15;
  static constexpr int32_t kEntrySize = 261;
  uint8_t level;
  RowText name;
  int32_t f65;
  int32_t f69;
  uint8_t usedEntries;
  TableBytes<kEntries * kEntrySize> entries;  // each: u8 key, i32 value, then bytes of its own
  int32_t minVersion;

  uint8_t EntryKey(int32_t i) const { return entries[static_cast<size_t>(i) * kEntrySize]; }
  // 0 for an entry past the block.
  int32_t EntryValue(int32_t i) const {
    return lb::ByteReader(entries.data(), entries.size()).I32At(static_cast<size_t>(i) * kEntrySize + 1);
  }
};

struct NobleGiftRow {
  static constexpr int32_t kTable = 37;
  uint16_t giftId;
  RowText t2;
  uint8_t f258;
  TableBytes<45> b259;  // five entries of 9 bytes
};

struct GuildActivityRow {
  static constexpr int32_t kTable = 38;
  uint8_t id;
  uint8_t f1;
  RowText t2, t66;
  int32_t f322;
  uint8_t f326, f327;
  int32_t minVersion;
};

struct GuildSongRow {
  static constexpr int32_t kTable = 39;
  int32_t id;
  int32_t f4, f8, f12, f16, f20;  // song id, difficulty 1-3, key mode 1-3, target kind, target value
  int32_t minVersion;

  int32_t TargetKind() const { return f16; }
  int32_t TargetValue() const { return f20; }
};

struct StarMallExchangeRow {
  static constexpr int32_t kTable = 40;
  int32_t id;
  int32_t mallGroup;   // the mall's period; only the current group is offered
  int32_t exchangeId;  // once per group
  uint8_t rewardType;  // 3 and 8 songs, shown by their cover; others by icon
  int32_t rewardId;
  RowText rewardName;
  int32_t f81;
  int32_t starPrice;
  int32_t minVersion;
};

struct DailyActiveRow {
  static constexpr int32_t kTable = 41;
  int32_t id;
  RowText t4;
  uint8_t f68;
  TableBytes<16> b69, b85;
  int32_t minVersion;
};

struct MedalRow {
  static constexpr int32_t kTable = 42;
  int32_t id;
  RowText name;
  int32_t starNeeded;
  RowText iconName;  // the icon's file stem under res/icon/honor/
  int32_t minVersion;
};

}  // namespace GamePlay

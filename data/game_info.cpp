// The game information file "GameInfo.xml": every key described once, as
// (name, kind, field), and read by one walk.
#include <tinyxml.h>

#include <cstdio>
#include <variant>

#include "data/game_config.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "platform/xml_file.h"

namespace GamePlay {

// Assigning a fresh GameInfo first puts each member back to its declared default, so the lines
// below only list the fields that start at something else. ReadGameInfoRest writes a field only
// when its key has text in the file, so for absent keys these values stay in force. It must
// therefore run before the read; run afterwards it would wipe what was read.
void GameInfo::SetStartValues() {
  *this = GameInfo{};
  PaPaModeEnterLevel = 1;
  LockCoinPapaMode = 1000;
  PvpEnterLevel = 1;
  SharePaPaStartLvlEasy = 4;
  SharePaPaStartLvlNormal = 3;
  SharePaPaStartLvlHard = 2;
  PvpScoreRewardNeedScoreNum = 588;
  CongfigRefreshDuration = 10;
  RankRenewHour = 6;
  PaPaMissReduceStarValue = 18;
  PapaAddtionStarMaxLevel = 3;
  PapaAddtionStarNum = 36;
  m_iNRCancel = 10;
  MainPageRankType0 = 11;
  MainPageRankType1 = 12;
}

namespace {

// [SECTION] the keys

enum class Kind {
  kInt,           // atoi reading into an int field
  kFlag,          // true exactly when the number is 1
  kString,        // the text into a string field
  kWide,          // GameInfoTextTable
  kUtf8,          // GameInfoStringTable
  kIntAndUtf8,    // both an int field and GameInfoStringTable
};

// One row of the table. The member pointer in field has to match kind, because the reader picks
// the alternative with std::get by kind and a mismatch throws std::bad_variant_access. The kinds
// that only fill a text table hold std::monostate.
struct Key {
  const char* name;
  Kind kind;
  std::variant<std::monostate, int32_t GameInfo::*, bool GameInfo::*, std::string GameInfo::*> field;
};

// The macro argument serves as both the element name and the member name, so LB_INT(PvpEnterLevel)
// gives {"PvpEnterLevel", Kind::kInt, &GameInfo::PvpEnterLevel}. Renaming the member thus changes
// the key looked up in the file. A string member passed to LB_INT still compiles, since the
// variant takes its type from the pointer, and fails only when the key is read.
#define LB_INT(k) {#k, Kind::kInt, &GameInfo::k}
#define LB_SHARE(k) {#k, Kind::kIntAndUtf8, &GameInfo::k}
#define LB_STR(k) {#k, Kind::kString, &GameInfo::k}
// The empty braces leave field at std::monostate: GameInfo needs no member of that name, and the
// text is found in the table under the key's name.
#define LB_WIDE(k) {#k, Kind::kWide, {}}
#define LB_UTF8(k) {#k, Kind::kUtf8, {}}

// Rows are looked up by name, so neither their order nor the order in the file matters. A new key
// takes one row here and, for a text key, a new number in the assertions below.
constexpr Key kKeys[] = {
    // Unlock rules and mode entry.
    LB_INT(LockEasyToNormal), LB_INT(LockNormalToHard), LB_INT(LockCoinEasyToNormal), LB_INT(LockCoinNormalToHard),
    LB_INT(Lock4To5), LB_INT(Lock5To6), LB_INT(PaPaModeEnterLevel), LB_INT(LockCoinPapaMode), LB_INT(PvpEnterLevel),
    // Share thresholds: the twelve share icon keys are numbers and texts.
    LB_SHARE(ShareIconSummarizeStartLvl1), LB_SHARE(ShareIconSummarizeEndLvl1), LB_SHARE(ShareIconSummarizeStartLvl2),
    LB_SHARE(ShareIconSummarizeEndLvl2), LB_SHARE(ShareIconSummarizeStartLvl3), LB_SHARE(ShareIconSummarizeEndLvl3),
    LB_SHARE(ShareIconSummarize1), LB_SHARE(ShareIconSummarize2), LB_SHARE(ShareIconSummarize3),
    LB_SHARE(ShareIconFloorSum), LB_SHARE(ShareIconFloorReward), LB_SHARE(ShareIconRank),
    LB_INT(SharePaPaStartLvlEasy), LB_INT(SharePaPaStartLvlNormal), LB_INT(SharePaPaStartLvlHard),
    LB_INT(PvpScoreRewardNeedScoreNum),
    // Update offer, login banner and versions.
    LB_INT(IOSUpdateType), LB_STR(IOSUpdateURL), LB_STR(AndroidUpdateURL), LB_STR(IOSUpdateVersion),
    LB_STR(AndroidUpdateVersion), LB_INT(AndroidUpdateType), LB_INT(LoginTag), LB_STR(LoingTagUrl),
    LB_INT(MD5Version), LB_INT(BulletinVersion), LB_STR(EvalutionUrl), LB_STR(MicroBlog),
    // Timing, ranks, downloads and play constants.
    LB_INT(CongfigRefreshDuration), LB_INT(RankRenewHour), LB_STR(WeekFloorRefreashTextNew), LB_STR(ShowFloorHelp),
    {"DownloadNoWifi", Kind::kFlag, &GameInfo::DownloadNoWifi}, LB_INT(LoadingTipCount),
    LB_INT(PaPaMissReduceStarValue), LB_INT(PapaAddtionStarMaxLevel), LB_INT(PapaAddtionStarNum), LB_INT(m_iNRCancel),
    LB_INT(MainPageRankType0), LB_INT(MainPageRankType1),
    // Wide texts: tips, the race song list, game-over tips.
    LB_WIDE(SelectLineTip), LB_WIDE(GalaSelectLineTip), LB_WIDE(GalaTips), LB_WIDE(MusicListForRaceLabel5),
    LB_WIDE(MusicListForRaceTime), LB_WIDE(MusicListForRaceAllTime), LB_WIDE(MusicListForRaceAllSong),
    LB_WIDE(MusicListForRaceNext), LB_WIDE(MusicListForRaceAllDesc), LB_WIDE(MusicListForRaceAllTimeDesc),
    LB_WIDE(MusicListForRaceAllSongDesc), LB_WIDE(MusicListForRaceAllReward), LB_WIDE(MusicListForRace32to16Desc),
    LB_WIDE(MusicListForRace32to16TimeDesc), LB_WIDE(MusicListForRace32to16SongDesc),
    LB_WIDE(MusicListForRace32to16Reward), LB_WIDE(MusicListForRace16to8Desc), LB_WIDE(MusicListForRace16to8TimeDesc),
    LB_WIDE(MusicListForRace16to8SongDesc), LB_WIDE(MusicListForRace16to8Reward), LB_WIDE(GameOverTipPer30),
    LB_WIDE(GameOverTipPer50), LB_WIDE(GameOverTipPer60), LB_WIDE(GameOverTipPer80), LB_WIDE(GameOverTipPer90),
    LB_WIDE(LumoQun),
    // UTF-8 texts: lock tips.
    LB_UTF8(Lock4To5Tip), LB_UTF8(Lock5To6Tip), LB_UTF8(LockEasyToNormalTip), LB_UTF8(LockNormalToHardTip),
    LB_UTF8(Lock4To5AlertTip), LB_UTF8(Lock5To6AlertTip), LB_UTF8(LockEasyToNormalAlertTip),
    LB_UTF8(LockNormalToHardAlertTip),
    // Share contents.
    LB_UTF8(ShareContentcomparenrfriend1), LB_UTF8(ShareContentcomparenrfriend2), LB_UTF8(ShareContentcomparenr1),
    LB_UTF8(ShareContentcomparenr2), LB_UTF8(ShareContentcomparelumo1), LB_UTF8(ShareContentcomparelumo2),
    LB_UTF8(ShareContentsummarizenrfriend1), LB_UTF8(ShareContentsummarizenrfriend2),
    LB_UTF8(ShareContentsummarizenr1), LB_UTF8(ShareContentsummarizelumo1), LB_UTF8(ShareContentsummarizelumo2),
    LB_UTF8(ShareContentfloorsumnrfriend1), LB_UTF8(ShareContentfloorsumnrfriend2),
    LB_UTF8(ShareContentfloorsumnrfriend3), LB_UTF8(ShareContentfloorsumnr1), LB_UTF8(ShareContentfloorsumnr2),
    LB_UTF8(ShareContentfloorsumnr3), LB_UTF8(ShareContentfloorsumlumo1), LB_UTF8(ShareContentfloorsumlumo2),
    LB_UTF8(ShareContentfloorsumlumo3), LB_UTF8(ShareContentfloorrewardnrfriend1),
    LB_UTF8(ShareContentfloorrewardnrfriend2), LB_UTF8(ShareContentfloorrewardnr1),
    LB_UTF8(ShareContentfloorrewardnr2), LB_UTF8(ShareContentfloorrewardlumo1), LB_UTF8(ShareContentfloorrewardlumo2),
    LB_UTF8(ShareContentinvitenrfriend1), LB_UTF8(ShareContentinvitenr1), LB_UTF8(ShareContentinvitelumo1),
    LB_UTF8(ShareContentranknrfriend1), LB_UTF8(ShareContentranknr1), LB_UTF8(ShareContentranklumo1),
    LB_UTF8(ShareContentFloorranknrfriend1), LB_UTF8(ShareContentFloorranknr1), LB_UTF8(ShareContentFloorranklumo1),
    LB_UTF8(ShareContentShortFloorranknrfriend), LB_UTF8(ShareContentShortFloorranknr),
    LB_UTF8(ShareContentShortFloorranklumo), LB_UTF8(ShareContentLvlnrfriend), LB_UTF8(ShareContentLvlnr),
    LB_UTF8(ShareContentLvllumo), LB_UTF8(ShareContentbrume), LB_UTF8(ShareContentRankChange),
    LB_UTF8(ShareContentCompareSingle1), LB_UTF8(ShareContentCompareSingle2),
    // Share jump addresses and the dynamic-login notice.
    LB_UTF8(NRShareGotoUrl), LB_UTF8(LumoShareGotoUrl), LB_UTF8(BothDynamicDisabledTip), LB_UTF8(LumoDynamicDisabledTip),
    LB_UTF8(NRDynamicDisabledTip), LB_UTF8(DynamicExit), LB_UTF8(DynamicContinue),
};

#undef LB_INT
#undef LB_SHARE
#undef LB_STR
#undef LB_WIDE
#undef LB_UTF8

// 45 share contents, 8 lock tips, 2 addresses, 5 dynamic-login texts and
// the 12 share icon values make the 72 UTF-8 keys.
constexpr size_t CountKind(Kind a, Kind b) {
  // Two kinds can be given because two of them fill the same table. A row matching both counts
  // once, so passing the same kind twice simply counts that kind.
  size_t n = 0;
  for (const Key& k : kKeys) n += (k.kind == a || k.kind == b) ? 1 : 0;
  return n;
}
// Stops the build when a text row is added or lost without its number being updated: 60 rows of
// kUtf8 and 12 of kIntAndUtf8 make 72.
static_assert(CountKind(Kind::kUtf8, Kind::kIntAndUtf8) == 72, "the UTF-8 text keys");
static_assert(CountKind(Kind::kWide, Kind::kWide) == 26, "the wide text keys");

// The first child of that name with text, or null.
const char* TextOf(const TiXmlElement* root, const char* name) {
  // Looks at the first element of the name and at no later one. GetText gives null for an empty
  // element, so an empty key is treated like an absent one. The returned pointer belongs to the
  // document and lasts only as long as it does.
  const TiXmlElement* e = root->FirstChildElement(name);
  return e ? e->GetText() : nullptr;
}

}  // namespace

// [SECTION] the reader

bool GameConfig::ReadGameInfoRest(const std::string& path) {
  // Both tables are filled with emplace, which keeps an existing entry, so without clearing them a
  // second read would keep the old texts. A failed load leaves them empty, while the fields of
  // info stay as they were.
  GameInfoTextTable.clear();
  GameInfoStringTable.clear();
  FloorHelpPending = false;
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, path)) return false;
  const TiXmlElement* root = doc.FirstChildElement("GameInfo");
  if (!root) return false;
  // The keys drive the walk, not the file, so elements the table does not name are ignored.
  for (const Key& k : kKeys) {
    const char* text = TextOf(root, k.name);
    // An absent or empty key keeps whatever the field held before, either its start value or the
    // value of an earlier read.
    if (!text) continue;
    switch (k.kind) {
      case Kind::kInt:
        info.*std::get<int32_t GameInfo::*>(k.field) = lb::ParseLeadingInt(text);
        break;
      case Kind::kIntAndUtf8:
        // The one text is stored twice: "4" sets the field to 4 and also enters the table as the
        // string "4".
        info.*std::get<int32_t GameInfo::*>(k.field) = lb::ParseLeadingInt(text);
        GameInfoStringTable.emplace(k.name, text);
        break;
      case Kind::kFlag:
        // A present key is written either way, so 0 or 2 turns off a flag that was on.
        info.*std::get<bool GameInfo::*>(k.field) = lb::ParseLeadingInt(text) == 1;
        break;
      case Kind::kString:
        info.*std::get<std::string GameInfo::*>(k.field) = text;
        break;
      case Kind::kWide:
        GameInfoTextTable.emplace(k.name, Utf8ToWString(text));
        break;
      case Kind::kUtf8:
        GameInfoStringTable.emplace(k.name, text);
        break;
    }
  }
  // The count comes with a download and bounds this loop.
  int32_t tips = info.LoadingTipCount;
  // The count is taken after the walk because the walk sets it. Only the local copy is cut;
  // info.LoadingTipCount keeps the number from the file.
  if (tips > kMaxLoadingTips) {
    LB_LOG("GameConfig::ReadGameInfoRest LoadingTipCount %d: only the first %d tips are read", tips, kMaxLoadingTips);
    tips = kMaxLoadingTips;
  }
  // Tips are numbered from 1: a count of 3 looks for LoadingTipPer1 to LoadingTipPer3. A gap in
  // the numbers is skipped without ending the loop, and a zero or negative count reads none.
  for (int32_t n = 1; n <= tips; ++n) {
    // The 13 letters of the prefix, at most 10 digits and the terminator need 24 bytes, so the key
    // is not cut.
    char key[32];
    std::snprintf(key, sizeof key, "LoadingTipPer%d", n);
    if (const char* text = TextOf(root, key)) GameInfoTextTable.emplace(key, Utf8ToWString(text));
  }
  // Both calls use values the walk has just read, so they have to follow it. CheckMD5List returns
  // nothing, so its outcome does not change the result of this read.
  CheckMD5List(info.MD5Version);
  FloorHelpPending = IsPublicConfigChanged("floorhelp", info.ShowFloorHelp);
  return true;
}

}  // namespace GamePlay

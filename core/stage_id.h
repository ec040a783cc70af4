// Every stage's id, named once. A stage class answers its id through
// `kStageId` (set from this table) and GetStageId; the registry takes the
// ids from the classes; everyone else changes and compares stages by these
// names. Ids 3 and 31 are not used.
#pragma once

namespace GamePlay::StageId {

inline constexpr int kLogin = 0;
inline constexpr int kLoading = 1;
inline constexpr int kGame = 2;  // key-mode play
inline constexpr int kSelectMode = 4;
inline constexpr int kGameOver = 5;
inline constexpr int kSummarize = 6;
inline constexpr int kSelectSong = 7;
inline constexpr int kLogo = 8;
inline constexpr int kRank = 9;
inline constexpr int kShopping = 10;
inline constexpr int kLearn = 11;
inline constexpr int kQuest = 12;
inline constexpr int kStartUpLogo = 13;  // the first stage entered
inline constexpr int kMsgBox = 14;
inline constexpr int kMusicInfo = 15;
inline constexpr int kFloorStart = 16;
inline constexpr int kFloorSum = 17;
inline constexpr int kFloorRank = 18;
inline constexpr int kFloorGameOver = 19;
inline constexpr int kMusicRace = 20;
inline constexpr int kRaceApply = 21;
inline constexpr int kRaceMusicList = 22;
inline constexpr int kRankForRace = 23;
inline constexpr int kRewardBox = 24;
inline constexpr int kMainPage = 25;
inline constexpr int kActiveLogin = 26;
inline constexpr int kTableReader = 27;  // a stage in name only
inline constexpr int kRankChange = 28;
inline constexpr int kLevelUp = 29;
inline constexpr int kTestGameOver = 30;
inline constexpr int kShortFloorMode = 32;
inline constexpr int kPaPaGame = 33;  // the other play mode
inline constexpr int kPaPaSelectSong = 34;
inline constexpr int kPaPaLoading = 35;
inline constexpr int kPaPaGameOver = 36;
inline constexpr int kPaPaSummarize = 37;
inline constexpr int kPaPaMusicInfo = 38;
inline constexpr int kPaPaMsgBox = 39;
inline constexpr int kPaPaRank = 40;
inline constexpr int kWinnerNotify = 41;
inline constexpr int kTest = 42;
inline constexpr int kNewMessageBox = 43;
inline constexpr int kPvpMain = 44;
inline constexpr int kPvpList = 45;
inline constexpr int kPvpState = 46;
inline constexpr int kPvpCompare = 47;
inline constexpr int kPvpScore = 48;
inline constexpr int kPvpRankLevel = 49;
inline constexpr int kRoleMain = 50;
inline constexpr int kRoleInfo = 51;
inline constexpr int kSurviveBegin = 52;
inline constexpr int kSurviveEnd = 53;
inline constexpr int kPvpLevelChange = 54;
inline constexpr int kFriendFloorRank = 55;
inline constexpr int kMap = 56;
inline constexpr int kFriendsFloorStart = 57;
inline constexpr int kSummarizeShare = 58;
inline constexpr int kFloorSumShare = 59;
inline constexpr int kGuildList = 60;
inline constexpr int kMyGuild = 61;
inline constexpr int kGuildRank = 62;
inline constexpr int kGuildIM = 63;
inline constexpr int kGuildSongStart = 64;
inline constexpr int kGuildSongRank = 65;
inline constexpr int kGuildPvp = 66;
inline constexpr int kStarMall = 67;
// One past the last stage id: a record that names "no stage" holds it.
inline constexpr int kNoStage = kStarMall + 1;

// Not a stage: what GetCurrentStageId answers before any stage is entered.
inline constexpr int kNone = -1;

}  // namespace GamePlay::StageId

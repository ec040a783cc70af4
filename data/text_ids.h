// Every number of the text table (table 2, `GameConfig::GetTableText`)
// that the game names, once: a second name of a number is written as the
// first name (the text table test refuses a number written twice).
// Sections follow the shipped table (assets/tables/vireo_txt_client.csv).
// A screen that shows a new text adds its row to the table and its name
// here, in the screen's section, and looks it up by that name; the source
// scan (tests/code) refuses a text number written anywhere else.
//
// Constants only, with nothing of the product included: every layer may
// include this header (the layer check allows the id tables by name).
//
// [SECTION] Buttons, time units, account and login
// [SECTION] Connection and reconnection
// [SECTION] Game messages, play targets, role skills
// [SECTION] Message box, top bar, song downloads
// [SECTION] Login screen
// [SECTION] The play flow: items, revive, game over, pause, result
// [SECTION] Main page, settings, rank rows
// [SECTION] Mode and song selection, song information, loading
// [SECTION] The play screen and the tutorial
// [SECTION] The PaPa play screen
// [SECTION] The map and the test popup
// [SECTION] The floor start
// [SECTION] The level-up popup
// [SECTION] Versus: the room list and a match
// [SECTION] After a match: results, rewards, comparison, rank level
// [SECTION] Versus score: the exchange and the score offers
// [SECTION] The reward box
// [SECTION] The rules popup
// [SECTION] The PaPa song list and the current song's difficulty
// [SECTION] The PaPa song information
// [SECTION] Races: the race notices and the race screen
// [SECTION] The song ranks
// [SECTION] Short floors: the floor list, the points box, the rank panel
// [SECTION] The PaPa random luck
// [SECTION] Survival: the start screen and the result
// [SECTION] The PaPa ranks and the PaPa messages
// [SECTION] The share board and the invitation link
// [SECTION] The rank change popup
// [SECTION] Share cards: the result cards, the winner notice, the winner reward
// [SECTION] Weekly ranks: the weekly summary, last week's rank, the friends' floor rank
// [SECTION] The buy energy popup
// [SECTION] Nobles and the item page
// [SECTION] Guilds: the guild list and the create and change popup
// [SECTION] My guild
// [SECTION] Guild rank
// [SECTION] Guild song start
// [SECTION] Notices: the operator's notices and the in-game notices
// [SECTION] Roles: the role list and the role detail
// [SECTION] The profile card
// [SECTION] Mail and energy presents
#pragma once

#include <cstdint>

namespace TextId {

// ---------------------------------------------------------------------------
// [SECTION] Buttons, time units, account and login

// The two buttons of a confirmation alert.
inline constexpr int32_t kConfirmOk = 76;
inline constexpr int32_t kConfirmCancel = 77;
// The one button under a message.
inline constexpr int32_t kMessageOk = 1062;
inline constexpr int32_t kClose = 74;
inline constexpr int32_t kSwitchAccount = 579;
inline constexpr int32_t kStayOnAccount = 580;

inline constexpr int32_t kDays = 508;
inline constexpr int32_t kHours = 509;
inline constexpr int32_t kMinutes = 510;
inline constexpr int32_t kSeconds = 511;
// The same units after a count of one (the plurals' ids + 8600).
inline constexpr int32_t kDay = 9108;
inline constexpr int32_t kHour = 9109;
inline constexpr int32_t kMinute = 9110;
inline constexpr int32_t kSecond = 9111;
inline constexpr int32_t kHoursShort = 1156;
inline constexpr int32_t kMinutesShort = 1157;

inline constexpr int32_t kOtherLumoAccount = 166;
inline constexpr int32_t kOtherNatterAccount = 167;
inline constexpr int32_t kDeviceUsedWithNatter = 554;
inline constexpr int32_t kDeviceUsedWithLumo = 555;
inline constexpr int32_t kGuestDeviceUsedWithLumo = 1719;
inline constexpr int32_t kGuestDeviceUsedWithNatter = 1720;
inline constexpr int32_t kSignInRefused = 1058;
inline constexpr int32_t kSignInRefusedDetail = 1059;
inline constexpr int32_t kRequestFailed = 1140;
inline constexpr int32_t kNatterNotInstalled = 1141;
inline constexpr int32_t kLumoNotInstalled = 1142;
inline constexpr int32_t kServerTooSlow = 1143;
// The platform app's login ended by the player (a cancel, not a refusal).
inline constexpr int32_t kLoginCancelled = 1515;
// The NR app did not grant the login (the player cancelled or refused it).
inline constexpr int32_t kNatterNotGranted = 1516;
inline constexpr int32_t kNewerVersionRequired = 1666;

// ---------------------------------------------------------------------------
// [SECTION] Connection and reconnection

inline constexpr int32_t kReconnecting = 517;
inline constexpr int32_t kReconnectWait = 518;
inline constexpr int32_t kSessionEnded = 519;
inline constexpr int32_t kReconnectTitle = 520;
inline constexpr int32_t kReconnectRetry = 521;
inline constexpr int32_t kReconnectLogOut = 522;
inline constexpr int32_t kRequestTimedOut = 605;
inline constexpr int32_t kConnectionLostOnLogin = 1054;

// ---------------------------------------------------------------------------
// [SECTION] Game messages, play targets, role skills

inline constexpr int32_t kNotEnoughGold = 156;
inline constexpr int32_t kNotEnoughCurrency = 159;
inline constexpr int32_t kModeLocked = 647;
inline constexpr int32_t kItemPurchased = 1065;
inline constexpr int32_t kNoNotices = 1154;
inline constexpr int32_t kChartUnlocked = 1108;
// The login answer's refusals that offer a way on.
inline constexpr int32_t kLoginOfferUpdate = 1093;

// A play target's goal is text 1 to 28 by its kind; its progress, the
// value so far and the goal, is the same kind above this base.
inline constexpr int32_t kTargetProgressBase = 250;

inline constexpr int32_t kRoleExperienceBonus = 594;
inline constexpr int32_t kRoleScoreBonus = 847;
inline constexpr int32_t kRoleRaisedJudgements = 868;
inline constexpr int32_t kRoleSavedMisses = 869;
// The unit after a role property counted in times, and after a count of
// one.
inline constexpr int32_t kTimesUnit = 710;
inline constexpr int32_t kTimeUnit = 9162;

// ---------------------------------------------------------------------------
// [SECTION] Message box, top bar, song downloads

// The two buttons of the message box stage.
inline constexpr int32_t kBoxOk = 87;
inline constexpr int32_t kBoxCancel = 88;
inline constexpr int32_t kGuestKeepsOnThisDevice = 1705;

inline constexpr int32_t kSongDownloadTitle = 749;
inline constexpr int32_t kSongDownloadStart = 750;
inline constexpr int32_t kSongDownloadStop = 751;
inline constexpr int32_t kSongsMissing = 752;
// While a song downloads: songs stored of all, then the current song's share.
inline constexpr int32_t kSongsDownloading = 9422;
inline constexpr int32_t kSongsAllStored = 753;
inline constexpr int32_t kSongDownloadExplain = 754;
inline constexpr int32_t kSongDownloadWifiHint = 755;
inline constexpr int32_t kSongDownloadAskStop = 756;
inline constexpr int32_t kSongDownloadDone = 757;
inline constexpr int32_t kSongDownloadAskMobile = 758;
inline constexpr int32_t kSongDownloadAskMobileChanged = 759;
inline constexpr int32_t kSongDownloadWifiOnly = 760;
inline constexpr int32_t kSongDownloadStoppedMobile = 761;
inline constexpr int32_t kSongDownloadNetworkLost = 762;
inline constexpr int32_t kSongDownloadSomeFailed = 748;

// ---------------------------------------------------------------------------
// [SECTION] Login screen

inline constexpr int32_t kConnecting = 1040;
inline constexpr int32_t kMobileDataNotice = 1061;
inline constexpr int32_t kLoginLockedBoth = 1406;
inline constexpr int32_t kLoginLockedLumo = 1407;
inline constexpr int32_t kLoginLockedNatter = 1408;
inline constexpr int32_t kLoginLockedOk = 1410;
// The first of the three "Logging in" texts, one dot more each.
inline constexpr int32_t kLoggingIn = 1447;
// The sign-in server never answered a guest registration (our own text).
inline constexpr int32_t kGuestRegisterNoAnswer = 9004;

// ---------------------------------------------------------------------------
// [SECTION] The play flow: items, revive, game over, pause, result

inline constexpr int32_t kStart = 200;
inline constexpr int32_t kItemsTitle = 557;
inline constexpr int32_t kNoEnergy = 157;
inline constexpr int32_t kNotEnoughDiamonds = 791;
inline constexpr int32_t kChartHasNoNotes = 1520;
inline constexpr int32_t kMatchBack = 1749;
inline constexpr int32_t kMatchContinue = 1750;

inline constexpr int32_t kOutOfLife = 610;
inline constexpr int32_t kGiveUp = 611;
inline constexpr int32_t kRevive = 612;
inline constexpr int32_t kOutOfLifePaPa = 615;
inline constexpr int32_t kFree = 1414;
inline constexpr int32_t kNoblesReviveFree = 1685;
inline constexpr int32_t kNobleDailyRevives = 1686;
inline constexpr int32_t kFreeRevivesPerDay = 1687;
inline constexpr int32_t kNobleFreeRevives = 1688;
inline constexpr int32_t kLeftToday = 1689;

inline constexpr int32_t kAccuracy = 654;
inline constexpr int32_t kPlayAgainAfterGameOver = 956;
inline constexpr int32_t kBackToMatch = 957;
inline constexpr int32_t kBackToSongs = 959;
// Five comments under the game-over accuracy, worst first.
inline constexpr int32_t kGameOverComment = 1204;

inline constexpr int32_t kBackToFloor = 81;
inline constexpr int32_t kNoRestartInMatch = 850;
inline constexpr int32_t kNoLeaveInMatch = 851;
inline constexpr int32_t kResume = 961;
inline constexpr int32_t kPaused = 1524;
inline constexpr int32_t kTimingTip = 1528;
inline constexpr int32_t kBackToGuildSong = 1713;
// The guild song's result: its title and its way back to the guild song.
inline constexpr int32_t kGuildSongResultTitle = 9112;
inline constexpr int32_t kGuildSongNextCaption = 9113;
// The song list's line when the kind chosen or the search leaves no song.
inline constexpr int32_t kSongListEmpty = 9114;
// The race ranking's line when an answer leaves it empty.
inline constexpr int32_t kRaceRankEmpty = 9115;
inline constexpr int32_t kGuildSongRankEmpty = 9163;
inline constexpr int32_t kGuildRankPickHint = 9164;
// The caption before a map step's number (a floor's is kFloorCaption).
inline constexpr int32_t kStepCaption = 9116;

inline constexpr int32_t kPlayAgain = 960;
inline constexpr int32_t kSongCleared = 962;
inline constexpr int32_t kRaceResult = 963;
inline constexpr int32_t kShare = 970;
inline constexpr int32_t kRanks = 971;
inline constexpr int32_t kNormalChartOpen = 1231;
inline constexpr int32_t kHardChartOpen = 1232;
// A share to a platform whose app is not installed.
inline constexpr int32_t kLumoCannotShare = 1489;
inline constexpr int32_t kNatterCannotShare = 1490;

// ---------------------------------------------------------------------------
// [SECTION] Main page, settings, rank rows

// The settings screen.
inline constexpr int32_t kSettingsBack = 58;
inline constexpr int32_t kLogOut = 64;
inline constexpr int32_t kSettingsTitle = 65;
inline constexpr int32_t kOpen = 661;
inline constexpr int32_t kTurnWithDevice = 662;
inline constexpr int32_t kMusic = 663;
inline constexpr int32_t kVibration = 664;
inline constexpr int32_t kSongDownloads = 665;
inline constexpr int32_t kKeyModeTutorial = 668;
inline constexpr int32_t kPaPaTutorial = 669;
inline constexpr int32_t kDefaultNotes = 861;
inline constexpr int32_t kUseRoleSkills = 873;
inline constexpr int32_t kUserAgreement = 1733;
inline constexpr int32_t kPrivacyPolicy = 1734;
inline constexpr int32_t kTermsOfService = 1735;
inline constexpr int32_t kLoggedInLumo = 666;
inline constexpr int32_t kLoggedInNatter = 667;
inline constexpr int32_t kVersion = 672;
inline constexpr int32_t kSettings = 674;
inline constexpr int32_t kInvite = 675;
inline constexpr int32_t kNotices = 676;
inline constexpr int32_t kRole = 699;
inline constexpr int32_t kVersusLocked = 788;
inline constexpr int32_t kFriendsTab = 1522;
inline constexpr int32_t kAllPlayersTab = 1523;
inline constexpr int32_t kPlayingAsGuest = 1676;
inline constexpr int32_t kGuestCannotShare = 1700;
inline constexpr int32_t kGuestCannotInvite = 1704;
inline constexpr int32_t kGuestCannotRank = 1717;
inline constexpr int32_t kGuestCannotRankEveryone = 9117;
// The rank lists' lines when the server's answer leaves them empty.
inline constexpr int32_t kFriendsRankEmpty = 9160;
inline constexpr int32_t kAllPlayersRankEmpty = 9161;
inline constexpr int32_t kDailyStars = 1725;

inline constexpr int32_t kScoreColumn = 597;
inline constexpr int32_t kFloorColumn = 598;
inline constexpr int32_t kTenThousand = 1477;

// ---------------------------------------------------------------------------
// [SECTION] Mode and song selection, song information, loading

inline constexpr int32_t kUnlock = 180;
inline constexpr int32_t kUnlocked = 181;
inline constexpr int32_t kChooseMode = 673;
inline constexpr int32_t kUnlockPaPa = 764;
inline constexpr int32_t kUnlockPaPaAsk = 765;
inline constexpr int32_t kUnlockForGold = 766;
inline constexpr int32_t kEndingSoon = 845;
inline constexpr int32_t kMembersOnly = 1086;
// Texts of our own (9000 on): the song list that never arrived, a song's
// audio that failed its digest three times.
inline constexpr int32_t kSongListFailed = 9001;
inline constexpr int32_t kSongAudioDamagedTitle = 9002;
inline constexpr int32_t kSongAudioDamagedText = 9003;
// Failures of a login and of an answer, each named (9380 on): a code the
// error table has no row for, a stored login forgotten, the sign-in
// server's refusal of a platform login, a download's cause, and an answer
// whose figures cannot be true.
inline constexpr int32_t kUnknownErrorCode = 9380;
inline constexpr int32_t kStoredLoginExpired = 9381;
inline constexpr int32_t kLumoSignInFailed = 9382;
inline constexpr int32_t kNatterSignInFailed = 9383;
inline constexpr int32_t kSongNotOnServer = 9384;
inline constexpr int32_t kSongRefusedByServer = 9385;
inline constexpr int32_t kSongTooLarge = 9386;
inline constexpr int32_t kDiskFull = 9387;
inline constexpr int32_t kChartUnplayable = 9388;
inline constexpr int32_t kPackageDamaged = 9389;
inline constexpr int32_t kAnswerMakesNoSense = 9390;
inline constexpr int32_t kNoblesOnly = 1087;
inline constexpr int32_t kInSongPack = 1089;
inline constexpr int32_t kGo = 1090;
inline constexpr int32_t kNotNow = 1091;
inline constexpr int32_t kModeHelp = 1201;

inline constexpr int32_t kEasy = 68;
inline constexpr int32_t kNormal = 69;
inline constexpr int32_t kHard = 70;
inline constexpr int32_t kUnlockDifficulty = 176;
inline constexpr int32_t kUnlockByGrade = 177;
inline constexpr int32_t kUnlockNowForGold = 178;
inline constexpr int32_t kAllSongs = 599;
inline constexpr int32_t kEasyTab = 900;
inline constexpr int32_t kNormalTab = 901;
inline constexpr int32_t kHardTab = 902;
inline constexpr int32_t kBack = 969;
inline constexpr int32_t kChartLocked = 1100;
inline constexpr int32_t kSongPackOnly = 1102;
inline constexpr int32_t kSongUnavailable = 1103;
inline constexpr int32_t kPlayForChallenge = 1104;
inline constexpr int32_t kPlayToAnswer = 1105;
// The first of the song list's type tabs, in tab order.
inline constexpr int32_t kFirstSongTab = 1450;
inline constexpr int32_t kSearchHint = 1690;

inline constexpr int32_t kGoal = 67;
inline constexpr int32_t kLength = 652;
inline constexpr int32_t kChart = 653;
inline constexpr int32_t kRanksHeading = 976;
inline constexpr int32_t kPlayerColumn = 977;
inline constexpr int32_t kScoreHeading = 978;
inline constexpr int32_t kYourBest = 979;
inline constexpr int32_t kRaceBest = 980;
inline constexpr int32_t kAchievements = 981;
inline constexpr int32_t kSongMarked = 1084;
inline constexpr int32_t kSongUnmarked = 1085;
inline constexpr int32_t kNoRecordYet = 1106;
inline constexpr int32_t kNoteEffect = 1525;
inline constexpr int32_t kMirror = 1526;
inline constexpr int32_t kSuperTime = 1527;

inline constexpr int32_t kLoadingFailed = 1051;
inline constexpr int32_t kSongNotLoaded = 1052;
inline constexpr int32_t kDownloadFailed = 1055;
inline constexpr int32_t kSongNotStored = 1056;
inline constexpr int32_t kPicturesNotDownloaded = 1057;
// The first loading tip; GameConfig's tip count says how many follow.
inline constexpr int32_t kFirstLoadingTip = 1210;
// The first of the PaPa loading screen's tips, and how many there are.
inline constexpr int32_t kFirstPaPaLoadingTip = 735;
inline constexpr int32_t kPaPaLoadingTipCount = 9;

// ---------------------------------------------------------------------------
// [SECTION] The play screen and the tutorial

inline constexpr int32_t kSecondsSuffix = 812;
inline constexpr int32_t kTimeIsUp = 853;
inline constexpr int32_t kRunOver = 854;
// The tutorial play's four tips, a heading and a line each, from here.
inline constexpr int32_t kFirstTutorialTip = 930;

inline constexpr int32_t kSkip = 197;
inline constexpr int32_t kShowMe = 198;
inline constexpr int32_t kOnceMore = 199;
// The tutorial screen's texts by step; the PaPa tutorial's are ten above.
inline constexpr int32_t kLearnWelcome = 910;
inline constexpr int32_t kLearnNewHere = 911;
inline constexpr int32_t kLearnHowToPlay = 912;
inline constexpr int32_t kLearnMoreNotes = 913;
inline constexpr int32_t kLearnWellPlayed = 914;
inline constexpr int32_t kLearnAgainOrPlay = 915;
inline constexpr int32_t kLearnFirstPage = 916;
inline constexpr int32_t kLearnSecondPage = 917;
inline constexpr int32_t kLearnPaPaOffset = 10;

// ---------------------------------------------------------------------------
// [SECTION] The PaPa play screen

// The PaPa tutorial's six tips, a heading and a line each, from here.
inline constexpr int32_t kFirstPaPaTutorialTip = 940;
// The same by name, for the layout's note of what its tip labels show.
inline constexpr int32_t kPaPaTipHeading1 = kFirstPaPaTutorialTip;
inline constexpr int32_t kPaPaTipLine1 = 941;
inline constexpr int32_t kPaPaTipHeading2 = 942;
inline constexpr int32_t kPaPaTipLine2 = 943;
inline constexpr int32_t kPaPaTipHeading3 = 944;
inline constexpr int32_t kPaPaTipLine3 = 945;
inline constexpr int32_t kPaPaTipHeading4 = 946;
inline constexpr int32_t kPaPaTipLine4 = 947;
inline constexpr int32_t kPaPaTipHeading5 = 948;
inline constexpr int32_t kPaPaTipLine5 = 949;
inline constexpr int32_t kPaPaTipHeading6 = 950;
inline constexpr int32_t kPaPaTipLine6 = 951;

// ---------------------------------------------------------------------------
// [SECTION] The map and the test popup

// The trial song game over: the pack's song count is followed by 173.
inline constexpr int32_t kTrialPackSongs = 173;
inline constexpr int32_t kTrialOver = 174;
inline constexpr int32_t kTrialGoToShop = 175;
inline constexpr int32_t kTestEntry = 153;
inline constexpr int32_t kFriendsRanks = 162;
inline constexpr int32_t kMapResetsWeekly = 1463;
inline constexpr int32_t kMapFriendsStars = 1464;
inline constexpr int32_t kStepLocked = 1497;
inline constexpr int32_t kStepNeedsStarsAsk = 1498;
inline constexpr int32_t kStepNeedsStars = 1499;
inline constexpr int32_t kLockedStepTitle = 1500;
inline constexpr int32_t kMapFinished = 1517;

// ---------------------------------------------------------------------------
// [SECTION] The floor start

// The floors to the next box, in three parts around the number; or, on a
// box floor, one text.
inline constexpr int32_t kFloorsLeftBefore = 51;
inline constexpr int32_t kFloorsLeftMiddle = 52;
inline constexpr int32_t kFloorsLeftAfter = 53;
inline constexpr int32_t kFloorLeftAfter = 9420;  // one floor to go
inline constexpr int32_t kFloorIsBoxFloor = 66;
inline constexpr int32_t kFloorOpenBoxFirst = 73;
inline constexpr int32_t kFloorOpenBox = 78;
inline constexpr int32_t kFloorCaption = 82;
inline constexpr int32_t kFloorGoalCaption = 83;
inline constexpr int32_t kFloorBoxWaits = 84;
// The pass offers: for gold, for diamonds, with the pass item.
inline constexpr int32_t kFloorPassFor100Gold = 75;
inline constexpr int32_t kFloorPassForGold = 551;
inline constexpr int32_t kFloorPassForDiamonds = 848;
inline constexpr int32_t kFloorPassFor10Diamonds = 849;
inline constexpr int32_t kFloorUsePassItem = 1415;

// ---------------------------------------------------------------------------
// [SECTION] The floor result and the floor game over

inline constexpr int32_t kFloorRetryCaption = 55;
inline constexpr int32_t kFloorShareCaption = 60;
inline constexpr int32_t kFloorNextCaption = 61;
inline constexpr int32_t kFloorRanksCaption = 62;
inline constexpr int32_t kFloorTryAgainCaption = 63;
inline constexpr int32_t kFloorNoEnergyToReplay = 85;
inline constexpr int32_t kFloorReplayCaption = 505;
inline constexpr int32_t kFloorReplayQuestion = 506;
inline constexpr int32_t kFriendsFloorNextCaption = 526;
inline constexpr int32_t kFriendsFloorReplayCaption = 819;
inline constexpr int32_t kFriendsFloorReplayQuestion = 1494;
inline constexpr int32_t kGuildSongReplayQuestion = 1710;

// ---------------------------------------------------------------------------
// [SECTION] The floor ranks and the friends' floors

// Rank rows: the score's caption (weekly on the short floors' weekly tab)
// and the rank's.
inline constexpr int32_t kRankWeeklyScore = 72;
inline constexpr int32_t kRankFloorScore = 188;
inline constexpr int32_t kRankCaption = 968;
// The tabs: of the floor ranks, of the short floors, of a friends' floor.
inline constexpr int32_t kFloorRankFriendsTab = 106;
inline constexpr int32_t kFloorRankAllTab = 107;
inline constexpr int32_t kShortFloorRankFriendsTab = 577;
inline constexpr int32_t kShortFloorRankAllTab = 578;
inline constexpr int32_t kFriendsFloorRankTab = 1501;
// The own rank: not ranked, or the words before and after its digits.
inline constexpr int32_t kNotRanked = 903;
inline constexpr int32_t kOwnRankBefore = 904;
inline constexpr int32_t kOwnRankAfter = 905;
// The friends' floor start.
inline constexpr int32_t kFriendsFloorScore = 504;
inline constexpr int32_t kFriendsFloorInviteTitle = 1478;
inline constexpr int32_t kFriendsFloorRenewal = 1479;
inline constexpr int32_t kFriendsFloorTip = 1480;
// The invitations: heading and tip, the reward lines (with the amount),
// the done button and the feedback with and without a reward.
inline constexpr int32_t kInviteHeading = 1482;
inline constexpr int32_t kInviteTip = 1483;
inline constexpr int32_t kInviteRewardGold = 1491;
inline constexpr int32_t kInviteRewardDiamonds = 1492;
inline constexpr int32_t kInvited = 1503;
inline constexpr int32_t kInvitedWithReward = 1518;
inline constexpr int32_t kInvitationSent = 1519;

// ---------------------------------------------------------------------------
// [SECTION] The level-up popup

inline constexpr int32_t kLevelUpUnlocks = 563;
inline constexpr int32_t kLevelUpContinue = 564;
inline constexpr int32_t kLevelUpNegativeAmount = 565;
inline constexpr int32_t kLevelUpRate = 566;
inline constexpr int32_t kLevelUpHeading = 567;
inline constexpr int32_t kLevelUpVersusUnlocked = 763;
inline constexpr int32_t kFriendNoticeSent = 168;
inline constexpr int32_t kFriendNoticeNotSent = 516;

// ---------------------------------------------------------------------------
// [SECTION] Versus: the room list and a match

// A room row: what the winner takes, the score a win brings, its button.
inline constexpr int32_t kVersusRewardCaption = 775;
inline constexpr int32_t kVersusNobleScoreBonus = 776;
inline constexpr int32_t kVersusEnter = 777;
inline constexpr int32_t kVersusScoreShop = 778;
inline constexpr int32_t kVersusScoreCaption = 779;
inline constexpr int32_t kVersusPrizeCaption = 782;
inline constexpr int32_t kVersusWinScoreCaption = 852;
// The nobles' rate: a format of one number, from a downloaded table.
inline constexpr int32_t kVersusNobleRate = 1706;
inline constexpr int32_t kVersusGuildStake = 1711;
// The entry's confirmation (message, cancel, confirm) and its refusal.
inline constexpr int32_t kVersusConfirmEntry = 864;
inline constexpr int32_t kVersusCancelEntry = 865;
inline constexpr int32_t kVersusConfirmEntryButton = 866;
inline constexpr int32_t kVersusEntryRefused = 872;
// The phases of a match and its outcome.
inline constexpr int32_t kVersusWaiting = 785;
inline constexpr int32_t kVersusMatched = 786;
inline constexpr int32_t kVersusAfterSong = 787;
inline constexpr int32_t kVersusWon = 794;
inline constexpr int32_t kVersusLost = 795;
inline constexpr int32_t kVersusDraw = 796;
inline constexpr int32_t kVersusNoOpponent = 871;
inline constexpr int32_t kVersusContinue = 1045;
// The marks a room and a match carry, each with its caption: the room's
// kind (the key count of the match's song, PaPa songs), a room where role
// skills are off, the lottery ticket the player holds.
inline constexpr int32_t kVersusRoomKeys = 9424;
inline constexpr int32_t kVersusRoomPaPa = 9425;
inline constexpr int32_t kVersusRoomNoSkills = 9426;
inline constexpr int32_t kVersusLotteryTicket = 9427;
// [SECTION] After a match: results, rewards, comparison, rank level

// The result list: its title, empty list, waiting row; a row's description
// begins with 839 (decided) or 840 (waiting); then the stake's or cost's
// currency and the score's unit, each written straight after its number
// (their own texts, with the leading space the captions "Gold", "Diamonds"
// and "Score" lack).
inline constexpr int32_t kVersusResultsTitle = 792;
inline constexpr int32_t kVersusResultsEmpty = 842;
inline constexpr int32_t kVersusResultWaiting = 781;
inline constexpr int32_t kVersusResultGot = 839;
inline constexpr int32_t kVersusResultWinToGet = 840;
inline constexpr int32_t kVersusGoldName = 9104;
inline constexpr int32_t kVersusDiamondName = 9105;
// A drawn match's row: the entry ticket it gave back.
inline constexpr int32_t kVersusTicketName = 9428;
inline constexpr int32_t kVersusScoreUnit = 9103;
// The reward summary: the sentence around the count.
inline constexpr int32_t kVersusRewardFrom = 789;
inline constexpr int32_t kVersusRewardMatches = 790;
inline constexpr int32_t kVersusRewardMatch = 9421;  // after a count of one
// The comparison: the back caption, the share tip, the nobles' bonus (the
// key-mode levels are the song tabs', the PaPa difficulties the songs').
inline constexpr int32_t kVersusCompareBack = 160;
inline constexpr int32_t kVersusCompareShareTip = 1412;
inline constexpr int32_t kVersusNobleBonus = 1703;
// The rank level change: its button; the headlines take the nickname (a
// downloaded format of one string); the level reached is the base + the
// level (rises 2-7, falls 1-6).
inline constexpr int32_t kVersusLevelChangeBack = kFriendsFloorNextCaption;
inline constexpr int32_t kVersusLevelRose = 1416;
inline constexpr int32_t kVersusLevelRoseBase = kFloorUsePassItem;
inline constexpr int32_t kVersusLevelFell = 1423;
inline constexpr int32_t kVersusLevelFellBase = kVersusLevelFell;
// The rank level ladder's title.
inline constexpr int32_t kVersusRankLadderTitle = 808;

// [SECTION] Versus score: the exchange and the score offers

// The score window: title, tip, score caption, a row's button caption and
// owned mark, the box button's caption with or without tickets.
inline constexpr int32_t kScoreExchangeTitle = 678;
inline constexpr int32_t kScoreExchangeTip = 679;
inline constexpr int32_t kScoreExchangeScore = 680;
inline constexpr int32_t kScoreExchangeButton = 681;
inline constexpr int32_t kScoreExchangeOwned = 683;
inline constexpr int32_t kScoreBoxByScore = 682;
inline constexpr int32_t kScoreBoxByTicket = 1413;
// Not enough score (asks to buy some), and the exchange's confirmation (a
// downloaded format of one number: the cost).
inline constexpr int32_t kScoreTooLow = 684;
inline constexpr int32_t kScoreExchangeConfirm = 697;
// The score offers: title, a row's days (a format of one number), the
// price's suffix, the purchase's confirmation (price, song name, score)
// and its result (the score).
inline constexpr int32_t kScoreBuyTitle = 831;
inline constexpr int32_t kScoreBuyDays = 832;
inline constexpr int32_t kScoreBuyPriceSuffix = 841;
inline constexpr int32_t kScoreBuyConfirm = 833;
inline constexpr int32_t kScoreBuyDone = 835;

// [SECTION] The reward box

inline constexpr int32_t kBoxOpen = 1016;
inline constexpr int32_t kBoxContinue = 1017;
inline constexpr int32_t kBoxShare = 1027;
// The price of a points box not yet full: title, and a text that takes the
// price.
inline constexpr int32_t kBoxPriceTitle = 182;
inline constexpr int32_t kBoxPrice = 556;
// The amounts a box gives, each followed by "+amount".
inline constexpr int32_t kBoxGold = 657;
inline constexpr int32_t kBoxEnergy = 658;
inline constexpr int32_t kBoxExperience = kRoleExperienceBonus;
inline constexpr int32_t kBoxDiamonds = 862;
inline constexpr int32_t kBoxScore = kVersusNobleScoreBonus;
// A song given: "New song: " and its name; a time-limited reward's "Yours
// for N days".
inline constexpr int32_t kBoxNewSong = 659;
inline constexpr int32_t kBoxYoursFor = 685;

// ---------------------------------------------------------------------------
// [SECTION] The rules popup

// Each kind's title, tips, tab captions and first rule line; the lines
// follow in order.
inline constexpr int32_t kRulesFloorTitle = 501;
inline constexpr int32_t kRulesFloorTips = 1038;
inline constexpr int32_t kRulesFloorTab1 = 502;
inline constexpr int32_t kRulesFloorTab2 = 503;
inline constexpr int32_t kRulesFloorFirstLine = 189;
inline constexpr int32_t kRulesShortFloorFirstLine = 540;
inline constexpr int32_t kRulesProfileTitle = 582;
inline constexpr int32_t kRulesProfileTab1 = 583;
inline constexpr int32_t kRulesProfileTab2 = 584;
inline constexpr int32_t kRulesProfileTips = 585;
inline constexpr int32_t kRulesProfileFirstLine = 586;
inline constexpr int32_t kRulesPaPaRankTitle = 631;
inline constexpr int32_t kRulesPaPaRankTab1 = 632;
inline constexpr int32_t kRulesPaPaRankFirstLine = 621;
inline constexpr int32_t kRulesSurvivalTitle = 822;
inline constexpr int32_t kRulesSurvivalTab1 = 823;
inline constexpr int32_t kRulesSurvivalFirstLine = 824;
inline constexpr int32_t kRulesMapTitle = 1465;
inline constexpr int32_t kRulesMapTab1 = 1466;
inline constexpr int32_t kRulesMapFirstLine = 1467;
inline constexpr int32_t kRulesInviteTitle = 1504;
inline constexpr int32_t kRulesInviteTab1 = 1505;
inline constexpr int32_t kRulesInviteFirstLine = 1506;
inline constexpr int32_t kRulesGuildTitle = 1593;
inline constexpr int32_t kRulesGuildFirstLine = 1586;
// [SECTION] The PaPa song list and the current song's difficulty

inline constexpr int32_t kPaPaSongsBack = kVersusCompareBack;
inline constexpr int32_t kPaPaRanks = 616;
inline constexpr int32_t kPaPaOwnRank = 617;
inline constexpr int32_t kPaPaNoChampion = 618;
inline constexpr int32_t kPaPaNoRank = 619;
// A row's difficulty word is kEasy, kNormal or kHard (68 to 70).
// The current song's difficulty words, easy to hard, and the keys word
// ("4" + keys + easy).
inline constexpr int32_t kSongDifficultyEasy = 1147;
inline constexpr int32_t kSongDifficultyNormal = 1148;
inline constexpr int32_t kSongDifficultyHard = 1149;
inline constexpr int32_t kSongKeys = 1150;

// [SECTION] The PaPa song information
inline constexpr int32_t kMoreRanks = 655;

// ---------------------------------------------------------------------------
// [SECTION] Races: the race notices and the race screen

// The notice popup's title and a text notice's enter button.
inline constexpr int32_t kRaceNoticesTitle = 1034;
inline constexpr int32_t kRaceNoticeEnter = kVersusContinue;
// The sign-up options: two options (first, second) or the only one.
inline constexpr int32_t kRaceSignUpFirst = 1005;
inline constexpr int32_t kRaceSignUpSecond = 1001;
inline constexpr int32_t kRaceSignUpOnly = 1002;
// After the signed-up text of a two-option race: the option taken.
inline constexpr int32_t kRaceSignedUpFirst = 1004;
inline constexpr int32_t kRaceSignedUpSecond = 1003;
// The prompts and the answers.
inline constexpr int32_t kRaceConfirmFirst = 1122;
inline constexpr int32_t kRaceConfirmSecond = 1123;
inline constexpr int32_t kRaceAlreadySignedUp = 1120;
inline constexpr int32_t kRaceSignedUp = 1118;
inline constexpr int32_t kRaceNotSignedUp = 1119;
inline constexpr int32_t kRaceNoSongs = 1124;
// The division popup: its back, sign-up and ranking buttons.
inline constexpr int32_t kRaceDivisionBack = kVersusCompareBack;
inline constexpr int32_t kRaceDivisionSignUp = 161;
inline constexpr int32_t kRaceDivisionRanking = kFriendsRanks;
// The divisions list before a region is picked.
inline constexpr int32_t kRaceDivisionPickRegion = 9170;
// The race ranking: a row's score caption, the division button, the
// captions of the two kinds' buttons (first, second) and the own rank's
// place before the first answer.
inline constexpr int32_t kRaceRankScore = 966;
inline constexpr int32_t kRaceChangeDivision = 1006;
inline constexpr int32_t kRaceRankFirstKind = 1011;
inline constexpr int32_t kRaceRankSecondKind = 1010;
inline constexpr int32_t kRaceOwnRankWaiting = 1015;

// ---------------------------------------------------------------------------
// [SECTION] Short floors: the floor list, the points box, the rank panel

// The tabs, and the rules panel's title and caption (the floor rules').
inline constexpr int32_t kShortFloorTabFloors = 527;
inline constexpr int32_t kShortFloorTabRanks = 528;
inline constexpr int32_t kShortFloorRulesTitle = kRulesFloorTitle;
inline constexpr int32_t kShortFloorRulesCaption = kRulesFloorTab1;
// A floor row: after "passed/count" the floor word (its own text: the
// floor start's goal caption read as "1/5GOAL"); "Closes in" and a number
// with its unit (kDays, kHours, kMinutes); its two buttons.
inline constexpr int32_t kShortFloorProgressWord = 9101;
inline constexpr int32_t kShortFloorClosesIn = 532;
inline constexpr int32_t kShortFloorEnter = 535;
inline constexpr int32_t kShortFloorReset = 536;
// The points box: its button and its tip.
inline constexpr int32_t kShortFloorOpenBox = 533;
inline constexpr int32_t kShortFloorPointsTip = 534;
// The reset question (the second part takes the reset value) and the
// answer for a floor that cannot be reset.
inline constexpr int32_t kShortFloorResetQuestion = 537;
inline constexpr int32_t kShortFloorResetCost = 538;
inline constexpr int32_t kShortFloorNotResettable = 539;
// The rank panel: the score caption and "Ranks renew in".
inline constexpr int32_t kShortFloorScore = kFriendsFloorScore;
inline constexpr int32_t kShortFloorRenewIn = 507;

// ---------------------------------------------------------------------------
// [SECTION] The PaPa random luck

// The buttons: draw, skip, continue.
inline constexpr int32_t kLuckDraw = 706;
inline constexpr int32_t kLuckSkip = 707;
inline constexpr int32_t kLuckContinue = 708;
// The first of the four tips shown before a draw (721 to 724).
inline constexpr int32_t kLuckTipFirst = 721;
inline constexpr int32_t kLuckTipCount = 4;

// ---------------------------------------------------------------------------
// [SECTION] Survival: the start screen and the result

// The start screen: the ranking's tab, a row's caption (the seconds follow
// with kSecondsSuffix), the own record's captions, the marquee before its
// first pick and its pick (a nickname and the seconds), an empty ranking.
inline constexpr int32_t kSurviveRankTab = 71;
inline constexpr int32_t kSurviveRowCaption = 811;
inline constexpr int32_t kSurviveOwnRank = 813;
inline constexpr int32_t kSurviveOwnRecord = 814;
inline constexpr int32_t kSurviveMarquee = 830;
inline constexpr int32_t kSurviveMarqueePick = 834;
inline constexpr int32_t kSurviveNoFriends = 863;
// The result's captions and buttons.
inline constexpr int32_t kSurviveTime = 815;
inline constexpr int32_t kSurviveRank = 816;
inline constexpr int32_t kSurviveBetterThan = 817;
inline constexpr int32_t kSurvivePassed = 818;
inline constexpr int32_t kSurviveNonePassed = 820;
inline constexpr int32_t kSurviveReturn = kBoxOk;
inline constexpr int32_t kSurviveRetry = kFriendsFloorReplayCaption;
inline constexpr int32_t kSurviveShare = kFloorShareCaption;

// ---------------------------------------------------------------------------
// [SECTION] The PaPa ranks and the PaPa messages

// The ranking's title, its renewal prefix (followed by a time of 508-511),
// a row's score caption, the tip of an empty ranking and of a player
// without a place (shared with the PaPa loading tips), the tips line.
inline constexpr int32_t kPaPaRankTitle = 711;
inline constexpr int32_t kPaPaRankRenewIn = kShortFloorRenewIn;
inline constexpr int32_t kPaPaRankScore = 650;
inline constexpr int32_t kPaPaRankEmpty = 651;
inline constexpr int32_t kPaPaRankNoPlace = 743;
inline constexpr int32_t kPaPaRankTips = 744;
// The message list's tip while it is empty.
inline constexpr int32_t kPaPaMessagesEmpty = 641;

// ---------------------------------------------------------------------------
// [SECTION] The song ranks

// The tabs: first and global, of a key-mode song and of a PaPa song.
inline constexpr int32_t kSongRankFirstTab = 964;
inline constexpr int32_t kSongRankGlobalTab = 965;
inline constexpr int32_t kPaPaSongRankFirstTab = 613;
inline constexpr int32_t kPaPaSongRankGlobalTab = 614;
// A row's score caption; the detail's play date (the date follows); the
// PaPa detail's captions of its second and first result set.
inline constexpr int32_t kSongRankScore = kRaceRankScore;
inline constexpr int32_t kSongRankPlayedOn = 906;
inline constexpr int32_t kSongRankSecondSet = 629;
inline constexpr int32_t kSongRankFirstSet = 630;
// A challenge: its title (the nickname follows) and its send button; the
// PaPa message stage's challenge won, or nothing to compare.
inline constexpr int32_t kChallengeTitle = kBoxPriceTitle;
inline constexpr int32_t kChallengeSend = 183;
inline constexpr int32_t kChallengeBeaten = 709;
inline constexpr int32_t kChallengeNoResult = 732;
// A report's answer (350): received or not.
inline constexpr int32_t kReportReceived = 1144;
inline constexpr int32_t kReportFailed = 1145;
// The replay's caption and the gift tip under it.
inline constexpr int32_t kSongRankReplay = kFloorRetryCaption;
inline constexpr int32_t kSongRankGiftTip = 1748;

// ---------------------------------------------------------------------------
// [SECTION] The share board and the invitation link

// The captions of the board's target buttons, by platform.
inline constexpr int32_t kShareNatterSession = 1030;
inline constexpr int32_t kShareNatterZone = 1031;
inline constexpr int32_t kShareLumoSession = 1032;
inline constexpr int32_t kShareLumoZone = 1033;
// The start of the invitation link of a text share; empty: the built-in
// jump page.
inline constexpr int32_t kInviteLinkBase = 1493;

// ---------------------------------------------------------------------------
// [SECTION] The rank change popup

// The buttons: the challenge, close, and the share button's caption.
inline constexpr int32_t kRankChangeChallenge = 164;
inline constexpr int32_t kRankChangeClose = kFriendsFloorNextCaption;
inline constexpr int32_t kRankChangeShare = kFloorShareCaption;
// The score captions: a song's and a PaPa song's score, a floor's value
// (and the PaPa first place), a survival's seconds.
inline constexpr int32_t kRankChangeSongScore = kRaceRankScore;
inline constexpr int32_t kRankChangeFloorScore = kFriendsFloorScore;
inline constexpr int32_t kRankChangeSurviveValue = kSecondsSuffix;
// The chart's difficulty: easy, normal, hard.
inline constexpr int32_t kRankChangeEasy = kEasy;
inline constexpr int32_t kRankChangeNormal = kNormal;
inline constexpr int32_t kRankChangeHard = kHard;
// The challenge's answer (362): sent or not, and its button.
inline constexpr int32_t kRankChangeChallengeSent = kFriendNoticeSent;
inline constexpr int32_t kRankChangeChallengeFailed = kFriendNoticeNotSent;
inline constexpr int32_t kRankChangeAlertOk = kBoxOk;
// Sharing without the platform's app: by login platform (1, 5, 2), and the
// box's button.
inline constexpr int32_t kRankChangeNoApp1 = kNatterCannotShare;
inline constexpr int32_t kRankChangeNoApp5 = kGuestCannotShare;
inline constexpr int32_t kRankChangeNoApp2 = kLumoCannotShare;
inline constexpr int32_t kRankChangeBoxOk = kMessageOk;
// ---------------------------------------------------------------------------
// [SECTION] Share cards: the result cards, the winner notice, the winner reward

// A chart's difficulty on a card (0 to 2), a PaPa difficulty (1 to 3).
inline constexpr int32_t kShareCardEasy = kEasy;
inline constexpr int32_t kShareCardNormal = kNormal;
inline constexpr int32_t kShareCardHard = kHard;
inline constexpr int32_t kShareCardPaPaEasy = kEasyTab;
inline constexpr int32_t kShareCardPaPaNormal = kNormalTab;
inline constexpr int32_t kShareCardPaPaHard = kHardTab;
// The floor card's two captions.
inline constexpr int32_t kShareCardFloor = kFloorCaption;
inline constexpr int32_t kShareCardGoal = kFloorGoalCaption;
// The rank card's score captions: a song's, floor's or PaPa song's; a
// survival's seconds.
inline constexpr int32_t kShareCardScore = kFriendsFloorScore;
inline constexpr int32_t kShareCardSurvive = kSecondsSuffix;
// The winner notice: its score caption, its confirm and share buttons.
inline constexpr int32_t kWinnerNoticeScore = kRaceRankScore;
inline constexpr int32_t kWinnerNoticeOk = kMessageOk;
inline constexpr int32_t kWinnerNoticeShare = kFloorShareCaption;
// The winner reward: the button, the reward's caption, the rank's caption
// and the words around the rank.
inline constexpr int32_t kWinnerRewardOk = kBoxOk;
inline constexpr int32_t kWinnerRewardCaption = 644;
inline constexpr int32_t kWinnerRewardRankCaption = 643;
inline constexpr int32_t kWinnerRewardRankBefore = 648;
inline constexpr int32_t kWinnerRewardRankAfter = 649;

// [SECTION] Weekly ranks: the weekly summary, last week's rank, the friends' floor rank

// The weekly summary popup: its titles (the week's, the winner reward's),
// the own place's caption, the list's heading, the own part without a
// value, an empty week, and the words on closing by the own place.
inline constexpr int32_t kWeekRankSumTitle = 523;
inline constexpr int32_t kWinnerRewardTitle = 642;
inline constexpr int32_t kWeekRankSumOwnPlace = 524;
inline constexpr int32_t kWeeklyRanking = 525;
inline constexpr int32_t kWeekRankSumNoValue = 660;
inline constexpr int32_t kWeekRankSumEmpty = kRequestTimedOut;
inline constexpr int32_t kWeekRankSumFirst = 601;
inline constexpr int32_t kWeekRankSumSecond = 602;
inline constexpr int32_t kWeekRankSumThird = 603;
inline constexpr int32_t kWeekRankSumOther = 604;
// Last week's rank: the title; the summary (1476 and 1495 take the
// summary number and the own rank as an ordinal, "%s"; 1496 takes nothing).
inline constexpr int32_t kLastWeekTitle = 1475;
inline constexpr int32_t kLastWeekRewarded = 1476;
inline constexpr int32_t kLastWeekPlaced = 1495;
inline constexpr int32_t kLastWeekAbsent = 1496;
// The friends' floor rank: its tabs and a row's score caption.
inline constexpr int32_t kFriendFloorRankFriendsTab = kSongRankFirstTab;
inline constexpr int32_t kFriendFloorRankGlobalTab = kSongRankGlobalTab;
inline constexpr int32_t kFriendFloorRankScore = kVersusNobleScoreBonus;
// [SECTION] The buy energy popup

// The popup's title names what is bought (a bare "Buy" read as a button);
// each package's buy button takes kBuy.
inline constexpr int32_t kBuyEnergyTitle = 9102;
// The confirmation: these three joined around the price and the energy.
inline constexpr int32_t kBuyEnergyAskSpend = 89;
inline constexpr int32_t kBuyEnergyAskFor = 90;
inline constexpr int32_t kBuyEnergyAskEnd = 91;
inline constexpr int32_t kBuyEnergyConfirm = kBoxOk;
inline constexpr int32_t kBuyEnergyCancel = kBoxCancel;
// [SECTION] Nobles and the item page

// A noble gift was collected (its button reads kBoxOk).
inline constexpr int32_t kNobleGiftCollected = 549;
// The item page's buy button and its refusals and tips: the item that the
// easiest difficulty of a normal song does not take; a purchase done, with
// the price and the item's name.
inline constexpr int32_t kBuy = 86;
inline constexpr int32_t kItemRefusedOnEasy = 656;
inline constexpr int32_t kItemBoughtForGold = 769;
inline constexpr int32_t kItemBoughtForDiamonds = 793;
// The item page's noble panels: the gold tier's name, its discount (the
// price in tenths), its daily free items (the count follows), the line's
// end; the tier's caption, the pitch and the start of the line shown to
// players without it; the tip beside a discounted price.
inline constexpr int32_t kNobleGoldTier = 1620;
inline constexpr int32_t kNobleItemDiscount = 1621;
inline constexpr int32_t kNobleDailyItems = 1622;
inline constexpr int32_t kNobleDailyItemsEnd = 1623;
inline constexpr int32_t kNobleCaption = 1624;
inline constexpr int32_t kNoblePitch = 1625;
inline constexpr int32_t kNobleBecome = 1626;
inline constexpr int32_t kNoblePriceTip = 1627;
// [SECTION] Guilds: the guild list and the create and change popup

// The guild list: the create button (also the create popup's title), the
// apply button and its withdraw form, the notice caption, the column
// titles, the search hint.
inline constexpr int32_t kGuildCreate = 1529;
inline constexpr int32_t kGuildApply = 1536;
inline constexpr int32_t kGuildWithdraw = 1568;
inline constexpr int32_t kGuildNoticeCaption = 1538;
inline constexpr int32_t kGuildColumnActivity = 1539;
inline constexpr int32_t kGuildColumnLevel = 1540;
inline constexpr int32_t kGuildColumnMembers = 1541;
inline constexpr int32_t kGuildColumnName = 1548;
inline constexpr int32_t kGuildSearchHint = 1542;
// Messages: the membership no longer fits what was asked, nothing chosen,
// created, applied, withdrawn.
inline constexpr int32_t kGuildMembershipChanged = 1546;
inline constexpr int32_t kGuildChooseFirst = 1547;
inline constexpr int32_t kGuildCreated = 1565;
inline constexpr int32_t kGuildApplied = 1566;
inline constexpr int32_t kGuildApplicationWithdrawn = 1684;
// The create and change popup: captions, the area button before a choice,
// the two refusals, the explanations, the change popup's title, the name
// box's hint, a change asked by a player who left the guild.
inline constexpr int32_t kGuildNameCaption = 1530;
inline constexpr int32_t kGuildAreaCaption = 1531;
inline constexpr int32_t kGuildChooseArea = 1532;
inline constexpr int32_t kGuildNameEmpty = 1533;
inline constexpr int32_t kGuildNoArea = 1543;
inline constexpr int32_t kGuildCreateTip = 1534;
inline constexpr int32_t kGuildChangeTitle = 1544;
inline constexpr int32_t kGuildChangeTip = 1571;
inline constexpr int32_t kGuildNameHint = 1569;
inline constexpr int32_t kGuildNotMember = 1570;

// ---------------------------------------------------------------------------
// [SECTION] My guild

// The guild's level (one integer) and the guild rank button; the notice's
// caption and the settings button are the guild list's and the change
// popup's (kGuildNoticeCaption, kGuildChangeTitle).
inline constexpr int32_t kGuildLevel = 1549;
inline constexpr int32_t kGuildRankButton = 1553;
// A member row's operations and its vitality captions.
inline constexpr int32_t kGuildRemoveMember = 1556;
inline constexpr int32_t kGuildMakeLeader = 1557;
inline constexpr int32_t kGuildMakeMember = 1558;
inline constexpr int32_t kGuildMakeElite = 1559;
inline constexpr int32_t kGuildTodayVitality = 1560;
inline constexpr int32_t kGuildTotalVitality = 1561;
// The tabs of the exclusive panels.
inline constexpr int32_t kGuildMembersTab = 1562;
inline constexpr int32_t kGuildActivitiesTab = 1572;
inline constexpr int32_t kGuildHeroesTab = 1573;
inline constexpr int32_t kGuildApplicationsTab = 1574;
// Leaving: the button, its confirmation, the leader's refusal; removing
// and handing over (each takes the member's nickname).
inline constexpr int32_t kGuildQuit = 1564;
inline constexpr int32_t kGuildQuitConfirm = 1575;
inline constexpr int32_t kGuildLeaderCannotQuit = 1576;
inline constexpr int32_t kGuildRemoveConfirm = 1578;
inline constexpr int32_t kGuildHandOverConfirm = 1579;
// The detail panel's captions, the area rank (one integer) or none.
inline constexpr int32_t kGuildLeaderCaption = 1680;
inline constexpr int32_t kGuildMemberCountCaption = 1681;
inline constexpr int32_t kGuildAreaRankCaption = 1682;
inline constexpr int32_t kGuildAreaRank = 1683;
inline constexpr int32_t kGuildNotRanked = 1707;
// An activity's button and the explanation of a locked one.
inline constexpr int32_t kGuildActivityGo = 1702;
inline constexpr int32_t kGuildActivityLocked = 1716;
// The application panel and its join rule popup: the settings button and
// popup title, the three rules.
inline constexpr int32_t kGuildJoinSetting = 1554;
inline constexpr int32_t kGuildJoinByPermission = 1580;
inline constexpr int32_t kGuildJoinNoRule = 1581;
inline constexpr int32_t kGuildJoinDenyAll = 1582;
// The heroes panel: today's vitality caption, the tip, no praises left.
inline constexpr int32_t kGuildHeroToday = 1664;
inline constexpr int32_t kGuildHeroTip = 1673;
inline constexpr int32_t kGuildNoPraiseLeft = 1602;
// The praise popup: title, the free praise's price, the gain caption, the
// daily limit (one integer), and what each kind of praise brought.
inline constexpr int32_t kGuildPraiseTitle = 1668;
inline constexpr int32_t kGuildPraiseFree = 1663;
inline constexpr int32_t kGuildPraiseGain = 1665;
inline constexpr int32_t kGuildPraiseLimit = 1675;
inline constexpr int32_t kGuildPraisedPlain = 1671;
inline constexpr int32_t kGuildPraisedGift = 1672;

// ---------------------------------------------------------------------------
// [SECTION] Guild chat

// The send button (also the input bar's), the input hint, a line the
// server refused, and a send while the line is down.
inline constexpr int32_t kGuildChatSend = kChallengeSend;
inline constexpr int32_t kGuildChatHint = 1631;
inline constexpr int32_t kGuildChatNotSent = 1636;
inline constexpr int32_t kGuildChatOffline = 1637;

// ---------------------------------------------------------------------------
// [SECTION] Guild rank

// The rank column and the button back to the player's guild; the other
// captions are the guild list's.
inline constexpr int32_t kGuildRankColumn = 1584;
inline constexpr int32_t kGuildRankMyGuild = 1583;

// ---------------------------------------------------------------------------
// [SECTION] Guild song start

// The rank renewal line, the song rank button, the target's caption and
// the five tips in their order.
inline constexpr int32_t kGuildSongRenewal = 1649;
inline constexpr int32_t kGuildSongRankButton = 1652;
inline constexpr int32_t kGuildSongTargetCaption = 1654;
inline constexpr int32_t kGuildSongTip1 = 1658;
inline constexpr int32_t kGuildSongTip2 = 1659;
inline constexpr int32_t kGuildSongTip3 = 1660;
inline constexpr int32_t kGuildSongTip4 = 1661;
inline constexpr int32_t kGuildSongTip5 = 1662;
// The score caption of a member row.
inline constexpr int32_t kGuildSongScore = kFriendsFloorScore;

// ---------------------------------------------------------------------------
// [SECTION] The guild match and the guild song rank

// The week rank's tab, a row's score caption, the start's confirmation; the
// result list's title and the unit of the guild's share of a match (the
// rows' other words are the versus list's: kVersusResultWaiting,
// kVersusResultWinToGet, kVersusResultGot, kVersusScoreUnit,
// kVersusResultsEmpty).
inline constexpr int32_t kGuildWeekRankTab = 1701;
inline constexpr int32_t kGuildWeekRankScore = 1708;
inline constexpr int32_t kGuildMatchNotice = 1718;
inline constexpr int32_t kGuildMatchResultsTitle = 1709;
inline constexpr int32_t kGuildMatchActivityUnit = 1712;
// The guild song rank: the score column, the score tips, the area caption
// (the rank column and the reset line are kGuildRankColumn and
// kGuildSongRenewal).
inline constexpr int32_t kGuildSongRankColumnScore = 1648;
inline constexpr int32_t kGuildSongRankScoreTips = 1651;
inline constexpr int32_t kGuildSongRankChangeArea = 1650;

// ---------------------------------------------------------------------------
// [SECTION] Notices: the operator's notices and the in-game notices

// The two notice popups' title (the race notices share it) and a text
// page's link button.
inline constexpr int32_t kNoticesTitle = kRaceNoticesTitle;
inline constexpr int32_t kNoticeLink = kVersusContinue;

// [SECTION] Roles: the role list and the role detail

inline constexpr int32_t kRoleListTitle = 687;
// The closing placeholder row: its name and its "more to come" line.
inline constexpr int32_t kRoleMoreName = 688;
inline constexpr int32_t kRoleMoreSoon = 689;
// An unowned role's level text (one integer: its maximum level).
inline constexpr int32_t kRoleMaxLevelOf = 690;
inline constexpr int32_t kRoleUpgrade = 686;
inline constexpr int32_t kRoleMaxLevel = 693;
inline constexpr int32_t kRoleTimeLeft = 844;
inline constexpr int32_t kRoleTimeLimited = 843;
inline constexpr int32_t kRoleDetailTitle = 691;
inline constexpr int32_t kRoleSkillLocked = 692;
// "Not enough %s" (the currency's name) and the buy confirmation (price,
// currency, role name).
inline constexpr int32_t kRoleNotEnough = 694;
inline constexpr int32_t kRoleBuyConfirm = 696;
inline constexpr int32_t kRoleNotEnoughDiamonds = 867;
// Currency names by cost type 2, 3 and 4.
inline constexpr int32_t kRoleGoldName = kBoxGold;
inline constexpr int32_t kRoleDiamondName = 698;
inline constexpr int32_t kRoleScoreName = kVersusNobleScoreBonus;
// The noble panel: the discount the player has (whole tenths, or tenths
// and a digit), the one a noble would have, the caption of the full price.
inline constexpr int32_t kRoleNobleHasDiscount = 1608;
inline constexpr int32_t kRoleNobleDiscountWhole = 1609;
inline constexpr int32_t kRoleNobleFullPrice = 1610;
inline constexpr int32_t kRoleNobleDiscountPart = 1611;
inline constexpr int32_t kRoleNobleOfferWhole = 1669;
inline constexpr int32_t kRoleNobleOfferPart = 1670;
inline constexpr int32_t kRoleNobleOfferCaption = kNoblesReviveFree;

// [SECTION] The profile card

inline constexpr int32_t kProfileTitle = 568;
inline constexpr int32_t kProfileWeekFloors = 569;
inline constexpr int32_t kProfileWeekScore = 570;
inline constexpr int32_t kProfileWeekRank = 571;
inline constexpr int32_t kProfileTotalFloors = 572;
inline constexpr int32_t kProfileTotalScore = 573;
inline constexpr int32_t kProfileTotalRank = 574;
inline constexpr int32_t kProfileUnlockSong = 575;
inline constexpr int32_t kProfileUnlockAt = 576;
inline constexpr int32_t kProfileStarUnit = 1728;
inline constexpr int32_t kProfileStars = 1732;
// Membership words by level: 2, 1, any other.
inline constexpr int32_t kProfileMemberHigh = 1746;
inline constexpr int32_t kProfileMemberLow = 1640;
inline constexpr int32_t kProfileMemberNone = 1747;

// ---------------------------------------------------------------------------
// [SECTION] Mail and energy presents

// The mail box's buttons: receive a mail's prizes or a present, receive a
// present and give one back, receive them all.
inline constexpr int32_t kMailReceive = 101;
inline constexpr int32_t kMailReceiveAndReturn = 103;
inline constexpr int32_t kMailReceiveAll = 108;
inline constexpr int32_t kMailNoEnergy = 110;
inline constexpr int32_t kMailNoSystemMail = 607;
inline constexpr int32_t kMailNoFriendMessage = 870;
// The tabs and the system page's column heads.
inline constexpr int32_t kMailEnergyTab = 856;
inline constexpr int32_t kMailSystemTab = 767;
inline constexpr int32_t kMailFriendTab = 768;
inline constexpr int32_t kMailColumnMail = 805;
inline constexpr int32_t kMailColumnPrizes = 806;
inline constexpr int32_t kMailColumnReceive = 807;
// After a mail's prizes came; the new-mail question and its buttons.
inline constexpr int32_t kMailReceived = kNobleGiftCollected;
inline constexpr int32_t kMailNewQuestion = 550;
inline constexpr int32_t kMailNewOpen = 553;
inline constexpr int32_t kMailNewLater = 165;
// The offers to tell a friend on the platform, their buttons and the
// notes the friend gets.
inline constexpr int32_t kPresentNotifyLumo = 158;
inline constexpr int32_t kPresentNotifyPalaver = 163;
inline constexpr int32_t kAskNotifyLumo = 701;
inline constexpr int32_t kAskNotifyPalaver = 702;
inline constexpr int32_t kPresentNotifyOk = kRankChangeChallenge;
inline constexpr int32_t kPresentNotifyCancel = kMailNewLater;
inline constexpr int32_t kPresentNotifyText = 703;
inline constexpr int32_t kAskNotifyText = 704;

// The song shop's loading line, the star mall's captions, the quests' title.
inline constexpr int32_t kShopLoading = 982;
inline constexpr int32_t kStarMallStarDesc = 1721;
inline constexpr int32_t kStarMallTimeDesc = 1722;
inline constexpr int32_t kStarMallTime = 1723;
inline constexpr int32_t kStarMallTitle = 1724;
inline constexpr int32_t kQuestTitle = 770;
inline constexpr int32_t kStarDailyToMall = 1726;

// ---------------------------------------------------------------------------
// [SECTION] The shop: songs, packs, the top-up window and the key shop

// The song shop's captions: the song tab's head, the list's head, the
// packs' note and the back button (kBack).
inline constexpr int32_t kShopTitle = 907;
inline constexpr int32_t kShopListHead = 975;
inline constexpr int32_t kShopPackNote = 172;
// A pack's song rows: the trial button. The pack's price caption is the
// buy buttons' kBuy.
inline constexpr int32_t kShopTrySong = 171;
// The top-up window: the diamond view's title and an offer's button, the
// two header buttons, and the exchange's question (diamonds, then gold).
inline constexpr int32_t kTopUpBuy = 1024;
inline constexpr int32_t kTopUpExchangeTab = 783;
inline constexpr int32_t kTopUpDiamondsTab = 784;
inline constexpr int32_t kTopUpExchangeAsk = 804;
// The key shop: its title, an offer's question (cost, song, count) and
// the line a purchase leaves (count).
inline constexpr int32_t kKeyShopTitle = 1446;
inline constexpr int32_t kKeyShopAsk = 1443;
inline constexpr int32_t kKeyShopBought = 1445;

// ---------------------------------------------------------------------------
// [SECTION] The daily rewards: the daily stars, the star mall's exchange,
// quests, the login reward, the noble tips

// The daily-task popup: title, star-mall button, a row's captions and its
// button by state (go, claim, done), the day's stars caption; the star
// mall's exchange done and a task reward taken. The honour caption and the
// claim button have texts of their own: the profile's star unit (" stars")
// and the level-up's "Continue" read wrong here.
inline constexpr int32_t kStarDailyTitle = kDailyStars;
inline constexpr int32_t kStarDailyMall = kStarDailyToMall;
inline constexpr int32_t kStarDailyReward = 1727;
inline constexpr int32_t kStarDailyHonor = 9106;
inline constexpr int32_t kStarDailyGo = 1729;
inline constexpr int32_t kStarDailyClaim = 9107;
inline constexpr int32_t kStarDailyDone = 104;
inline constexpr int32_t kStarDailyToday = 1730;
inline constexpr int32_t kStarMallExchanged = 1731;
inline constexpr int32_t kStarTaskRewarded = kNobleGiftCollected;
// Quests: the two kinds (ids from 10000 up, below), the
// prize buttons, the noble lines (1630 holds one integer).
inline constexpr int32_t kQuestSpecial = 771;
inline constexpr int32_t kQuestDaily = 772;
inline constexpr int32_t kQuestClaim = 773;
inline constexpr int32_t kQuestClaimed = 774;
inline constexpr int32_t kQuestNobleNotice = 1629;
inline constexpr int32_t kQuestNobleAdvert = 1630;
inline constexpr int32_t kNobleAdvertFirst = kNoblesReviveFree;
inline constexpr int32_t kNobleAdvertSecond = kNobleDailyRevives;
// The login reward: day names 92 to 98, the member line, the info line,
// the accept caption, the title, the noble caption.
inline constexpr int32_t kLoginRewardDay1 = 92;
inline constexpr int32_t kLoginRewardMember = 99;
inline constexpr int32_t kLoginRewardInfo = 100;
inline constexpr int32_t kLoginRewardAccept = kMailReceive;
inline constexpr int32_t kLoginRewardTitle = 102;
inline constexpr int32_t kLoginRewardNoble = 1604;
// Noble tips: the expiry tip's lines and button, the opened tip's.
inline constexpr int32_t kNobleExpireHead = 1655;
inline constexpr int32_t kNobleExpireTail = 1679;
inline constexpr int32_t kNobleExpireRenew = 1714;
inline constexpr int32_t kNobleOpenLine = 1678;
inline constexpr int32_t kNobleOpenSee = 1715;

// The wheel of fortune: the free-spin line, the cost line's prefix, the
// charge caption, the limit line (a count), the time-limited role line (a
// level and a name), the take-reward button, the keys question, the ready
// notice.
inline constexpr int32_t kWheelFree = 1430;
inline constexpr int32_t kWheelCostPrefix = 1431;
inline constexpr int32_t kWheelCharge = 1433;
inline constexpr int32_t kWheelLimit = 1434;
inline constexpr int32_t kWheelTimedRole = 1435;
inline constexpr int32_t kWheelContinue = 1436;
inline constexpr int32_t kWheelNoKeys = 1444;
inline constexpr int32_t kWheelReadyNotice = 1488;

// ---------------------------------------------------------------------------
// [SECTION] The noble window and the platform membership

// The noble window: the gift and privilege headings, the collect button
// (and its caption once collected), the privilege count (one integer), the
// tier lines (normal tier, not held, days left: one integer) and the pay
// remarks of the gold and the normal tier.
inline constexpr int32_t kNobleGiftHeading = 1597;
inline constexpr int32_t kNoblePrivilegeHeading = 1598;
inline constexpr int32_t kNobleCollect = 1600;
inline constexpr int32_t kNobleCollected = kQuestClaimed;
inline constexpr int32_t kNoblePrivilegeCount = 1601;
// A privilege row's caption, by its place in the tier's list (from 1).
inline constexpr int32_t kNoblePrivilegeRow = 9423;
inline constexpr int32_t kNobleNormalTier = 1603;
inline constexpr int32_t kNobleNotHeld = 1656;
inline constexpr int32_t kNobleDaysLeft = 1657;
inline constexpr int32_t kNobleGoldPayTip = 1674;
inline constexpr int32_t kNobleNormalPayTip = 1677;
inline constexpr int32_t kNobleGiftDays = kDays;
// The membership popup: title, description, privileges, tip line; a gift
// row's collect captions; the member and Halo rows' lines and open buttons
// while their first gift is offered and after.
inline constexpr int32_t kMembershipTitle = kProfileMemberLow;
inline constexpr int32_t kMembershipDesc = 1643;
inline constexpr int32_t kMembershipPrivileges = 1646;
inline constexpr int32_t kMembershipTip = 1744;
inline constexpr int32_t kMembershipCollect = kMailReceive;
inline constexpr int32_t kMembershipCollected = kStarDailyDone;
inline constexpr int32_t kMembershipGiftFirst = 1736;
inline constexpr int32_t kMembershipGiftNext = 1737;
inline constexpr int32_t kHaloGiftFirst = 1738;
inline constexpr int32_t kHaloGiftNext = 1739;
inline constexpr int32_t kMembershipOpenFirst = 1740;
inline constexpr int32_t kMembershipOpenNext = 1741;
inline constexpr int32_t kHaloOpenFirst = 1742;
inline constexpr int32_t kHaloOpenNext = 1743;

}  // namespace TextId

// What the screens ask of the features that sit above them (shop, social,
// the modes, guilds, versus play, ranks). Those layers install one
// implementation at start-up (bootstrap wires it); every default logs once
// that it is not wired and answers "nothing there", so a screen runs with
// any subset wired and a test installs a double (tests/fakes/).
//
// Add an operation here only when a screen needs a feature's own state or
// window; what lies below screens/ (the connection manager, the
// configuration, the tables) is called directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FloorPlayerInfoNotify;
struct SurviveRecordNotify;
struct PaPaPlayerInfoNotify;

namespace MYUI {
class Control;
class Picture;
class Window;
}  // namespace MYUI

namespace GamePlay {

class ScreenLinks {
 public:
  virtual ~ScreenLinks() = default;

  // [SECTION] Level (the energy is EnergyPort's, the PaPa play PaPaPlayPort's)
  virtual int32_t GetPlayerLevel();

  // [SECTION] Start screens of other features
  // The click lock of a start screen, by its stage id: set by its start
  // button, cleared once more than 3,000 ms have passed.
  virtual bool IsClickLocked(int32_t stageId);
  // The floor start stage was opened for a short floor.
  virtual bool IsShortFloorStart();
  // The goal of the current floor node as text; empty without one.
  virtual std::wstring GetFloorGoalText();
  // The trial-song manager's mark that a trial play was backed out of.
  virtual void SetTrialSongBackedOut();
  // The song pack being tried (the trial manager's); 0 when none.
  virtual int32_t GetTrialPackageId();
  // The shop opens on the tried pack when it is next refreshed.
  virtual void RequestShopForTrialPack();

  // [SECTION] What the floor start reaches of the ranks, items and shop
  // The rank-change stage (current already) shows a floor rank change and
  // goes on to `returnStage`.
  virtual void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage);
  // The same for a survival result's rank change record (456).
  virtual void ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage);
  // The same for a PaPa rank answer (414's body); the flagged form is the
  // first place taken from a named player, after which the rank-change
  // stage carries its PaPa mark.
  virtual void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage);
  virtual void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage);
  // The winner notice (stage 41, current already) for a play of `score`,
  // going on to `returnStage`.
  virtual void ShowWinnerNotice(int32_t score, int32_t returnStage);
  // The owned count of an item; 0 when none is owned.
  virtual int32_t GetOwnedItemCount(int32_t itemId);
  // Owned items of a type (1 to 10: the free entry tickets of those PVP
  // room types); 0 for other types.
  virtual int32_t GetItemCountByType(int32_t type);
  // The platform membership popup.
  virtual void ShowVipUI();
  // The item manager forgets the life-recovery effect of the last item.
  virtual void ClearLifeRecoverType();

  // [SECTION] Shop windows and noble data
  // The noble level that gives the best privilege of that type; 0: none.
  virtual int32_t GetBestPrivilegeNobleLevel(int32_t privilegeType);
  // The top-up window, made hidden; Open shows it on a tab (2: diamonds to
  // gold).
  virtual MYUI::Window* CreateBuyGold();
  virtual void OpenBuyGold(MYUI::Window* buyGold, int32_t tab);
  virtual void RefreshBuyGold(MYUI::Window* buyGold);
  virtual void RefreshActiveLoginPopup();

  // [SECTION] Login road (guild, floors; the shares are SharePort's)
  // Forget the player's guild details and applications.
  virtual void ResetGuildData();
  // The floor start stage fetches its floor information again on entry.
  virtual void SetFloorRefetch(bool refetch);

  // [SECTION] Profiles
  // The personal information popup filled with the player's own data.
  virtual void ShowOwnProfile();

  // [SECTION] Main page: notices, nobles, stars, items, wheel, guild (the
  // roles are RolePort's)
  virtual void HideWeekRankSummary();
  // The weekly summary popup filled in another kind (the winner reward's
  // is 2): its places in order (past the third ignored), then the own part.
  struct SummaryPlace {
    std::string openId, nickname;
    int32_t value = 0;
  };
  virtual void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                                   int32_t ownValue);
  // The winner reward's description, when a reward is pending.
  virtual void ShowWinnerRewardDesc();
  // The in-game notices hold unseen ones; the race notices hold any.
  virtual bool HasNewInnerNotices();
  virtual bool HasRaceNotices();
  // The race notice popup (made on first use); null while there is none.
  virtual MYUI::Window* GetRaceNoticeWindow();
  virtual bool IsNobleEnabled();
  virtual bool HasUnreceivedNobleGift();
  virtual void ShowNobleUI();
  virtual int32_t CountReceivableStarTasks();
  virtual void ShowStarDailyUI();
  // Owned items of types 1 to 10 plus the owned count of item 402.
  virtual int32_t CountMarkedItems();
  virtual void EnterWheelFortune();
  virtual bool HasGuild();
  // The public notice manager's window (made on first use), or null.
  virtual MYUI::Window* GetPublicNoticeWindow();

  // [SECTION] Main page stage: the wheel, the popups over the page, floors,
  // energy presents
  virtual bool IsWheelFortuneOpen();
  virtual bool IsWheelFortuneReady();
  // Closes the wheel, last week's ranks, the daily stars and the in-game
  // notices.
  virtual void CloseMainPagePopups();
  // While set, the floor action answers that the floors are closed.
  virtual void SetFloorClosed(bool closed);
  // The energy-present handler exists (it takes the present answers).
  virtual void EnsurePresentEnergy();

  // [SECTION] Main page rank rows: energy presents, membership signs,
  // profiles
  // The player accepts energy presents.
  virtual bool IsEnergyReceiveOn();
  // Membership signs show (login platform 2 and system parameter 194 above
  // 0); the player's own membership kind (0 none, 1, 2).
  virtual bool VipSignsOn();
  virtual int32_t GetOwnVipKind();
  // The friend rows whose energy buttons the present feature decides.
  virtual void AddEnergyRow(MYUI::Control* row);
  virtual void RemoveEnergyRowsOf(MYUI::Control* list);
  virtual void SetEnergyPresented(const std::string& openId);
  virtual void PresentEnergyTo(const std::string& openId);
  virtual void AskEnergyFrom(const std::string& openId);
  virtual void SendFetchPresentList();
  // Another player's personal information popup.
  struct PlayerCard {
    std::string openId, nickname;
    int32_t level = 0, rolePictureId = 0, pvpLevel = 0, noble = 0, vip = 0;
  };
  virtual void ShowPlayerInformation(const PlayerCard& card);
  // [SECTION] The shared song selection (the PaPa mode's record)
  // Which kind of song the next play takes (kGameKeyMode, kGamePaPa of
  // gameplay/play/play_context.h).
  virtual void SetSongSelectionKind(int32_t kind);

  // [SECTION] The song ranks: the song selection and the PaPa loading
  // The selection's song id and difficulty (a key-mode song: the
  // catalogue's current song and its chart key), its difficulty's words and
  // its song name cut short.
  virtual int32_t GetSelectedSongId();
  virtual int32_t GetSelectedDifficulty();
  virtual std::string GetSelectedDifficultyText();
  virtual std::string GetSelectedShortSongName();
  // Enters the PaPa loading stage once the selected song's cover is stored
  // (fetching it first); false while it is not.
  virtual bool TryEnterPaPaLoading();

  // [SECTION] The rank change: the selection's song and the share screen
  // The selection's source (1 a key-mode song, 2 a PaPa song), its song's
  // name, singer line and resource name (empty without a song).
  virtual int32_t GetSelectedSongSource();
  virtual std::wstring GetSelectedSongNameW();
  virtual std::wstring GetSelectedSingerNameW();
  virtual std::string GetSelectedSongResName();
  // The player's best score on that PaPa song and difficulty; 0 when the
  // list holds no such item or no score yet.
  virtual int32_t GetPaPaBestScore(int32_t songId, int32_t difficulty);

  // [SECTION] The friends' floor invitations
  // The friends' floor invitation popup, asking for the first friends.
  virtual void ShowFriendsFloorInvite();

  // [SECTION] The reward box
  // The reward box stage (24) opened on the versus score's box (type 5).
  virtual void OpenVersusRewardBox();

  // [SECTION] The wheel of fortune
  // Asks the mail box for its message count (the wheel's popup closed).
  virtual void SendFetchMessageCount();
};

// Not owned; null restores the defaults.
void SetScreenLinks(ScreenLinks* links);
ScreenLinks& Links();

}  // namespace GamePlay

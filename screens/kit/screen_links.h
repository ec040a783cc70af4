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

  // [SECTION] What the floor start reaches of the ranks, items and shop

  // [SECTION] Shop windows and noble data
  virtual void RefreshActiveLoginPopup();

  // [SECTION] Login road (guild, floors; the shares are SharePort's)
  // Forget the player's guild details and applications.
  virtual void ResetGuildData();

  // [SECTION] Profiles
  // The personal information popup filled with the player's own data.
  virtual void ShowOwnProfile();

  // [SECTION] Main page: notices, nobles, stars, items, wheel, guild (the
  // The in-game notices hold unseen ones; the race notices hold any.
  virtual bool HasNewInnerNotices();
  virtual bool HasRaceNotices();
  // The race notice popup (made on first use); null while there is none.
  virtual MYUI::Window* GetRaceNoticeWindow();
  virtual int32_t CountReceivableStarTasks();
  virtual void ShowStarDailyUI();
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
  // The energy-present handler exists (it takes the present answers).
  virtual void EnsurePresentEnergy();

  // [SECTION] Main page rank rows: energy presents, membership signs,
  // profiles
  // The player accepts energy presents.
  virtual bool IsEnergyReceiveOn();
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

  // [SECTION] The reward box

  // [SECTION] The wheel of fortune
  // Asks the mail box for its message count (the wheel's popup closed).
  virtual void SendFetchMessageCount();
};

// Not owned; null restores the defaults.
void SetScreenLinks(ScreenLinks* links);
ScreenLinks& Links();

}  // namespace GamePlay

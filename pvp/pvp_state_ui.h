// The PVP state screen (the window of stage 46): the search for an
// opponent, the opponent found with the match song, the wait for the
// result after the song, and the result with both scores, the outcome and
// the stake. It also changes the note speed while waiting, leaves the
// match, shares the result and goes on to the comparison or the summary.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "core/down_result_handler.h"
#include "net/protocol/subs_418_450.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class MultiPicture;
}  // namespace MYUI

namespace GamePlay {
struct RoomRow;
}
using GamePlay::RoomRow;

// [SECTION] layout class

// Layout class of "Tap/PvpState.uilayout": the 98 controls by class.
class PvpStateUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* pnlNotNoble = nullptr;
  MYUI::Panel* pnlNoble = nullptr;
  MYUI::Panel* pnlEnemy = nullptr;
  MYUI::Panel* Panel5 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Panel* Panel3 = nullptr;
  MYUI::Panel* pnlSpeed = nullptr;
  MYUI::Panel* pnlMe = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Panel* Panel4 = nullptr;
  MYUI::Panel* pnlTop = nullptr;
  MYUI::Panel* pnlKey = nullptr;
  MYUI::Label* lblNotNoble3 = nullptr;
  MYUI::Label* lblNotNoble2 = nullptr;
  MYUI::Label* lblNotNoble1 = nullptr;
  MYUI::Label* LblNobleScoreRate = nullptr;
  MYUI::Label* LblNobleScoreDesc = nullptr;
  MYUI::Label* lblDesc = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* lblTicketNum = nullptr;
  MYUI::Label* Label423 = nullptr;
  MYUI::Label* LabelSpeaking = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* lblDifficulty = nullptr;
  MYUI::Label* ArtistName2 = nullptr;
  MYUI::Label* SongName2 = nullptr;
  MYUI::Button* btnConfirm = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Button* btnHome = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::Picture* PicNoble = nullptr;
  MYUI::Picture* m_pPicRoleEnemy = nullptr;
  MYUI::Picture* picHomeIcon = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* PicNobleEnemy = nullptr;
  MYUI::Picture* EffSearch = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* PictAdNoticeRect = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* PicNobleMe = nullptr;
  MYUI::Picture* Picture16 = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Picture* PicOverRole = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Picture* EffWin1 = nullptr;
  MYUI::Picture* EffWin2 = nullptr;
  MYUI::Picture* Picture18 = nullptr;
  MYUI::Picture* picLevelBG = nullptr;
  MYUI::Picture* picSongCover = nullptr;
  MYUI::Picture* KeyBG = nullptr;
  MYUI::Picture* DiffBg = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture12 = nullptr;
  MYUI::MultiPicture* MultiPicture13 = nullptr;
  MYUI::MultiPicture* MultiPicture14 = nullptr;
  MYUI::MultiPicture* MultiPicture15 = nullptr;
  MYUI::MultiPicture* MultiPicture16 = nullptr;
  MYUI::MultiPicture* MultiPicture17 = nullptr;
  MYUI::MultiPicture* MultiPicture18 = nullptr;
  MYUI::MultiPicture* MultiPicture19 = nullptr;
  MYUI::MultiPicture* MultiPicture23 = nullptr;
  MYUI::MultiPicture* MultiPicture24 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture25 = nullptr;
  MYUI::MultiPicture* MultiPicture22 = nullptr;
  MYUI::MultiPicture* MultiPicture21 = nullptr;
  MYUI::MultiPicture* MultiPicture20 = nullptr;
  MYUI::MultiPicture* MultiPicture11 = nullptr;
  MYUI::MultiPicture* MultiPicture10 = nullptr;
  MYUI::MultiPicture* MultiPicture9 = nullptr;
  MYUI::MultiPicture* MultiPicture8 = nullptr;
  MYUI::MultiPicture* MultiPicture7 = nullptr;
  MYUI::MultiPicture* MultiPicture6 = nullptr;
  MYUI::MultiPicture* MultiPicture5 = nullptr;
  MYUI::MultiPicture* mpicLevel = nullptr;
  MYUI::MultiPicture* mpicDifficultyBG = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpStateUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class PvpStateUIImpl : public PvpStateUI, public ScreenKit::ShareToggle, public GamePlay::DownResultHandler {
 public:
  static constexpr int32_t kShareId = 104;
  static constexpr int32_t kOutcomeSoundDelayMs = 2000;
  static constexpr int kMaxDigits = 8;

  static PvpStateUIImpl* Create();
  PvpStateUIImpl();

  // Called by the stage.
  void ShowState(int32_t state);
  void HideScreen();
  void UpdateScreen(int32_t deltaMs);
  void ShowOpponentFound(const PvpMatchPlayerInfo& opponent, int32_t state);
  void ShowResult(const PvpMatchResultNotify& result);
  // The match song's cover is on disk (or will not come).
  void ShowCover();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // The digits of a score, ones first: how many are shown.
  int32_t ShowScoreDigits(MYUI::MultiPicture* const digits[kMaxDigits], int32_t value, MYUI::Panel* panel,
                          int32_t baseX);

  int32_t Phase = 0;
  int32_t ScreenElapsed = 0;
  int32_t LastDotTime = 0;
  int32_t DotCount = 0;
  int32_t OutcomeSoundTimer = 0;
  int32_t OppRankLevel = 0;
  std::string OppHeadKey;
  std::string OppNickname;
  uint16_t OppRoleId = 0;
  int32_t OppNobleLevel = 0;
  PvpMatchResultNotify ResultCopy;
  bool hasResult = false;

 private:
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  void ShowNoblePanels(int32_t phase);
  void ShowConfirmButton();
  void ShowShareButton();
  void ShowSpeedPanel(const RoomRow& row);
  void ShowSpeed(int32_t speed);
  void ShowSongInfo(bool visible, const RoomRow& row);
  void ShowSongPanel(bool visible, const RoomRow& row);
  void ShowKeyMode(int32_t keyMode, int32_t level);
  void ShowStakes(const RoomRow& row);
  void ShowDrawnBack(const RoomRow& row);
  void ShowPlayers(const std::string& key, const std::string& nickname, uint16_t roleId, int32_t nobleLevel,
                   const std::string& guildName);
  void ShowRoomMark(const RoomRow& row);
  void ShowScores();
  void PlayPhaseMusic();
  void CentreDescription();
  void ShowRankBadges(int32_t level);
  void AnimateDescription();
  void ShowRolePicture(int32_t roleId, MYUI::Picture* picture);
  void ShowCryFace(int32_t flag);
  // A role picture by its picture id and kind ("_hd", "_cry") into the
  // control: shown from the caches folder, else asked for.
  void ShowRoleFile(int32_t pictureId, const char* kind, MYUI::Picture* picture);
  int32_t PhaseTextId() const;
  // The own and the opponent's score of the result; -1 when missing.
  int32_t OwnScore() const;
  int32_t OpponentScore() const;
  // Both scores are there (neither is -1).
  bool Decided() const;
  bool SkillsBlocked() const;
  bool IsGuildRoom() const;
};

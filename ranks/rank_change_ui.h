// The rank change popup (the window of stage 28): the player's card and the
// card of the player just passed slide in from both sides, meet with a
// flash and a sound, and part; between them the song (or PaPa song, or
// survival) panel. Close goes back to the result that opened it, the
// challenge sends the passed player a message through the server, share
// opens the share screen.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "gameplay/play/rank_change_records.h"
#include "screens/kit/rank_change_facts.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Panel;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/RankChange.uilayout"; members in binding order.
class RankChangeUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* pnlSurviveTop = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Picture* Picture73 = nullptr;
  MYUI::Picture* Picture75 = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Button* btnShare = nullptr;
  MYUI::MultiPicture* MultiPicture5 = nullptr;
  MYUI::Panel* Panel22 = nullptr;
  MYUI::Picture* PaPaMode = nullptr;
  MYUI::Label* Label102 = nullptr;
  MYUI::Label* SongName2 = nullptr;
  MYUI::Label* ArtistName2 = nullptr;
  MYUI::Picture* Picture92 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Picture* FreeMode = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* SongName = nullptr;
  MYUI::Label* ArtistName = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Panel* Panel5 = nullptr;
  MYUI::Label* surviveTxt2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture57 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label19 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Panel* Panel4 = nullptr;
  MYUI::Label* SurviveTimeTxt = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* titlePic = nullptr;
  MYUI::Label* userName = nullptr;
  MYUI::Label* userScoreTxt = nullptr;
  MYUI::Label* userScore = nullptr;
  MYUI::Picture* Picture74 = nullptr;
  MYUI::Picture* Picture72 = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Picture* PictureOtherRole = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RankChangeUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class RankChangeImpl : public RankChangeUI, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 118;
  // Kinds of the record shown; -1 before the first.
  static constexpr int32_t kKindNone = -1, kKindSong = 0, kKindFloor = 1, kKindPaPa = 2, kKindSurvive = 3;
  // The cards' meeting point, and where they part to.
  static constexpr int32_t kMeetX = 250, kMeetY = 220;
  static constexpr int32_t kEnterFrames = 8, kPartFrames = 5;
  // How long the flash holds the cards together.
  static constexpr int32_t kFlashHoldMs = 99;
  static constexpr int32_t kMeetSound = 9;
  // The challenge: its text rows by kind, its types by kind, the text room.
  static constexpr int32_t kChallengeRows[4] = {123, 124, 125, 126};
  static constexpr uint8_t kChallengeTypes[4] = {2, 2, 6, 7};
  static constexpr size_t kChallengeTextBytes = 256;

  static RankChangeImpl* Create();
  RankChangeImpl();

  void Show();
  void Hide();
  void Update(int32_t deltaMs);
  void SetSongData(const GamePlay::SongRankChangeRecord& record);
  void SetFloorData(const GamePlay::FloorRankChangeRecord& record);
  void SetPaPaData(const GamePlay::PaPaRankChangeRecord& record);
  void SetPaPaFlaggedData(const GamePlay::PaPaRankChangeRecord& record);
  void SetSurviveData(const GamePlay::SurviveRankChangeRecord& record);
  void RefreshOpponentHead();

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  int32_t kind() const { return kind_; }
  int32_t returnStage() const { return returnStage_; }
  int32_t flashTimer() const { return flashTimer_; }
  const std::string& opponentOpenId() const { return opponentOpenId_; }

 private:
  // How a kind of notice looks: its title picture, the caption over both
  // scores (hidden for a flagged PaPa notice) and where the numbers stand.
  struct Look {
    int32_t kind = kKindNone;
    bool captions = true;
    int32_t titleState = 0;
    int32_t captionText = 0;
    bool rightAligned = false;
  };
  // What every kind fills the same way.
  void Fill(const Look& look, int32_t returnStage, const ScreenKit::RankChangeFacts& facts);
  void UpdateScoreCaptions();
  void SetRolePictures(int32_t opponentRoleId);
  void ShowSongInfo(bool visible);
  void LoadSongCover();
  void PlaceNumbers(bool rightAligned);
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  void SendChallenge();
  std::string ChallengeText(const std::string& format) const;

  int32_t kind_ = kKindNone;
  int32_t returnStage_ = 0;
  int32_t flashTimer_ = 0;
  std::string opponentOpenId_;
  int32_t ownFloorValue_ = 0;
  int32_t ownSurviveValue_ = 0;
  bool scoreCaptions_ = true;
};

// The song rank screen (the window of stage 9). The list view: the song,
// two tab buttons, the ranked rows (105 high), the own row with the own
// rank in four digit pictures, a jump to the own entry and sharing (share
// 108). The detail view (Panel1): the player's own record on the song
// beside another player's, with a challenge to that player and a replay.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

struct FetchSongRankDetailResponse;
struct RankPlayerInfo;
struct FetchRankDetailResponse;
struct MessageBoxParams;

namespace GamePlay {
class RankStage;
}  // namespace GamePlay

// [SECTION] layout class

// Layout class of "Tap/Rank.uilayout"; members in binding order.
class RankUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* Button5 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  MYUI::Picture* Picture34 = nullptr;
  MYUI::Label* Label31 = nullptr;
  MYUI::Label* Label30 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label21 = nullptr;
  MYUI::Label* Label22 = nullptr;
  MYUI::Label* Label24 = nullptr;
  MYUI::Label* Label25 = nullptr;
  MYUI::Label* Label26 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Picture* Picture14 = nullptr;
  MYUI::Picture* PicPapaAmazing2 = nullptr;
  MYUI::Picture* Picture15 = nullptr;
  MYUI::Picture* PicPapaPerfect2 = nullptr;
  MYUI::Picture* Picture16 = nullptr;
  MYUI::Picture* PicPapaGreat2 = nullptr;
  MYUI::Label* Label29 = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Picture* PicPapaAmazing1 = nullptr;
  MYUI::Picture* PicPapaPerfect1 = nullptr;
  MYUI::Picture* PicPapaGreat1 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* PicPapaMiss2 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* PicPapaMiss1 = nullptr;
  MYUI::Picture* PicPapaStar1 = nullptr;
  MYUI::Picture* PicPapaStar2 = nullptr;
  MYUI::Picture* PicPapaStar3 = nullptr;
  MYUI::Picture* PicPapaStarBlack2 = nullptr;
  MYUI::Picture* PicPapaStarBlack3 = nullptr;
  MYUI::Picture* PicPapaStar4 = nullptr;
  MYUI::Picture* PicPapaStar5 = nullptr;
  MYUI::Picture* PicPapaStarBlack4 = nullptr;
  MYUI::Picture* PicPapaStarBlack5 = nullptr;
  MYUI::Picture* PicPapaStar12 = nullptr;
  MYUI::Picture* PicPapaStar22 = nullptr;
  MYUI::Picture* PicPapaStar32 = nullptr;
  MYUI::Picture* PicPapaStarBlack22 = nullptr;
  MYUI::Picture* PicPapaStarBlack32 = nullptr;
  MYUI::Picture* PicPapaStar42 = nullptr;
  MYUI::Picture* PicPapaStar52 = nullptr;
  MYUI::Picture* PicPapaStarBlack42 = nullptr;
  MYUI::Picture* PicPapaStarBlack52 = nullptr;
  MYUI::Picture* Picture254 = nullptr;
  MYUI::Picture* Picture253 = nullptr;
  MYUI::Picture* Picture252 = nullptr;
  MYUI::Picture* Picture251 = nullptr;
  MYUI::Picture* Picture255 = nullptr;
  MYUI::Picture* Picture256 = nullptr;
  MYUI::Picture* Picture257 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture264 = nullptr;
  MYUI::Picture* Picture263 = nullptr;
  MYUI::Picture* Picture262 = nullptr;
  MYUI::Picture* Picture261 = nullptr;
  MYUI::Picture* Picture265 = nullptr;
  MYUI::Picture* Picture266 = nullptr;
  MYUI::Picture* Picture267 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture36 = nullptr;
  MYUI::Picture* Picture35 = nullptr;
  MYUI::Picture* Picture41 = nullptr;
  MYUI::Picture* Picture42 = nullptr;
  MYUI::Picture* Picture43 = nullptr;
  MYUI::Picture* Picture44 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Picture* picLevelBG = nullptr;
  MYUI::MultiPicture* mpicLevel = nullptr;
  MYUI::Picture* mpicDifficultyBG = nullptr;
  MYUI::Label* lblDifficulty = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* ModeLogo = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* UpBgNormal = nullptr;
  MYUI::Picture* Picture18 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Button* btnShareKarvaneBrume = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* ButtonGlobalRank = nullptr;
  MYUI::Label* LabelGiftTip = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture31 = nullptr;

  // Binds every member, then names (in the log) each control the layout
  // lacks or gives another class: such a window is refused.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RankUI>> Bindings();
  static MYUI::Window* Create();
  // The first name left unbound by the last load; empty when all are bound.
  const std::string& MissingControl() const { return missingControl_; }

 private:
  std::string missingControl_;
};

// [SECTION] behaviour class

class RankUIImpl : public RankUI, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 108;
  static constexpr int32_t kRowHeight = 105;
  // Share rows of the challenge text, a key-mode and a PaPa song.
  static constexpr int32_t kChallengeShareKeyMode = 114;
  static constexpr int32_t kChallengeSharePaPa = 116;
  static constexpr size_t kChallengeTextBytes = 256;
  // Challenge types of 361.
  static constexpr uint8_t kChallengeKeyMode = 3;
  static constexpr uint8_t kChallengePaPa = 5;

  static RankUIImpl* Create();
  RankUIImpl();

  // [SECTION] what the stage calls
  void Setup();
  void PrepareDetailView();
  bool IsDetailShown() const { return detailShown_; }
  void ShowOwnRank(int32_t rank);
  void ClearRankList();
  void AddRankRows(std::span<const RankPlayerInfo> entries, int32_t first);
  void UpdateTabButtons();
  // False (the list view stays) for an answer with a non-zero result.
  bool ShowSongRankDetail(const FetchSongRankDetailResponse& answer);
  void ShowPlayerInfo(const FetchRankDetailResponse& answer);
  void ShowListPanel(bool show);
  void ShowKeyModeAndLevel(int32_t keyMode, int32_t level);

  // [SECTION] touches
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // The challenge: the question, and what its box's first button sends.
  void AskChallenge();
  static void OnChallengeConfirmed(MessageBoxParams params, int32_t button);
  void SendChallenge(const std::string& playerId, const std::string& text);

  GamePlay::RankStage* stage = nullptr;
  uint32_t selectedIndex = 0;
  // Each row's bgImg4 and its entry's index.
  std::map<const MYUI::Control*, int32_t> rowIndex;

 private:
  // The other player of the detail: the selected entry, else the opening
  // message's player.
  std::string OtherPlayerId() const;
  std::string OtherNickname() const;
  void ShowDetailPlayers();
  void OpenDetail();
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  void PlayAgain();

  bool detailShown_ = false;
};

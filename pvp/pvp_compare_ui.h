// The PVP comparison (the window of stage 47): both players of a finished
// match side by side: names, heads and noble badges, scores, judgement
// counts, grades (key-mode songs) or stars (PaPa songs), the outcome with
// the stake that changed hands, the song with its key mode and level, and
// the nobles' bonus tips. It is filled from a comparison answer (443) or
// from the match result the state screen keeps (437); both become one
// PvpCompareRecord first.
//
// [SECTION] the record both sources become
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "net/protocol/shared_structs.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

struct FetchPvpResultResponse;
struct PvpMatchResultNotify;

namespace MYUI {
class Button;
}  // namespace MYUI

// [SECTION] the record both sources become

struct PvpCompareRecord {
  int32_t roomType = 0;
  int32_t songId = 0;
  // Key-mode songs: key mode * 5 + level + 1; PaPa songs: 1 to 3.
  int32_t difficulty = 0;
  int32_t value = 0;
  PvpPlayResultInfo own, opponent;
  std::string opponentOpenId, opponentNickname;
  int32_t opponentNoble = 0;

  static PvpCompareRecord FromCompareAnswer(const FetchPvpResultResponse& answer);
  // The player's side is the record's first.
  static PvpCompareRecord FromMatchResult(const PvpMatchResultNotify& result);
};

// [SECTION] layout class

// Layout class of "Tap/PvpCompare.uilayout".
class PvpCompareUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::MultiPicture* MultiPictureNoble = nullptr;
  MYUI::MultiPicture* MultiPictureNoble2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* mpicLevel = nullptr;
  MYUI::MultiPicture* mpicDifficultyBG = nullptr;
  MYUI::Label* LabelNameSelf = nullptr;
  MYUI::Label* LabelNameEnemy = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label22 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label30 = nullptr;
  MYUI::Label* Label24 = nullptr;
  MYUI::Label* Label25 = nullptr;
  MYUI::Label* Label26 = nullptr;
  MYUI::Label* Label31 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Labe211 = nullptr;
  MYUI::Label* LabelNobleTips1 = nullptr;
  MYUI::Label* LabelNobleTip1Num = nullptr;
  MYUI::Label* LableNobleTips2 = nullptr;
  MYUI::Label* LabelNobleTips2Num = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* lblDifficulty = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* LabelTip = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label29 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture14 = nullptr;
  MYUI::Picture* Picture15 = nullptr;
  MYUI::Picture* Picture16 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* PicPapaAmazing1 = nullptr;
  MYUI::Picture* PicPapaPerfect1 = nullptr;
  MYUI::Picture* PicPapaGreat1 = nullptr;
  MYUI::Picture* PicPapaMiss1 = nullptr;
  MYUI::Picture* PicPapaAmazing2 = nullptr;
  MYUI::Picture* PicPapaPerfect2 = nullptr;
  MYUI::Picture* PicPapaGreat2 = nullptr;
  MYUI::Picture* PicPapaMiss2 = nullptr;
  MYUI::Picture* Picture251 = nullptr;
  MYUI::Picture* Picture252 = nullptr;
  MYUI::Picture* Picture253 = nullptr;
  MYUI::Picture* Picture254 = nullptr;
  MYUI::Picture* Picture255 = nullptr;
  MYUI::Picture* Picture256 = nullptr;
  MYUI::Picture* Picture257 = nullptr;
  MYUI::Picture* Picture261 = nullptr;
  MYUI::Picture* Picture262 = nullptr;
  MYUI::Picture* Picture263 = nullptr;
  MYUI::Picture* Picture264 = nullptr;
  MYUI::Picture* Picture265 = nullptr;
  MYUI::Picture* Picture266 = nullptr;
  MYUI::Picture* Picture267 = nullptr;
  MYUI::Picture* PicPapaStar1 = nullptr;
  MYUI::Picture* PicPapaStar2 = nullptr;
  MYUI::Picture* PicPapaStar3 = nullptr;
  MYUI::Picture* PicPapaStar4 = nullptr;
  MYUI::Picture* PicPapaStar5 = nullptr;
  MYUI::Picture* PicPapaStarBlack2 = nullptr;
  MYUI::Picture* PicPapaStarBlack3 = nullptr;
  MYUI::Picture* PicPapaStarBlack4 = nullptr;
  MYUI::Picture* PicPapaStarBlack5 = nullptr;
  MYUI::Picture* PicPapaStar12 = nullptr;
  MYUI::Picture* PicPapaStar22 = nullptr;
  MYUI::Picture* PicPapaStar32 = nullptr;
  MYUI::Picture* PicPapaStar42 = nullptr;
  MYUI::Picture* PicPapaStar52 = nullptr;
  MYUI::Picture* PicPapaStarBlack22 = nullptr;
  MYUI::Picture* PicPapaStarBlack32 = nullptr;
  MYUI::Picture* PicPapaStarBlack42 = nullptr;
  MYUI::Picture* PicPapaStarBlack52 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture18 = nullptr;
  MYUI::Picture* picLevelBG = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  MYUI::Picture* Picture34 = nullptr;
  MYUI::Picture* Picture35 = nullptr;
  MYUI::Picture* Picture36 = nullptr;
  MYUI::Picture* Picture211 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture41 = nullptr;
  MYUI::Picture* Picture42 = nullptr;
  MYUI::Picture* Picture43 = nullptr;
  MYUI::Picture* Picture44 = nullptr;
  MYUI::Picture* UpBgNormal = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpCompareUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class PvpCompareUIImpl : public PvpCompareUI, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 117;
  static constexpr int32_t kNameWidth = 100;

  static PvpCompareUIImpl* Create();
  PvpCompareUIImpl();

  void Init();
  void Show();
  void Hide();
  void FillFromCompareAnswer(const FetchPvpResultResponse& answer);
  void FillFromMatchResult(const PvpMatchResultNotify& result);
  void Fill(const PvpCompareRecord& record);
  void OnTouchUp(MYUI::UIEventArgs* args) override;


 private:
  ShareParts PartsOfShare() override;
  // The tip asks for a share: without the button it would point at nothing.
  void ShowShareControls(bool shown) override;
  void ShowCountIcons(int32_t songKind);
  void ShowNames(const PvpCompareRecord& record);
  void ShowNobleTips(const PvpCompareRecord& record, bool guild);
  void ShowCounts(int32_t songKind, const PvpCompareRecord& record);
  void ShowOutcome(const PvpCompareRecord& record, int32_t stakeKind, int32_t stake, int32_t cost, bool guild);
  void ShowSong(int32_t songKind, const PvpCompareRecord& record);
};

// The PaPa result screen, the window of stage 37: the layout class of
// "Tap/PaPaSummarize.uilayout" (its 72 named controls, bound in one table)
// and the behaviour that fills it from the kept PaPa result (song, player,
// stars with one sound each, values, badges, role-skill rows, best score,
// rank) and takes its four buttons. The score itself is the score
// scroller's, drawn over the window.
#pragma once

#include <cstdint>
#include <span>

#include "app/share_handler.h"
#include "gameplay/screens/result_screen.h"
#include "ui/control_binding.h"

struct PaPaPlayerInfoNotify;

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class PaPaSummarizeUI : public ResultScreenUI {
 public:
  static constexpr const char* kScreen = "PaPaSummarize";
  static constexpr int kControlCount = 72;

  // The behaviour object, loaded with its sprite sets, added to the UI
  // root and hidden.
  static MYUI::Window* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaSummarizeUI>> Bindings();

  MYUI::Picture* RankUpSfx = nullptr;
  MYUI::Picture* RankRise = nullptr;
  MYUI::MultiPicture* picIcon = nullptr;
  MYUI::Picture* PaPaStar1Add = nullptr;
  MYUI::Picture* PaPaStar1 = nullptr;
  MYUI::Picture* PaPaStar3Add = nullptr;
  MYUI::Picture* PaPaStar3 = nullptr;
  MYUI::Picture* PaPaStar2Add = nullptr;
  MYUI::Picture* PaPaStar2 = nullptr;
  MYUI::Picture* PaPaStar5Add = nullptr;
  MYUI::Picture* PaPaStar5 = nullptr;
  MYUI::Picture* PaPaStar4Add = nullptr;
  MYUI::Picture* PaPaStar4 = nullptr;
  MYUI::Picture* Picture79 = nullptr;
  MYUI::Picture* Picture78 = nullptr;
  MYUI::Picture* Picture77 = nullptr;
  MYUI::Picture* Picture43 = nullptr;
  MYUI::Picture* Picture82 = nullptr;
  MYUI::Picture* Picture81 = nullptr;
  MYUI::Picture* Picture80 = nullptr;
  MYUI::Label* PaPaComboTxt = nullptr;
  MYUI::Label* PaPaLuckyTxt = nullptr;
  MYUI::Label* PaPaPerfectTxt = nullptr;
  MYUI::Picture* Picture29 = nullptr;
};

class PaPaSummarizeUIImpl : public PaPaSummarizeUI, public GamePlay::IShareHandler {
 public:
  static constexpr int kShareId = 103;
  static constexpr int kStarCount = 5;
  static constexpr int kStarSound = 28;
  static constexpr int32_t kStarSoundGapMs = 450;
  static constexpr int kNoEnergyAlert = 8;
  static constexpr int32_t kSelfNameWidth = 160;

  // The UI sprite roots set, the object made.
  static PaPaSummarizeUIImpl* Create();
  PaPaSummarizeUIImpl();

  // [SECTION] Filling, in the order the stage calls them
  void Init(bool inMatch, bool skillsBlocked);
  void HideAll();
  void ShowButtons();
  void ShowDifficulty();
  void ShowSongInfo();
  void ShowNewBest(bool on);
  void RefreshShareButton();
  void SetShareGlow(bool on);
  bool IsShareButtonShown() const;
  void ShowResultValues();
  // No result of the play to show: every figure, badge and skill row of
  // an earlier result is taken away.
  void HideResultValues();
  void ShowBestScore(int32_t value);
  // `show`: the kept result's stars (five at most), `animate`: their
  // effects restarted; the five slots show in any case.
  void ShowStars(bool show, bool animate);
  void ShowRank(const PaPaPlayerInfoNotify& record);
  // No rank of this play: the number and the rise stay hidden.
  void HideRank();
  void ShowExperience(int32_t sum);
  void ShowSkillList(int32_t score, int32_t experience);
  void ShowRolePicture();

  // [SECTION] Stars: one sound at once, then one every 450 ms, one a star
  void Update(int elapsedMs);
  using PaPaSummarizeUI::Update;
  void StartStars();
  // The stage was left: the next visit animates and sounds them again.
  void ArmStars();

  // [SECTION] Buttons and sharing
  // Sharing is allowed for the result and its stars reach the selected
  // difficulty's minimum.
  bool CanShareResult() const;
  void HideButtons(bool hide);
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnShareBoardOpen() override;
  void OnShareBoardShown() override {}
  void OnShareBoardClose() override;
  void OnShareEnd() override;

  // The kept result's stars, five at most.
  static int32_t ResultStars();

  bool inMatch = false;
  bool skillsBlocked = false;
  int32_t starClockMs = 0;
  bool starsStarted = false;
  bool starSoundRunning = false;
  bool starsRequested = false;
  int32_t starSoundsPlayed = 0;
  // 1 while that star has not been animated.
  uint8_t starPending[kStarCount] = {1, 1, 1, 1, 1};

 private:
  void AfterShareBoard();
  // btnExp's width and x as the layout made them, taken at the first
  // showing; -1 until then.
  int32_t expBaseWidth_ = -1;
  int32_t expBaseX_ = 0;
};

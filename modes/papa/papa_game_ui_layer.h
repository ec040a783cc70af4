// The windows and boards the PaPa play stage lays over its note scene: the
// play screen (PaPaGameUIImpl), the item page before play, the pause and
// revive popups, seven score digits, the song's progress line and its
// marker, the resume countdown, and the tutorial's pointing hands.
//
// The stage makes one layer on its first entry and keeps it; every entry
// initialises it and every leave tears it down. The layer keeps the little
// state that decides when the screen's animations start (the HP, level,
// points and score last shown, the level announced as near) and forwards
// everything else to the window that owns the controls. It is also where
// the scene's saved-judgement pictures go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gameplay/papa/judge_effects.h"

class PaPaGameUIImpl;
class PaPaGamePauseUIImpl;
class ReviveUIImpl;

namespace GamePlay {

class GameBoard;
class PaPaGuidePointer;

class PaPaGameUILayer : public PaPaJudgeLayer {
 public:
  static constexpr int kScoreDigits = 7;
  static constexpr int32_t kMaxShownScore = 9999999;
  static constexpr float kScoreCentreX = 805, kScoreCentreY = 35, kDigitScale = 0.5f;
  static constexpr int kProgressWidth = 960, kMarkerRoom = 13;
  static constexpr float kCountdownX = 443, kCountdownY = 320;

  PaPaGameUILayer();
  ~PaPaGameUILayer() override;
  PaPaGameUILayer(const PaPaGameUILayer&) = delete;
  PaPaGameUILayer& operator=(const PaPaGameUILayer&) = delete;

  void Init();
  void Teardown();
  void Update(int elapsedMs);

  void SetHp(int32_t hp);
  void SetPoints(int32_t points, bool animate);
  void ShowScore(int32_t score);
  void SetScoreVisible(bool visible);
  void SetProgress(float ratio);
  void SetProgressVisible(bool visible);
  // Frame 2, 1 or 0 for the last three, two and one seconds.
  void ShowCountdown(int frame);
  bool IsCountdownShown() const;
  void RemoveCountdownBoard();
  void CreateScoreBoards();
  void CreateProgressBoards();
  void RemoveProgressBoards();

  void ShowPausePopup();
  void HidePausePopup();
  bool IsPausePopupShown() const;
  void ShowRevivePopup(int32_t price, int32_t remainingRevives);
  void HideRevivePopup();
  bool IsRevivePopupShown() const;
  void ShowItemPage();
  void HideItemPage();
  void PlayLevelUp(int level);
  void ShowWillLevelUp(int level);

  // Forwarders to the play screen.
  void PulseStars(float factor);
  void ShowNoDeathEffect();
  void HideNoDeathEffect();
  void PlayReviveEffect();
  void ShowAllCombo();
  void HideAllCombo();
  bool IsAllComboShown() const;
  bool IsAllComboPlaying() const;
  void PlayStartEffect();
  void PlayBloodEffect();
  void RefreshItems();
  void OnItemUsed(int32_t itemId);
  void PlaySkillEffect(int type);
  void RefreshSkills();
  void ShowRolePanel(bool shown, bool slideIn);
  void ShowMissEffect(int side, float x, float y) override;
  void ShowGreatEffect(int side, float x, float y) override;
  void ShowPerfectEffect(int side, float x, float y) override;
  void HideMissEffect(int side) override;
  void HideGreatEffect(int side) override;
  void HidePerfectEffect(int side) override;

  // Forwarders to the item page.
  void RebuildItemList();
  void UpdateItemCount(int32_t itemId);
  void PlayBuyEffect();

  PaPaGameUIImpl* GetGamingScreen() const { return gamingScreen_; }
  PaPaGamePauseUIImpl* GetPausePopup() const { return pausePopup_; }
  ReviveUIImpl* GetRevivePopup() const { return revivePopup_; }
  const std::array<GameBoard*, kScoreDigits>& ScoreBoards() const { return scoreBoards_; }
  GameBoard* ProgressBar() const { return progressBar_; }
  GameBoard* ProgressMarker() const { return progressMarker_; }
  GameBoard* CountdownBoard() const { return countdown_; }
  PaPaGuidePointer* GuidePointer() const { return pointers_.get(); }

  int32_t shownHp = 0;
  int32_t level = 0;
  int32_t points = 0;
  int32_t score = -1;
  bool active = false;
  int32_t nearLevel = 0;

 private:
  void ShowGamingScreen();
  void HideGamingScreen();
  void RemoveScoreBoards();

  PaPaGamePauseUIImpl* pausePopup_ = nullptr;
  GameBoard* countdown_ = nullptr;
  ReviveUIImpl* revivePopup_ = nullptr;
  PaPaGameUIImpl* gamingScreen_ = nullptr;
  std::array<GameBoard*, kScoreDigits> scoreBoards_{};
  GameBoard* progressBar_ = nullptr;
  GameBoard* progressMarker_ = nullptr;
  std::unique_ptr<PaPaGuidePointer> pointers_;
  int32_t destroyedToken_ = 0;
};

}  // namespace GamePlay

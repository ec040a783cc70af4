// The PaPa play screen: the heads-up screen over the note scene.
//
// PaPaGamingUI is the layout class of "Tap/PaPaGaming.uilayout": one
// pointer per named control (100), bound by name and class after the
// layout is loaded. PaPaGameUIImpl is its behaviour: life bar, level stars
// and their level-up pictures, item and skill slots with their icons, the
// role panel that slides in before the first note, the one-shot effects,
// the finger effects under held touches, the tutorial tips and the pause
// button. Its owner is the play layer (PaPaGameUILayer), which makes it
// once, shows and resets it for every song and forwards every request.
//
// [SECTION] PaPaGamingUI (layout class)
// [SECTION] PaPaGameUIImpl (behaviour)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "gameplay/screens/play_hud.h"
#include "ui/control_binding.h"

class PaPaGameUIImpl;

// ---------------------------------------------------------------------------
// [SECTION] PaPaGamingUI (layout class)

class PaPaGamingUI : public PlayHudUI {
 public:
  static constexpr const char* kLayout = "Tap/PaPaGaming.uilayout";
  static constexpr int kControlCount = 100;

  PaPaGamingUI() = default;
  ~PaPaGamingUI() override = default;

  // The behaviour object with its layout loaded, added to the UI manager's
  // root, hidden.
  static PaPaGameUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaGamingUI>> Bindings();

  MYUI::Picture* PictureStartEffect = nullptr;
  MYUI::Picture* m_picEffectItemLoop3 = nullptr;
  MYUI::Picture* m_picEffectItemLoop2 = nullptr;
  MYUI::Picture* m_picEffectItemLoop1 = nullptr;
  MYUI::Button* m_pBtnItenNum3 = nullptr;
  MYUI::Button* m_pBtnItenNum2 = nullptr;
  MYUI::Button* m_pBtnItenNum1 = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Picture* picEffectBlood = nullptr;
  MYUI::Picture* EffectAllComboAdd2 = nullptr;
  MYUI::Picture* EffectAllComboText = nullptr;
  MYUI::Picture* EffectAllComboAdd1 = nullptr;
  MYUI::Picture* EffectAllComboBase = nullptr;
  MYUI::Picture* PictureMissText1 = nullptr;
  MYUI::Picture* PictureMissEff1 = nullptr;
  MYUI::Picture* PictureMissText2 = nullptr;
  MYUI::Picture* PictureMissEff2 = nullptr;
  MYUI::Picture* PictureGreatText1 = nullptr;
  MYUI::Picture* PictureGreatEff1 = nullptr;
  MYUI::Picture* PictureGreatText2 = nullptr;
  MYUI::Picture* PictureGreatEff2 = nullptr;
  MYUI::Picture* PictureMissPerfectEff1 = nullptr;
  MYUI::Picture* PictureMissPerfectEff2 = nullptr;
  MYUI::Picture* PicEmptyEffect1 = nullptr;
  MYUI::Picture* PicEmptyEffect2 = nullptr;
  MYUI::Picture* PicEmptyEffect3 = nullptr;
  MYUI::Picture* PicEmptyEffect4 = nullptr;
  MYUI::Picture* PicReviveEffect = nullptr;
  MYUI::Picture* PicNoDeathEffect = nullptr;
  MYUI::Panel* PanelStar = nullptr;
  MYUI::Picture* PicLevelUp = nullptr;
  MYUI::Picture* PicLevelUpBG = nullptr;
  MYUI::Picture* PicWillLevelUp = nullptr;
  MYUI::Picture* PicStar4 = nullptr;
  MYUI::Picture* PicStar3 = nullptr;
  MYUI::Picture* PicStar2 = nullptr;
  MYUI::Picture* PicStar1 = nullptr;
  MYUI::Picture* PicStar0 = nullptr;
  MYUI::Picture* PicLife22 = nullptr;
  MYUI::Picture* PicLife21 = nullptr;
  MYUI::Picture* PicLife20 = nullptr;
  MYUI::Picture* PicLife19 = nullptr;
  MYUI::Picture* PicLife18 = nullptr;
  MYUI::Picture* PicLife17 = nullptr;
  MYUI::Picture* PicLife16 = nullptr;
  MYUI::Picture* PicLife15 = nullptr;
  MYUI::Picture* PicLife14 = nullptr;
  MYUI::Picture* PicLife13 = nullptr;
  MYUI::Picture* PicLife12 = nullptr;
  MYUI::Picture* PicLife11 = nullptr;
  MYUI::Picture* PicLife10 = nullptr;
  MYUI::Picture* PicLife9 = nullptr;
  MYUI::Picture* PicLife8 = nullptr;
  MYUI::Picture* PicLife7 = nullptr;
  MYUI::Picture* PicLife6 = nullptr;
  MYUI::Picture* PicLife5 = nullptr;
  MYUI::Picture* PicLife4 = nullptr;
  MYUI::Picture* PicLife3 = nullptr;
  MYUI::Picture* PicLife2 = nullptr;
  MYUI::Picture* PicLife1 = nullptr;
  MYUI::Picture* PicLife0 = nullptr;
  MYUI::Picture* m_picEffectSkillLoop3 = nullptr;
  MYUI::Picture* m_picEffectSkillLoop2 = nullptr;
  MYUI::Picture* m_picEffectSkillLoop1 = nullptr;
  MYUI::Button* BtnPause = nullptr;
  MYUI::Label* LearnTip1 = nullptr;
  MYUI::Label* LearnTip2 = nullptr;
};

// ---------------------------------------------------------------------------
// [SECTION] PaPaGameUIImpl (behaviour)

class PaPaGameUIImpl : public PaPaGamingUI, public GamePlay::DownResultHandler {
 public:
  static constexpr int kLifeSegments = 23;
  static constexpr int kStars = 5;
  static constexpr int kFingers = 4;
  static constexpr float kSlotEffectScale = 6.0f / 7.0f;
  static constexpr int32_t kRolePanelX = 244, kRolePanelOutX = -800, kRolePanelY = 236;
  static constexpr int32_t kRolePanelSlideMs = 500;

  // Sets the UI sprite roots and constructs the behaviour with its sprite
  // sets; PaPaGamingUI::Create loads the layout.
  static PaPaGameUIImpl* Create();
  PaPaGameUIImpl();
  ~PaPaGameUIImpl() override;

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  // A downloaded icon "<id>.png" is shown in the slot that still holds it.
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // Every control in its start state, the item and skill slots filled.
  void ResetScreen();
  void RefreshItems();
  void ClearItemSlots();
  // Shows the stored icon in the slot whose content has it; without the
  // file, queues its download when allowed.
  void SetSlotIcon(int32_t iconId, bool mayDownload) override;
  // Per frame while the PaPa play is current: the finger effects and the
  // timed skill's cool-down.
  void Update(int elapsedMs);
  using PaPaGamingUI::Update;

  void ShowLife();
  void ShowStars(int count);
  void PulseStars(float scale);
  void PlayLevelUp(int level);
  void HideLevelUp();
  bool IsLevelUpFinished() const;
  void ShowWillLevelUp(int level);
  void HideWillLevelUp();
  void PlayReviveEffect();
  void HideReviveEffect();
  bool IsReviveFinished() const;
  void ShowNoDeathEffect();
  void HideNoDeathEffect();
  void ShowAllCombo();
  void HideAllCombo();
  bool IsAllComboShown() const;
  bool IsAllComboPlaying() const;
  void PlayStartEffect();
  void PlayBloodEffect();
  void PlaySkillEffect(int type);
  // Judgement-change effects of side 0 or 1 (any other side: nothing).
  void ShowMissEffect(int side, float x, float y);
  void ShowGreatEffect(int side, float x, float y);
  void ShowPerfectEffect(int side, float x, float y);
  void HideMissEffect(int side);
  void HideGreatEffect(int side);
  void HidePerfectEffect(int side);
  void UpdateLearnTips(int elapsedMs);
  // tip 1-6; shown 0 hides both lines.
  void ShowLearnTip(bool shown, int tip, float alpha);
  void ShowRolePanel(bool shown, bool slideIn);
  void OnItemUsed(int32_t itemId);

  int32_t learnTipClock = 0;
  int32_t starBaseWidth = 0, starBaseHeight = 0;
  std::vector<int32_t> starBaseX;
  int32_t starBaseY = 0;
  MYUI::Picture* touchEffects[kFingers] = {};

  // Controls by index, in display order (null where unbound).
  MYUI::Picture* Star(int i) const;
  MYUI::Picture* LifeSegment(int i) const;

 private:
  void ShowJudgeChange(MYUI::Picture* effect, MYUI::Picture* text, float x, float y);
};

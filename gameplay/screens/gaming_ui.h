// The key-mode play screen: the HUD over the lanes.
//
// GamingUI is the layout class of "Tap/Gaming.uilayout": one pointer per
// named control, bound by name and class when the layout is loaded.
// GamePlay::GamingUIImpl is its behaviour: the start panel, the play
// controls, the all-combo celebration, the floor and guild targets, the
// survival friend card, plus the HUD boards of the play field (the HP
// segments, the shield effect and the intro animation).
//
// [SECTION] GamingUI (layout class)
// [SECTION] GamingUIImpl (behaviour)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "gameplay/screens/play_hud.h"

namespace MYUI {
class ProgressBar;
}

class GamePauseUIImpl;

namespace GamePlay {
class GamingUIImpl;
}

// ---------------------------------------------------------------------------
// [SECTION] GamingUI (layout class)

class GamingUI : public PlayHudUI {
 public:
  static constexpr const char* kLayout = "Tap/Gaming.uilayout";
  static constexpr int kControlCount = 110;

  GamingUI() = default;
  ~GamingUI() override = default;

  // The play screen's behaviour object, hidden, added to the UI manager's
  // root.
  static GamePlay::GamingUIImpl* Create();
  void OnLoaded() override;

  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Picture* Picture14 = nullptr;
  MYUI::Picture* Picture15 = nullptr;
  MYUI::Picture* Picture16 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Picture* Picture18 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* Picture28 = nullptr;
  MYUI::Picture* Picture29 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* PictureMask = nullptr;
  MYUI::Button* ButtonPause = nullptr;
  MYUI::Picture* Picture44 = nullptr;
  MYUI::Picture* Picture45 = nullptr;
  MYUI::Picture* Picture43 = nullptr;
  MYUI::Picture* EFF_ALLCOMB_BOTTOM = nullptr;
  MYUI::Panel* PanelSuperTime = nullptr;
  MYUI::Picture* PictureSuperTimeStartEffect = nullptr;
  MYUI::Picture* PictureSuperTimeButtonAddEffect = nullptr;
  MYUI::Picture* PictureSuperTimeButtonBaseEffect = nullptr;
  MYUI::Picture* PictureSuperTimeBarEffect = nullptr;
  MYUI::Picture* PictureSuperTimeEffect = nullptr;
  MYUI::Button* ButtonUseSuperTime = nullptr;
  MYUI::ProgressBar* ProgressBarSuperTime = nullptr;
  MYUI::Picture* PictureSuperTimeBarBG = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Picture* PictureSkillEff = nullptr;
  MYUI::Label* LabelTimeTxt = nullptr;
  MYUI::Picture* PictureEffectBlood = nullptr;
  MYUI::Picture* PictrueEffectLifeXP02 = nullptr;
  MYUI::Label* LabelFloorCondition = nullptr;
  MYUI::Picture* PictureFloorCondition = nullptr;
  MYUI::Picture* PictureFloorConditionBG = nullptr;
  MYUI::Picture* PictureMissText = nullptr;
  MYUI::Picture* PictureMissEff = nullptr;
  MYUI::Picture* PictureGreatText = nullptr;
  MYUI::Picture* PictureGreatEff = nullptr;
  MYUI::Picture* PictureMissPerfectEff = nullptr;
  MYUI::Picture* PictureEffectLife50 = nullptr;
  MYUI::Picture* PictureEffectLife100 = nullptr;
  MYUI::Picture* PictureEffectLife150 = nullptr;
  MYUI::Picture* PicEffectAddLife = nullptr;
  MYUI::Picture* PicEffectBaseLife = nullptr;
  MYUI::Picture* PictureEffectLifeXP = nullptr;
  MYUI::Picture* PictureEffectLifefill = nullptr;
  MYUI::Picture* PictureLightSfxBlink = nullptr;
  MYUI::Picture* PictureLightSfx1 = nullptr;
  MYUI::Label* LabelMaxCombo = nullptr;
  MYUI::Label* LabelLearnTip1 = nullptr;
  MYUI::Label* LabelLearnTip2 = nullptr;
  MYUI::Panel* PanelSurvivePassFriend = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* Picture35 = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  // The lanes' keys, under the lanes for the first seconds of a play.
  MYUI::Panel* pnlKeys = nullptr;
  MYUI::Label* lblKey1 = nullptr;
  MYUI::Label* lblKey2 = nullptr;
  MYUI::Label* lblKey3 = nullptr;
  MYUI::Label* lblKey4 = nullptr;
  MYUI::Label* lblKey5 = nullptr;
  MYUI::Label* lblKey6 = nullptr;
};

// ---------------------------------------------------------------------------
// [SECTION] GamingUIImpl (behaviour)

namespace GamePlay {

class GameBoard;

// A friend being passed in survival.
struct PassingFriend {
  std::string openId;
  std::string name;
  int32_t seconds = 0;
};

class GamingUIImpl : public GamingUI, public DownResultHandler {
 public:
  static constexpr int kHpSegments = 23;

  // Sets the UI sprite roots and constructs the behaviour with its four
  // sprite sets; GamingUI::Create loads the layout.
  static GamingUIImpl* Create();

  GamingUIImpl();
  ~GamingUIImpl() override;

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  // An icon arrived: "<icon id>.png" is shown in the slots that wait for
  // it; any other name is not one of the HUD's and is left alone.
  void OnFinish(const std::string& name) override;
  // A failed icon leaves the slot's picture as it was.
  void OnError(const std::string& name) override { (void)name; }
  void OnFileError(const std::string& name) override { (void)name; }

  // At every play start.
  void ResetForPlay();
  void HideItemPage();
  void ShowStartPanel(bool show, bool withRole, bool slideIn, bool pauseFirst);
  void ShowLearnTip(bool show, int step, float alpha);
  void HidePlayControls();
  void ShowPlayControls();
  void SetAllComboVisible(bool visible);
  bool IsAllComboVisible() const;
  bool IsAllComboPlaying() const;
  void ShowFloorCondition(bool show, bool friendsFloor);
  void ShowGuildCondition();
  void UpdatePassingFriend(const PassingFriend& f, int elapsedMs);
  bool IsInSuperTimeButton(float x, float y) const;
  void PlaySkillTriggerEffect();
  void ShowLightEffect(bool visible);
  void HideLightEffect();
  void ShowPvpOpponent();
  // Every frame of play.
  void Update();
  using GamingUI::Update;

  // The HUD's boards on the play field: made at the stage's entry, gone at
  // its leave.
  void CreatePlayBoards();
  void ReleasePlayBoards();
  // The first trunc(23 x hp / maxHp) segments shown (all above the
  // maximum, none without one).
  void ShowHp(int32_t hp, int32_t maxHp);
  int VisibleHpSegments() const;
  void HideHpBar();
  void ShowShieldEffect();
  void HideShieldEffect();
  void PlayIntro();
  void HideIntro();
  bool IsIntroPlaying() const;

  // Skill, item and life controls.
  void PlaySkillUsedEffect(int skillType);
  void RefreshItemSlots();
  void PlayItemUsedEffect(int itemId);
  // Shows the stored icon in the first slot whose row names it; without
  // the file, asks for it when allowed.
  void SetSlotIcon(int32_t iconId, bool downloadAllowed) override;
  // Super time: the gauge, the hand button and the effects.
  void UpdateSuperTime();
  void ShowSuperTimeReadyEffects();
  void HideSuperTimeReadyEffects();
  void ShowSuperTimeRunEffects();
  void HideSuperTimeRunEffects();
  // Life effects.
  void PlayLifeRecoverEffect(int kind);
  void ShowLifeXPEffect();
  void HideLifeXPEffect();
  void PlayLifeXP2Effect();
  void HideLifeXP2Effect();
  void PlayLifeFillEffect();
  void PlayBloodEffect();
  // Judgements that items saved.
  void PlayMissToGreatEffect();
  void PlayGreatToPerfectEffect();
  void PlayMissToPerfectEffect();
  // The keys of the lanes, each centred under its lane (`centres`, one per
  // label): shown whole for the first kKeyHintWholeMs of running play,
  // then fading out over kKeyHintFadeMs. No labels hide them.
  static constexpr int kKeyHintWholeMs = 3000, kKeyHintFadeMs = 1000;
  void ShowKeyHints(const std::vector<std::string>& labels, const float* centres);
  // Running play time: the hints fade and go.
  void AdvanceKeyHints(int deltaMs);
  // The pause popup over the play (the play stage asks when it pauses).
  void ShowPausePopup();
  void HidePausePopup();

  float friendDriftX = 0, friendDriftY = 0;

 private:
  void SetTargetText(const std::wstring& text, int status);
  void HideFriendPastItsTime();

  std::array<GameBoard*, kHpSegments> hpSegments_{};
  GameBoard* hpFrame_ = nullptr;
  GameBoard* shield_ = nullptr;
  GameBoard* intro_ = nullptr;
  GamePauseUIImpl* pause_ = nullptr;  // made on the first pause, owned by the UI
  int32_t keyHintMs_ = 0;       // running play since the hints showed
};

}  // namespace GamePlay

/*
 * Drives the HUD over a running song: effects, item and skill slots, super time, target text,
 * passing friend, key hints, HP bar and pause popup. The layout class binds the controls and the
 * behaviour class shows, hides and animates them. ResetForPlay brings the controls back to a known
 * state for a new play, after which Update retires finished effects and follows super time. Slots
 * are found by the id kept in their picture's UserValue, which ties icons, downloads and used
 * effects together. The HP bar, shield and intro are boards the HUD owns, made by CreatePlayBoards
 * and freed by ReleasePlayBoards.
 */
#include "gameplay/screens/gaming_ui.h"

#include "data/text_ids.h"
#include "gameplay/screens/game_pause_ui.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_container_mgr.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/play_art.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "screenbase/pic_download.h"
#include "ui/button.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tween.h"
#include "ui/ui_manager.h"
#include "ui/window_kit.h"

// ---------------------------------------------------------------------------
// [SECTION] GamingUI (layout class)

namespace {

// The controls of the layout, by name; the class is the member's.
constexpr MYUI::ControlBinding<GamingUI> kControls[] = {
    LB_BIND_CONTROL(GamingUI, Picture8), LB_BIND_CONTROL(GamingUI, Picture9),
    LB_BIND_CONTROL(GamingUI, Picture10), LB_BIND_CONTROL(GamingUI, Picture11),
    LB_BIND_CONTROL(GamingUI, Picture12), LB_BIND_CONTROL(GamingUI, Picture13),
    LB_BIND_CONTROL(GamingUI, Picture14), LB_BIND_CONTROL(GamingUI, Picture15),
    LB_BIND_CONTROL(GamingUI, Picture16), LB_BIND_CONTROL(GamingUI, Picture17),
    LB_BIND_CONTROL(GamingUI, Picture18), LB_BIND_CONTROL(GamingUI, Picture19),
    LB_BIND_CONTROL(GamingUI, Picture20), LB_BIND_CONTROL(GamingUI, Picture21),
    LB_BIND_CONTROL(GamingUI, Picture22), LB_BIND_CONTROL(GamingUI, Picture23),
    LB_BIND_CONTROL(GamingUI, Picture24), LB_BIND_CONTROL(GamingUI, Picture25),
    LB_BIND_CONTROL(GamingUI, Picture26), LB_BIND_CONTROL(GamingUI, Picture27),
    LB_BIND_CONTROL(GamingUI, Picture28), LB_BIND_CONTROL(GamingUI, Picture29),
    LB_BIND_CONTROL(GamingUI, Picture30), LB_BIND_CONTROL(GamingUI, PictureMask),
    LB_BIND_CONTROL(GamingUI, Panel1), LB_BIND_CONTROL(GamingUI, Picture36),
    LB_BIND_CONTROL(GamingUI, Panel2), LB_BIND_CONTROL(GamingUI, Label11),
    LB_BIND_CONTROL(GamingUI, Label10), LB_BIND_CONTROL(GamingUI, Label9),
    LB_BIND_CONTROL(GamingUI, Label8), LB_BIND_CONTROL(GamingUI, Label7),
    LB_BIND_CONTROL(GamingUI, ButtonPause), LB_BIND_CONTROL(GamingUI, PanelAllCombo),
    LB_BIND_CONTROL(GamingUI, Picture44), LB_BIND_CONTROL(GamingUI, Picture45),
    LB_BIND_CONTROL(GamingUI, Picture43), LB_BIND_CONTROL(GamingUI, EFF_ALLCOMB_BOTTOM),
    LB_BIND_CONTROL(GamingUI, PanelSuperTime), LB_BIND_CONTROL(GamingUI, PictureSuperTimeStartEffect),
    LB_BIND_CONTROL(GamingUI, PictureSuperTimeButtonAddEffect),
    LB_BIND_CONTROL(GamingUI, PictureSuperTimeButtonBaseEffect),
    LB_BIND_CONTROL(GamingUI, PictureSuperTimeBarEffect), LB_BIND_CONTROL(GamingUI, PictureSuperTimeEffect),
    LB_BIND_CONTROL(GamingUI, ButtonUseSuperTime), LB_BIND_CONTROL(GamingUI, ProgressBarSuperTime),
    LB_BIND_CONTROL(GamingUI, PictureSuperTimeBarBG),
    LB_BIND_CONTROL(GamingUI, m_pItemShade3), LB_BIND_CONTROL(GamingUI, m_pItemShade2),
    LB_BIND_CONTROL(GamingUI, m_picEffectItem3), LB_BIND_CONTROL(GamingUI, m_picEffectItem2),
    LB_BIND_CONTROL(GamingUI, m_picItem3), LB_BIND_CONTROL(GamingUI, Button6),
    LB_BIND_CONTROL(GamingUI, m_picItem2), LB_BIND_CONTROL(GamingUI, Button5),
    LB_BIND_CONTROL(GamingUI, m_picEffectItem1), LB_BIND_CONTROL(GamingUI, m_pItemShade1),
    LB_BIND_CONTROL(GamingUI, m_picItem1), LB_BIND_CONTROL(GamingUI, Button4),
    LB_BIND_CONTROL(GamingUI, m_lblCD3), LB_BIND_CONTROL(GamingUI, m_lblCD2),
    LB_BIND_CONTROL(GamingUI, m_lblCD1), LB_BIND_CONTROL(GamingUI, m_picEffectSkill2),
    LB_BIND_CONTROL(GamingUI, m_shade3), LB_BIND_CONTROL(GamingUI, m_shade2),
    LB_BIND_CONTROL(GamingUI, m_picEffectSkill3), LB_BIND_CONTROL(GamingUI, m_picSkill2),
    LB_BIND_CONTROL(GamingUI, m_pBtnSkillNum2), LB_BIND_CONTROL(GamingUI, m_picSkill3),
    LB_BIND_CONTROL(GamingUI, m_pBtnSkillNum3), LB_BIND_CONTROL(GamingUI, m_picEffectSkill1),
    LB_BIND_CONTROL(GamingUI, m_shade1), LB_BIND_CONTROL(GamingUI, m_picSkill1),
    LB_BIND_CONTROL(GamingUI, m_pBtnSkillNum1), LB_BIND_CONTROL(GamingUI, PictureSkillEff),
    LB_BIND_CONTROL(GamingUI, LabelTimeTxt), LB_BIND_CONTROL(GamingUI, PictureEffectBlood),
    LB_BIND_CONTROL(GamingUI, PictrueEffectLifeXP02), LB_BIND_CONTROL(GamingUI, LabelFloorCondition),
    LB_BIND_CONTROL(GamingUI, PictureFloorCondition), LB_BIND_CONTROL(GamingUI, PictureFloorConditionBG),
    LB_BIND_CONTROL(GamingUI, PictureMissText), LB_BIND_CONTROL(GamingUI, PictureMissEff),
    LB_BIND_CONTROL(GamingUI, PictureGreatText), LB_BIND_CONTROL(GamingUI, PictureGreatEff),
    LB_BIND_CONTROL(GamingUI, PictureMissPerfectEff), LB_BIND_CONTROL(GamingUI, PictureEffectLife50),
    LB_BIND_CONTROL(GamingUI, PictureEffectLife100), LB_BIND_CONTROL(GamingUI, PictureEffectLife150),
    LB_BIND_CONTROL(GamingUI, PicEffectAddLife), LB_BIND_CONTROL(GamingUI, PicEffectBaseLife),
    LB_BIND_CONTROL(GamingUI, PictureEffectLifeXP), LB_BIND_CONTROL(GamingUI, PictureEffectLifefill),
    LB_BIND_CONTROL(GamingUI, PictureLightSfxBlink), LB_BIND_CONTROL(GamingUI, PictureLightSfx1),
    LB_BIND_CONTROL(GamingUI, LabelMaxCombo), LB_BIND_CONTROL(GamingUI, LabelLearnTip1),
    LB_BIND_CONTROL(GamingUI, LabelLearnTip2), LB_BIND_CONTROL(GamingUI, PanelSurvivePassFriend),
    LB_BIND_CONTROL(GamingUI, Label6), LB_BIND_CONTROL(GamingUI, Label2),
    LB_BIND_CONTROL(GamingUI, Picture35), LB_BIND_CONTROL(GamingUI, Picture33),
    LB_BIND_CONTROL(GamingUI, pnlKeys), LB_BIND_CONTROL(GamingUI, lblKey1),
    LB_BIND_CONTROL(GamingUI, lblKey2), LB_BIND_CONTROL(GamingUI, lblKey3),
    LB_BIND_CONTROL(GamingUI, lblKey4), LB_BIND_CONTROL(GamingUI, lblKey5),
    LB_BIND_CONTROL(GamingUI, lblKey6),
};
// A control added to the table but not to the header's count, or the other way round, stops the
// build here.
static_assert(std::size(kControls) == GamingUI::kControlCount, "every control of the layout is bound");

}  // namespace

GamePlay::GamingUIImpl* GamingUI::Create() {
  GamePlay::GamingUIImpl* ui = GamePlay::GamingUIImpl::Create();
  ui->LoadLayout(kLayout, 1);
  if (MYUI::UIManager* manager = MYUI::UIManager::GetInstance()) manager->AddChild(ui, 1);
  // Runs after the layout is loaded and the HUD has been handed to the manager. Without a manager
  // the HUD is still returned, only not attached, and in both cases it is returned hidden.
  ui->OnLayoutLoaded();
  if (ui->Visible) ui->SetVisible(false);
  return ui;
}

// The base class finishes its own loading first; the control pointers are filled after that, so
// code that uses them has to run later than this.
void GamingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kControls);
}

// ---------------------------------------------------------------------------
// [SECTION] GamingUIImpl (behaviour)

namespace GamePlay {

namespace {

// The start panel rests at x 244 and waits at x -800, off to the left; its y stays at 236 for
// both.
constexpr float kStartPanelIn = 244, kStartPanelOut = -800, kStartPanelY = 236;
constexpr int kSlideMs = 500, kOutcomeMs = 1000;
// Target text colours by requirement status.
constexpr uint32_t kTargetColours[] = {0xFFFFC573, 0xFF00FF00, 0xFFFF0000};
// Item slot ids, in slot-id order (the counters follow this order).
constexpr int32_t kItemIds[] = {1, 6, 9};
// Runs parallel to kItemIds: the same index means the same counter, so both lists must keep one
// order and length. Index 1 is item 6 in the other modes and item 303 in survival.
constexpr int32_t kSurvivalItemIds[] = {301, 303, 306};
constexpr int kSoundSuperTimeStarts = 39;
constexpr int kIconPriority = 1, kIconAttempts = 2;
// HUD boards: the HP bar in the top left corner.
constexpr float kHpLeft = 24, kHpTop = 18, kHpStep = 11, kHpWidth = 9, kHpHeight = 16;

// Lets callers pass a control pointer without testing it; a null one is passed over.
template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

// A null control counts as not shown, so code after a true result may use the pointer.
template <class C>
bool Shown(const C* c) {
  return c && c->Visible;
}

// Hidden, not taking presses, with its loop option.
void ResetEffect(MYUI::Control* c, uint8_t loopOption) {
  if (!c) return;
  c->SetLoopAnimOption(loopOption);
  c->SetVisible(false);
  c->SetCanPress(false);
}

std::wstring Text(int id) { return GameConfig::GetInstance()->GetTableTextW(id); }

// An effect picture shown with its animation from the start; the life and
// saved-judgement effects first move to the window's corner, where their
// art is laid out.
void PlayEffect(MYUI::Picture* p, bool atOrigin) {
  // The layout is invalidated only when the picture really moves. The restart comes before the
  // play flag, so an effect triggered again begins at its start instead of going on from where it
  // stood.
  if (!p) return;
  if (atOrigin && (p->Position.x != 0 || p->Position.y != 0)) {
    p->Position = {0, 0};
    p->InvalidateLayout();
  }
  p->SetVisible(true);
  p->RestartLoopAnim();
  p->SetLoopAnimPlaying(true);
}

}  // namespace

GamingUIImpl* GamingUIImpl::Create() {
  // Both roots are set before the object is made, since the constructor already adds sprite sets.
  SpriteContainerMgr::GetInstance()->rootPath = "data/res/ui/";
  SpriteAnimationMgr::GetInstance()->rootPath = "ui/AnimRes/";
  return new GamingUIImpl();
}

GamingUIImpl::GamingUIImpl() {
  slotLogName_ = "GamingUI";
  AddSpriteSet("ItemPage");
  AddSpriteSet("Gaming");
  AddSpriteSet("Gaming_2");
  AddSpriteSet("PvpEffect");
}

GamingUIImpl::~GamingUIImpl() {
  // A pending icon must not reach a HUD that is gone.
  DownloadManager::GetInstance()->RemoveListener(this);
  // The boards are held by raw pointers, so they are released here and not by a member's
  // destructor.
  ReleasePlayBoards();
}

void GamingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // The null test on the sender is needed on its own: with ButtonPause null as well, a null sender
  // would compare equal and pause the game.
  if (!args || args->Sender == nullptr || args->Sender != ButtonPause) return;
  Game* game = Game::GetInstance();
  // A trial play ignores the pause button.
  if (game && game->playMode != kPlayTrial) game->PauseGameplay(0);
}

// Labels and centres run in step, one per key. The hint controls beyond the last label are hidden,
// and labels past the sixth have no control to go to. The fade clock starts again from zero, so
// AdvanceKeyHints gives each call its full showing time.
void GamingUIImpl::ShowKeyHints(const std::vector<std::string>& labels, const float* centres) {
  MYUI::Label* const keys[] = {lblKey1, lblKey2, lblKey3, lblKey4, lblKey5, lblKey6};
  keyHintMs_ = 0;
  for (size_t i = 0; i < std::size(keys); ++i) {
    MYUI::Label* key = keys[i];
    if (!key) continue;
    const bool used = i < labels.size() && centres;
    key->SetVisible(used);
    if (!used) continue;
    key->SetText(Utf8ToWString(labels[i]));
    // Turns a key's centre into the label's left edge: a centre of 480 and a label 60 wide give x
    // 450.
    ScreenKit::SetControlX(key, static_cast<int32_t>(centres[i]) - key->CurrentSize.width / 2);
  }
  if (pnlKeys) {
    // An earlier fade may have left the panel nearly transparent, so it is made whole again before
    // it is shown.
    pnlKeys->Alpha = 1.0f;
    pnlKeys->InvalidateVisibleTree();
    pnlKeys->SetVisible(!labels.empty());
  }
}

// Adds up the time passed and holds the panel whole for kKeyHintWholeMs, then fades it in a
// straight line over kKeyHintFadeMs: halfway through the fade alpha is 0.5. At the end the panel
// is hidden, which also stops the counting through the test at the top.
void GamingUIImpl::AdvanceKeyHints(int deltaMs) {
  if (!pnlKeys || !pnlKeys->Visible) return;
  keyHintMs_ += deltaMs;
  const int32_t fading = keyHintMs_ - kKeyHintWholeMs;
  if (fading >= kKeyHintFadeMs) {
    pnlKeys->SetVisible(false);
    return;
  }
  const float alpha = fading <= 0 ? 1.0f : 1.0f - static_cast<float>(fading) / kKeyHintFadeMs;
  // While the hints are still whole the alpha stays at 1, and the tree is not invalidated for
  // nothing.
  if (alpha == pnlKeys->Alpha) return;
  pnlKeys->Alpha = alpha;
  pnlKeys->InvalidateVisibleTree();
}

// Undoes what an earlier play left on the HUD, then sets it up for the current mode. The order
// counts in two places: the passing-friend panel is cleared before the versus opponent may take it
// over, and the super-time effects are hidden before the state is read.
void GamingUIImpl::ResetForPlay() {
  // The effects start still and untouchable, the all-combo panel hidden.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PictureSkillEff, PictureLightSfx1, Picture43,
                                                                 Picture44})
    if (c) c->SetLoopAnimOption(1);
  if (PictureLightSfx1) {
    PictureLightSfx1->SetLoopAnimPlaying(false);
    PictureLightSfx1->SetCanPress(false);
  }
  for (MYUI::Control* c :
       std::initializer_list<MYUI::Control*>{Picture43, EFF_ALLCOMB_BOTTOM, Picture44, Picture45})
    if (c) c->SetCanPress(false);
  SetAllComboVisible(false);
  // The frame pictures a previous play may have hidden show again.
  for (MYUI::Picture* p : {Picture8,  Picture9,  Picture10, Picture11, Picture12, Picture13, Picture14, Picture15,
                           Picture16, Picture17, Picture18, Picture19, Picture20, Picture21, Picture22, Picture23,
                           Picture24, Picture25, Picture26, Picture27, Picture28, Picture29, Picture30})
    SetShown(p, true);
  // Each effect picture goes back to its loop option; the slot shades go.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           PicEffectAddLife, PictureMissEff, PictureEffectLifeXP, PictureEffectLifefill, PictureLightSfxBlink,
           PictrueEffectLifeXP02, PictureGreatEff, PictureMissPerfectEff, m_picEffectItem1, m_picEffectItem2,
           m_picEffectItem3, m_picEffectSkill1, m_picEffectSkill2, m_picEffectSkill3})
    ResetEffect(c, 1);
  // These pictures go back to loop option 0, where the group above takes 1; a picture moved
  // between the lists changes how its animation is set up.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PicEffectBaseLife, PictureMissText,
                                                                 PictureEffectLife50, PictureEffectLife100,
                                                                 PictureEffectLife150, PictureGreatText})
    ResetEffect(c, 0);
  for (MYUI::Picture* p : {m_shade1, m_shade2, m_shade3, m_pItemShade1, m_pItemShade2, m_pItemShade3})
    SetShown(p, false);
  // The item page comes before play in the modes that take items.
  const int mode = CurrentPlayMode();
  // The novice mode skips the preparation. Showing the page is decided further down and is
  // narrower: it needs one of the five item modes and no block by a versus room.
  if (mode != kPlayNovice) CurrentItemView().PrepareItemPage();
  for (MYUI::Picture* p : {m_picItem1, m_picItem2, m_picItem3}) SetShown(p, false);
  const bool itemModes = mode == kPlayNormal || mode == kPlayFloor || mode == kPlaySurvival ||
                         mode == kPlayFriendsFloor || mode == kPlayGuildSong;
  if (itemModes && !SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) CurrentItemView().ShowItemPage();
  // Survival counts time instead of pausing; the friend passed is forgotten.
  SetShown(PictureEffectBlood, false);
  if (mode == kPlaySurvival) {
    if (LabelTimeTxt) LabelTimeTxt->SetText(Text(TextId::kSecondsSuffix));
    SetShown(ButtonPause, false);
  } else {
    // Only the time label is dealt with here; outside survival the pause button is brought back by
    // ShowPlayControls.
    SetShown(LabelTimeTxt, false);
  }
  if (PanelSurvivePassFriend) {
    PanelSurvivePassFriend->SetVisible(false);
    PanelSurvivePassFriend->UserValue = 0;
    // UpdatePassingFriend knows a friend it already shows by this string. Left over from the last
    // play, it would make the same friend look already shown, and the hidden panel would drift on
    // without appearing.
    PanelSurvivePassFriend->UserString.clear();
  }
  // The skill slots, the versus opponent and super time as this play has them.
  RefreshSkillSlots();
  // Must come after the panel was hidden above, because a running match shows its opponent in that
  // same panel.
  ShowPvpOpponent();
  SetShown(PanelSuperTime, SkillEffectState::GetInstance()->IsSuperTimeEnabled());
  if (ProgressBarSuperTime) {
    ProgressBarSuperTime->Progress = 0;
    ProgressBarSuperTime->Current = 0;
  }
  // Both sets are hidden by hand because UpdateSuperTime returns at once when super time is off
  // and would leave old effects standing. When it is on, that call shows again what the state asks
  // for.
  HideSuperTimeReadyEffects();
  HideSuperTimeRunEffects();
  UpdateSuperTime();
}

void GamingUIImpl::HideItemPage() { CurrentItemView().HideItemPage(); }

// Has two forms. With the role card the panel slides between -800 and 244 in 500 ms, in or out by
// slideIn. Without it the panel stands still with one line of text as the outcome of a survival
// run. Hiding touches the mask alone, and pauseFirst pauses the stage even then.
void GamingUIImpl::ShowStartPanel(bool show, bool withRole, bool slideIn, bool pauseFirst) {
  if (pauseFirst) {
    if (auto* stage = GameStage::GetInstance()) stage->Pause(false, false);
  }
  if (PictureMask) {
    PictureMask->SetVisible(show);
    PictureMask->SetCanPress(true);
  }
  if (!show) return;
  TweenManager* tweens = TweenManager::GetInstance();
  if (withRole) {
    FillRoleCard();
    if (Panel1) {
      // Start and target swap with the direction: sliding in goes from -800 to 244, sliding out
      // from 244 to -800. The panel is put at its start first, so an interrupted slide does not
      // begin midway.
      const float from = slideIn ? kStartPanelOut : kStartPanelIn, to = slideIn ? kStartPanelIn : kStartPanelOut;
      Panel1->Position = {static_cast<int32_t>(from), static_cast<int32_t>(kStartPanelY)};
      Panel1->InvalidateLayout();
      tweens->TweenPosition(1, slideIn ? 0 : 1, Panel1, kSlideMs, to, kStartPanelY,
                            slideIn ? GameEvent::kStartPanelIn : GameEvent::kStartPanelOut);
    }
    return;
  }
  // pauseFirst tells the two outcomes apart, here by the text and below by the event passed to the
  // tween.
  if (Label7) Label7->SetText(Text(pauseFirst ? TextId::kTimeIsUp : TextId::kRunOver));
  SetShown(Panel2, false);
  if (Panel1) {
    Panel1->Position = {static_cast<int32_t>(kStartPanelIn), static_cast<int32_t>(kStartPanelY)};
    Panel1->InvalidateLayout();
    // Start and target are the same point, so nothing moves: the tween serves for its 1000 ms and
    // the event it carries.
    tweens->TweenPosition(6, 0, Panel1, kOutcomeMs, kStartPanelIn, kStartPanelY,
                          pauseFirst ? GameEvent::kSurvivalOutcomeEnd : GameEvent::kSurvivalOutcome);
  }
}

void GamingUIImpl::ShowLearnTip(bool show, int step, float alpha) {
  SetShown(LabelLearnTip1, show);
  SetShown(LabelLearnTip2, show);
  if (!show) return;
  if (step >= 1 && step <= 4) {
    // The tips are stored as pairs of text ids, two to a step: step 1 takes the first id and the
    // next, step 3 the ids 4 and 5 after the first. A step outside 1 to 4 leaves the texts as they
    // are.
    const int first = TextId::kFirstTutorialTip + (step - 1) * 2;
    if (LabelLearnTip1) LabelLearnTip1->SetText(Text(first));
    if (LabelLearnTip2) LabelLearnTip2->SetText(Text(first + 1));
  }
  if (LabelLearnTip1 && LabelLearnTip1->Alpha != alpha) {
    LabelLearnTip1->Alpha = alpha;
    LabelLearnTip1->InvalidateVisibleTree();
  }
}

void GamingUIImpl::HidePlayControls() {
  SetShown(LabelLearnTip1, false);
  SetShown(ButtonPause, false);
  SetShown(LabelMaxCombo, false);
}

void GamingUIImpl::ShowPlayControls() {
  // Survival has no pause button, so it must stay hidden here as ResetForPlay left it.
  SetShown(ButtonPause, CurrentPlayMode() != kPlaySurvival);
  SetShown(LabelMaxCombo, true);
}

void GamingUIImpl::SetAllComboVisible(bool visible) {
  // A call that asks for the state already there does nothing, so repeated calls while the panel
  // shows do not start its animations over.
  if (!PanelAllCombo || PanelAllCombo->Visible == visible) return;
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PanelAllCombo, EFF_ALLCOMB_BOTTOM, Picture43,
                                                                 Picture44, Picture45})
    SetShown(c, visible);
  if (!visible) return;
  for (MYUI::Picture* p : {EFF_ALLCOMB_BOTTOM, Picture43, Picture44})
    if (p) p->RestartLoopAnim();
  if (Picture45) {
    Picture45->RestartLoopAnim();
    Picture45->SetLoopAnimPlaying(true);
  }
}

bool GamingUIImpl::IsAllComboVisible() const { return Shown(PanelAllCombo); }

// Differs from IsAllComboVisible once the animations have run out: the panel may still be up, but
// this answers false. One picture still playing is enough for true.
bool GamingUIImpl::IsAllComboPlaying() const {
  if (!Shown(PanelAllCombo)) return false;
  for (const MYUI::Picture* p : {Picture43, Picture44, Picture45, EFF_ALLCOMB_BOTTOM})
    if (p && p->IsLoopAnimPlaying()) return true;
  return false;
}

void GamingUIImpl::SetTargetText(const std::wstring& text, int status) {
  if (!LabelFloorCondition) return;
  LabelFloorCondition->SetText(text);
  // A status outside 0 to 2 has no entry in the colour table; the new text is kept and the colour
  // stays as it was.
  if (status < 0 || status > 2) return;
  MYUI::FontStyle style = LabelFloorCondition->BackTextDetail;
  style.textColor = kTargetColours[status];
  // The style is changed in a copy and compared, so the label is redrawn only when its colour
  // really differs.
  if (!(style == LabelFloorCondition->BackTextDetail)) {
    LabelFloorCondition->BackTextDetail = style;
    LabelFloorCondition->Invalidate();
  }
}

void GamingUIImpl::ShowFloorCondition(bool show, bool friendsFloor) {
  SetShown(PictureFloorCondition, show);
  SetShown(LabelFloorCondition, show);
  SetShown(PictureFloorConditionBG, show);
  if (!show) return;
  std::wstring text;
  int status = 0;
  // The calculator fills both text and status from the running play; the status then picks the
  // colour in SetTargetText.
  ScoreCalculator::GetInstance()->FormatTargetText(text, kFromRunningPlay, status, friendsFloor);
  SetTargetText(text, status);
}

void GamingUIImpl::ShowGuildCondition() {
  SetShown(PictureFloorCondition, true);
  SetShown(LabelFloorCondition, true);
  SetShown(PictureFloorConditionBG, true);
  std::wstring text;
  int status = 0;
  ScoreCalculator::GetInstance()->FormatGuildTargetText(text, kFromRunningPlay, status);
  SetTargetText(text, status);
}

// The panel's UserString holds the id of the friend on show. The same id lets the panel drift on
// by the time passed; a new id puts it back at its start with the new name and seconds. Nothing in
// the drifting branch shows the panel, so a friend whose panel was hidden does not come back while
// the id stays the same.
void GamingUIImpl::UpdatePassingFriend(const PassingFriend& f, int elapsedMs) {
  if (!PanelSurvivePassFriend) return;
  SetShown(Picture33, true);
  SetShown(Label2, true);
  SetShown(Label6, true);
  MYUI::Panel* panel = PanelSurvivePassFriend;
  if (panel->UserString == f.openId) {
    // Positions are whole pixels, so the fraction is carried over. A 16 ms step adds 0.992 to x,
    // which does not move it yet; the next makes 1.984, moves one pixel and keeps 0.984. Dropping
    // the rest would hold x still at that rate.
    friendDriftX += static_cast<float>(elapsedMs) * 0.062f;
    friendDriftY += static_cast<float>(elapsedMs) * 0.092f;
    MYUI::Point p = panel->Position;
    if (friendDriftX > 1) {
      const int whole = static_cast<int>(friendDriftX);
      p.x += whole;
      friendDriftX -= static_cast<float>(whole);
    }
    if (friendDriftY > 1) {
      const int whole = static_cast<int>(friendDriftY);
      p.y += whole;
      friendDriftY -= static_cast<float>(whole);
    }
    if (p.x != panel->Position.x || p.y != panel->Position.y) {
      panel->Position = p;
      panel->InvalidateLayout();
    }
    // From (630, 20) at 62 and 92 pixels a second, x has 310 and y 460 pixels to go, so both
    // limits are reached after about 5 seconds.
    if (p.x > 940 || p.y > 480) panel->SetVisible(false);
    return;
  }
  panel->Position = {630, 20};
  panel->InvalidateLayout();
  panel->UserString = f.openId;
  panel->UserValue = f.seconds;
  if (Label2) Label2->SetText(Utf8ToWString(f.name));
  if (Label6) Label6->SetText(std::to_wstring(f.seconds) + Text(TextId::kSecondsSuffix));
  panel->SetVisible(true);
  // The carried fractions belong to the previous friend's drift and start from zero for the new
  // one.
  friendDriftX = friendDriftY = 0;
}

bool GamingUIImpl::IsInSuperTimeButton(float x, float y) const {
  // A hidden or missing button takes no touch, so super time cannot be started while its button is
  // not offered.
  if (!Shown(ButtonUseSuperTime)) return false;
  MYUI::Point p = ButtonUseSuperTime->GetScreenPosition();
  const float left = static_cast<float>(p.x), top = static_cast<float>(p.y);
  const float w = static_cast<float>(ButtonUseSuperTime->CurrentSize.width);
  const float h = static_cast<float>(ButtonUseSuperTime->CurrentSize.height);
  // The edges themselves do not count: a button at x 50 that is 100 wide takes x values above 50
  // and below 150.
  return left < x && x < left + w && top < y && y < top + h;
}

void GamingUIImpl::HideFriendPastItsTime() {
  // In a versus match the same panel holds the opponent, who must not vanish by a survival time.
  if (IsVersusMatchRunning() || !Shown(PanelSurvivePassFriend)) return;
  const int32_t begin = PlayResult::GetInstance()->survivalClock[0];
  const uint32_t elapsedMs = lb::ElapsedMs(static_cast<uint32_t>(begin), GetTimeMs());
  // Whole seconds: a friend of 30 s is passed only once 32 s have gone.
  if (static_cast<int64_t>(elapsedMs / 1000) > int64_t{PanelSurvivePassFriend->UserValue} + 1)
    PanelSurvivePassFriend->SetVisible(false);
}

// Cleans up after effects started elsewhere: the Play methods only show and start a picture, and
// it is hidden here once its animation stops. A new one-shot effect has to join this list, or it
// stays on its last frame.
void GamingUIImpl::Update() {
  HideFriendPastItsTime();
  UpdateTimedSkillCooldown();
  // The effects whose animation has ended go away.
  for (MYUI::Picture* p : {m_picEffectItem1, m_picEffectItem2, m_picEffectItem3, m_picEffectSkill1,
                           m_picEffectSkill2, m_picEffectSkill3, PictureSkillEff, PictureMissEff, PictureMissText,
                           PictureGreatEff, PictureGreatText, PictureMissPerfectEff})
    if (p && p->Visible && !p->IsLoopAnimPlaying()) p->SetVisible(false);
  // The full-screen life glow of a revive goes when its animation has
  // played; a glow without an animation lasts while the shield the revive
  // gave runs. Left up, it would tint the lanes to the end of the song.
  if (MYUI::Picture* glow = PictrueEffectLifeXP02; glow && glow->Visible) {
    const bool animated = glow->LoopAnim && glow->LoopAnim->HasPlayer();
    if (animated ? !glow->IsLoopAnimPlaying() : PlayResult::GetInstance()->invincibleTime <= 0) glow->SetVisible(false);
  }
  // The panel's visibility was set by ResetForPlay from IsSuperTimeEnabled, so a play without
  // super time skips this.
  if (Shown(PanelSuperTime)) UpdateSuperTime();
}

void GamingUIImpl::PlaySkillTriggerEffect() { PlayEffect(PictureSkillEff, false); }

void GamingUIImpl::ShowLightEffect(bool visible) {
  // A call during a running effect is dropped, so the effect plays through and does not restart.
  if (!PictureLightSfx1 || PictureLightSfx1->IsLoopAnimPlaying()) return;
  SetShown(PictureLightSfxBlink, false);
  PictureLightSfx1->SetVisible(visible);
  PictureLightSfx1->RestartLoopAnim();
  PictureLightSfx1->SetLoopAnimPlaying(true);
}

void GamingUIImpl::HideLightEffect() { SetShown(PictureLightSfx1, false); }

// Borrows the passing-friend panel for the opponent: the friend's name, seconds and Picture33 are
// hidden, and only the head in Picture35 is shown. Does nothing without a running match.
void GamingUIImpl::ShowPvpOpponent() {
  const VersusMatchView& match = CurrentMatchView();
  if (!match.IsMatchRunning() || !PanelSurvivePassFriend) return;
  SetShown(Picture33, false);
  SetShown(Label2, false);
  SetShown(Label6, false);
  // Above the item column (its slots and their count badges start at
  // 124), under the pause button: nothing is drawn over the opponent.
  PanelSurvivePassFriend->Position = {884, 66};
  PanelSurvivePassFriend->InvalidateLayout();
  PanelSurvivePassFriend->SetVisible(true);
  match.ShowOpponentHead(Picture35);
  SetShown(Picture35, true);
}

// --- boards of the play field ---

void GamingUIImpl::CreatePlayBoards() {
  // Boards from an earlier play are released first; otherwise the pointers below would be
  // overwritten and those boards lost.
  ReleasePlayBoards();
  hpFrame_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kHpFrame);
  // The last step has no gap after it, so the row is 2 pixels shorter than its steps and its
  // centre lies 1 pixel further left. The added 4 and 6 then leave a border of 3 pixels on each
  // side.
  hpFrame_->SetCentredRect(kHpLeft + kHpStep * kHpSegments / 2 - 1, kHpTop + kHpHeight / 2,
                           kHpStep * kHpSegments + 4, kHpHeight + 6);
  for (int i = 0; i < kHpSegments; ++i) {
    GameBoard* b = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kHpSegment);
    // Each segment is 9 wide in a step of 11, which leaves a gap of 2: segment 0 covers x 24 to 33
    // and segment 1 covers 35 to 44.
    b->SetCentredRect(kHpLeft + kHpStep * static_cast<float>(i) + kHpWidth / 2, kHpTop + kHpHeight / 2, kHpWidth,
                      kHpHeight);
    hpSegments_[static_cast<size_t>(i)] = b;
  }
  shield_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kShield);
  // Shares the frame's centre but leaves 7 pixels around the segments, so it stands 4 outside the
  // frame. It starts hidden and waits for ShowShieldEffect.
  shield_->SetCentredRect(kHpLeft + kHpStep * kHpSegments / 2 - 1, kHpTop + kHpHeight / 2,
                          kHpStep * kHpSegments + 12, kHpHeight + 14);
  shield_->SetVisible(0);
  intro_ = GameBoard::CreateEx(PlayArt::kIntroUid, 1, 0, "", 0);
  intro_->SetPosition(480, 300);
  // The intro is made ahead of time and its clip kept hidden until PlayIntro.
  intro_->SetClipVisible(false);
}

// Each pointer is set to null after its release. The other board methods test for null, so they do
// nothing between a release and the next CreatePlayBoards.
void GamingUIImpl::ReleasePlayBoards() {
  for (GameBoard*& b : hpSegments_) {
    GameBoard::Release(b);
    b = nullptr;
  }
  for (GameBoard** b : {&hpFrame_, &shield_, &intro_}) {
    GameBoard::Release(*b);
    *b = nullptr;
  }
}

// Turns life into a count of lit segments, filled from the left. Life above the maximum lights the
// whole bar; a maximum of zero or less lights none, which also keeps the division from running on
// zero.
void GamingUIImpl::ShowHp(int32_t hp, int32_t maxHp) {
  int shown = 0;
  // The product is taken in 64 bits so that a large life value cannot overflow. The division drops
  // the remainder, so a segment is lit only when it is fully covered.
  if (maxHp > 0) shown = hp > maxHp ? kHpSegments : static_cast<int>(int64_t{kHpSegments} * hp / maxHp);
  // A negative life gives a negative count, which is raised to zero here.
  shown = std::clamp(shown, 0, kHpSegments);
  if (hpFrame_) hpFrame_->SetVisible(1);
  for (int i = 0; i < kHpSegments; ++i)
    if (GameBoard* b = hpSegments_[static_cast<size_t>(i)]) b->SetVisible(i < shown ? 1 : 0);
}

int GamingUIImpl::VisibleHpSegments() const {
  int n = 0;
  for (const GameBoard* b : hpSegments_) n += b && b->visible ? 1 : 0;
  return n;
}

void GamingUIImpl::HideHpBar() {
  if (hpFrame_) hpFrame_->SetVisible(0);
  for (GameBoard* b : hpSegments_)
    if (b) b->SetVisible(0);
}

void GamingUIImpl::ShowShieldEffect() {
  if (shield_) shield_->SetVisible(1);
}

void GamingUIImpl::HideShieldEffect() {
  if (shield_) shield_->SetVisible(0);
}

void GamingUIImpl::PlayIntro() {
  // Both the board and its clip are needed; without them IsIntroPlaying also answers false, so a
  // caller waiting for the end is not held up.
  if (!intro_ || !intro_->clip) return;
  intro_->clip->SetVisible(1);
  intro_->PlayClip(0, 1);
}

void GamingUIImpl::HideIntro() {
  if (intro_) intro_->SetClipVisible(false);
}

bool GamingUIImpl::IsIntroPlaying() const { return intro_ && intro_->clip && intro_->clip->playing; }

// --- skill, item and life controls ---

namespace {

// Pairs an item picture with the button that carries its count badge, so both fill the same place
// in the row.
struct ItemSlot {
  MYUI::Picture* picture;
  MYUI::Button* count;
};

}  // namespace

// Looks up the slot by the skill type in its picture's UserValue and plays the effect that belongs
// to it. The first match wins, and a type held by no slot plays nothing.
void GamingUIImpl::PlaySkillUsedEffect(int skillType) {
  const std::array<std::pair<MYUI::Picture*, MYUI::Picture*>, 3> slots = {
      {{m_picSkill1, m_picEffectSkill1}, {m_picSkill2, m_picEffectSkill2}, {m_picSkill3, m_picEffectSkill3}}};
  for (const auto& [slot, effect] : slots) {
    if (!slot || slot->UserValue != skillType) continue;
    PlayEffect(effect, false);
    return;
  }
}

// Empties the three slots, then fills them from the left with the items the player holds, so that
// no gap shows. The id goes into UserValue, which PlayItemUsedEffect and SetSlotIcon search by.
void GamingUIImpl::RefreshItemSlots() {
  const ItemSlot slots[] = {{m_picItem1, Button4}, {m_picItem2, Button5}, {m_picItem3, Button6}};
  for (const ItemSlot& slot : slots) {
    if (slot.picture) {
      slot.picture->SetVisible(false);
      slot.picture->UserValue = 0;
    }
    SetShown(slot.count, false);
  }
  const int32_t* ids = CurrentPlayMode() == kPlaySurvival ? kSurvivalItemIds : kItemIds;
  const std::array<int32_t, 3> counts = CurrentItemView().GetPlayItemCounts();
  // Counts the filled slots apart from the item index. With counts {0, 3, 1} outside survival, the
  // first slot gets item 6 with a badge and the second gets item 9 without one; the third stays
  // empty.
  size_t next = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] <= 0) continue;
    const ItemSlot& slot = slots[next++];
    if (slot.picture) {
      slot.picture->UserValue = ids[i];
      slot.picture->SetVisible(true);
    }
    // The third item is a flag, not a count: it has no badge wherever it sits.
    if (i < 2) SetCountBadge(slot.count, counts[i], 2, 0);
  }
  // The icons wait until the slots have their ids, because SetSlotIcon finds its slot through
  // UserValue. A negative icon means there is none to set.
  for (size_t k = 0; k < next; ++k) {
    if (!slots[k].picture) continue;
    if (const int32_t icon = ItemIconOf(slots[k].picture->UserValue); icon >= 0) SetSlotIcon(icon, true);
  }
}

void GamingUIImpl::PlayItemUsedEffect(int itemId) {
  const std::array<std::pair<MYUI::Picture*, MYUI::Picture*>, 3> slots = {
      {{m_picItem1, m_picEffectItem1}, {m_picItem2, m_picEffectItem2}, {m_picItem3, m_picEffectItem3}}};
  for (const auto& [slot, effect] : slots) {
    if (!slot || slot->UserValue != itemId) continue;
    PlayEffect(effect, false);
    return;
  }
}

// Puts an icon file on the slot that wants it, or asks for the file when it is absent and a
// download is allowed. This object is passed as the listener, and OnFinish leads back here with
// the download switched off.
void GamingUIImpl::SetSlotIcon(int32_t iconId, bool downloadAllowed) {
  if (iconId < 0) return;
  const std::string name = std::to_string(iconId);
  const std::string path = DownloadFile::CachesResRoot() + "/icon/item/" + name + ".png";
  if (FileExists(path.c_str())) {
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    if (image.IsEmpty()) return;  // does not decode: the slot keeps its picture
    MYUI::Picture* const items[] = {m_picItem1, m_picItem2, m_picItem3};
    MYUI::Picture* const skills[] = {m_picSkill1, m_picSkill2, m_picSkill3};
    // The slot is looked up anew by icon id, not remembered from the request, so an icon arriving
    // after the slots changed goes only where it still fits. Item slots are searched before skill
    // slots and the first match ends the search.
    for (MYUI::Picture* p : items)
      if (p && ItemIconOf(p->UserValue) == iconId) return SetBackImage(p, image);
    for (MYUI::Picture* p : skills)
      if (p && SkillIconOf(p->UserValue) == iconId) return SetBackImage(p, image);
    return;
  }
  if (!downloadAllowed) return;
  // The slots' icons go before whatever else was queued.
  DownloadManager* downloads = DownloadManager::GetInstance();
  downloads->CancelAll();
  downloads->AddRequest(GameConfig::GetInstance()->GetSongResUrl() + "icon/item/" + name + ".png", name + ".png",
                        "res/icon/item", this, kIconPriority, kIconAttempts, 0, 0);
}

void GamingUIImpl::OnFinish(const std::string& name) {
  // The icon id is read back from the file name, which SetSlotIcon built as the number and ".png".
  const int32_t iconId = IconIdOfFile(name);
  if (iconId < 0) {
    LB_LOG("GamingUIImpl::OnFinish \"%s\" is not an icon file; ignored", name.c_str());
    return;
  }
  // Never downloads again: a file that arrived but does not show stays so.
  SetSlotIcon(iconId, false);
}

// Moves the controls between three states: charging, ready and running. While no time is left the
// bar shows the gauge out of 100, and while super time runs it shows the share of time left. Each
// branch sets the button and both effect sets, so no effect of the previous state stays up.
void GamingUIImpl::UpdateSuperTime() {
  SkillEffectState* state = SkillEffectState::GetInstance();
  if (!state->IsSuperTimeEnabled()) return;
  if (state->superTimeLeft <= 0) {
    const int32_t gauge = state->GetSuperTimeGauge();
    // The gauge is a percentage and the bar takes a fraction: 40 gives 0.4.
    if (ProgressBarSuperTime) ProgressBarSuperTime->Progress = static_cast<float>(gauge) / 100.0f;
    if (gauge < 100) {
      SetShown(ButtonUseSuperTime, false);
      HideSuperTimeReadyEffects();
    } else if (!state->superTimeOption) {
      SetShown(ButtonUseSuperTime, true);
      ShowSuperTimeReadyEffects();
    } else {
      SetShown(ButtonUseSuperTime, false);
      state->TryStartSuperTime();
      HideSuperTimeReadyEffects();
      SoundManager::GetInstance()->PlaySound(kSoundSuperTimeStarts);
    }
    HideSuperTimeRunEffects();
    return;
  }
  SetShown(ButtonUseSuperTime, false);
  // The bar runs backwards during super time: 3000 left of a length of 10000 shows 0.3. The length
  // is tested first because it is the divisor.
  if (ProgressBarSuperTime && state->superTimeLength > 0)
    ProgressBarSuperTime->Progress = static_cast<float>(state->superTimeLeft) / static_cast<float>(state->superTimeLength);
  HideSuperTimeReadyEffects();
  ShowSuperTimeRunEffects();
}

void GamingUIImpl::ShowSuperTimeReadyEffects() {
  const std::pair<MYUI::Picture*, uint8_t> effects[] = {
      {PictureSuperTimeBarEffect, 1}, {PictureSuperTimeButtonBaseEffect, 0}, {PictureSuperTimeButtonAddEffect, 1}};
  for (const auto& [p, loop] : effects) {
    // A picture already up is left alone: this is called on each update while the gauge is full,
    // and restarting would hold the animation at its first frame.
    if (!p || p->Visible) continue;
    p->SetVisible(true);
    p->SetLoopAnimOption(loop);
    p->SetLoopAnimPlaying(true);
    p->RestartLoopAnim();
  }
}

namespace {

// Skips pictures already hidden, so it can be called on each update at little cost. The animation
// is stopped too, not only hidden.
void HideEffects(std::initializer_list<MYUI::Picture*> pictures) {
  for (MYUI::Picture* p : pictures) {
    if (!p || !p->Visible) continue;
    p->SetVisible(false);
    p->SetCanPress(false);
    p->SetLoopAnimPlaying(false);
  }
}

}  // namespace

void GamingUIImpl::HideSuperTimeReadyEffects() {
  HideEffects({PictureSuperTimeBarEffect, PictureSuperTimeButtonBaseEffect, PictureSuperTimeButtonAddEffect});
}

void GamingUIImpl::HideSuperTimeRunEffects() { HideEffects({PictureSuperTimeEffect, PictureSuperTimeStartEffect}); }

void GamingUIImpl::ShowSuperTimeRunEffects() {
  // The older-device test that skips these answers false on this platform.
  if (Shown(PictureSuperTimeEffect) || !PictureSuperTimeStartEffect) return;
  // Super time opens with a start effect and goes on with a second one. The first call shows the
  // start effect and leaves; later calls wait for its end, then swap the pictures. Once the second
  // is up, the test at the top ends further calls early.
  if (!PictureSuperTimeStartEffect->Visible) {
    PictureSuperTimeStartEffect->SetVisible(true);
    PictureSuperTimeStartEffect->SetLoopAnimOption(1);
    PictureSuperTimeStartEffect->RestartLoopAnim();
    return;
  }
  if (PictureSuperTimeStartEffect->IsLoopAnimPlaying()) return;
  PictureSuperTimeStartEffect->SetVisible(false);
  PictureSuperTimeStartEffect->SetLoopAnimPlaying(false);
  if (PictureSuperTimeEffect) {
    PictureSuperTimeEffect->SetVisible(true);
    PictureSuperTimeEffect->SetLoopAnimOption(1);
    PictureSuperTimeEffect->SetLoopAnimPlaying(true);
    PictureSuperTimeEffect->RestartLoopAnim();
  }
}

void GamingUIImpl::PlayLifeRecoverEffect(int kind) {
  PlayEffect(PicEffectAddLife, true);
  PlayEffect(PicEffectBaseLife, true);
  MYUI::Picture* kinds[3] = {PictureEffectLife50, PictureEffectLife100, PictureEffectLife150};
  // Kinds 1 to 3 pick the 50, 100 and 150 pictures by index kind - 1. Another kind plays just the
  // two shared effects.
  if (kind >= 1 && kind <= 3) PlayEffect(kinds[kind - 1], true);
}

void GamingUIImpl::ShowLifeXPEffect() { PlayEffect(PictureEffectLifeXP, true); }

void GamingUIImpl::HideLifeXPEffect() {
  if (Shown(PictureEffectLifeXP)) PictureEffectLifeXP->SetVisible(false);
}

void GamingUIImpl::PlayLifeXP2Effect() { PlayEffect(PictrueEffectLifeXP02, true); }

void GamingUIImpl::HideLifeXP2Effect() { SetShown(PictrueEffectLifeXP02, false); }

void GamingUIImpl::PlayLifeFillEffect() { PlayEffect(PictureEffectLifefill, true); }

// Differs from PlayEffect: the picture keeps its place from the layout, and its loop option is set
// to 1 on each call.
void GamingUIImpl::PlayBloodEffect() {
  if (!PictureEffectBlood) return;
  PictureEffectBlood->SetVisible(true);
  PictureEffectBlood->SetLoopAnimOption(1);
  PictureEffectBlood->RestartLoopAnim();
}

// The glow and the text are separate pictures started together; Update hides each when its own
// animation ends.
void GamingUIImpl::PlayMissToGreatEffect() {
  PlayEffect(PictureMissEff, true);
  PlayEffect(PictureMissText, true);
}

void GamingUIImpl::PlayGreatToPerfectEffect() {
  PlayEffect(PictureGreatEff, true);
  PlayEffect(PictureGreatText, true);
}

void GamingUIImpl::PlayMissToPerfectEffect() {
  PlayEffect(PictureMissPerfectEff, true);
  // Uses the same text picture as the great-to-perfect effect, so one following closely on the
  // other starts that text over.
  PlayEffect(PictureGreatText, true);
}

void GamingUIImpl::ShowPausePopup() {
  // The popup is made at the first pause and kept, so later pauses reuse it.
  if (!pause_) pause_ = GamePauseUI::Create();
  if (!pause_) return;
  pause_->LoadSpriteSets();
  // Run at each pause because the kept popup may still hold the captions of another play mode and
  // an old offset. It comes before the popup is shown, so those are not seen.
  pause_->Setup();
  pause_->SetVisible(true);
  pause_->Rise();
}

void GamingUIImpl::HidePausePopup() {
  // Only hides the popup; the object stays for the next pause.
  if (pause_ && pause_->Visible) pause_->SetVisible(false);
}

}  // namespace GamePlay

/*
 * Runs the window shown during PaPa play: it loads the layout, binds the named controls, and turns
 * game state into visible pictures, badges, text and looping effects. ResetScreen puts the
 * controls into their resting state and records the stars' geometry, which the star pulse and the
 * level-up effects need before they can do anything. The item and skill pictures carry their item
 * or skill in UserValue, and that value is what later links an icon file or a skill effect to the
 * right slot. Missing icons are requested from the download manager and come back through
 * OnFinish, which looks the slot up again. Animated effects are started by one call, and for some
 * of them the caller then polls a finished or playing test and calls the matching hide.
 */
#include "modes/papa/papa_gaming_ui.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

#include "app/game.h"
#include "core/event_manager.h"
#include "core/stage_id.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "engine/game_display.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/papa/papa_game_stage.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/url_log.h"
#include "screenbase/pic_download.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/tween.h"
#include "ui/ui_manager.h"
#include "ui/window_kit.h"

// ---------------------------------------------------------------------------
// [SECTION] PaPaGamingUI (layout class)

namespace {

// The macro saves repeating the class name and is undefined right after the table, so the short
// name cannot leak into the rest of the file.
#define B(member) LB_BIND_CONTROL(PaPaGamingUI, member)
constexpr MYUI::ControlBinding<PaPaGamingUI> kControls[] = {
    B(PictureStartEffect),   B(m_lblCD3),           B(m_lblCD2),           B(m_lblCD1),
    B(m_picEffectItemLoop3), B(m_picEffectItemLoop2), B(m_picEffectItemLoop1), B(m_picItem3),
    B(m_pBtnItenNum3),       B(m_pItemShade3),      B(m_pItemShade2),      B(m_picEffectItem3),
    B(m_picEffectItem2),     B(m_picEffectItem1),   B(m_pItemShade1),      B(m_picItem2),
    B(m_pBtnItenNum2),       B(m_picItem1),         B(m_pBtnItenNum1),     B(picMask),
    B(Panel1),               B(Picture36),          B(Panel2),             B(Label11),
    B(Label10),              B(Label9),             B(Label8),             B(Label7),
    B(picEffectBlood),       B(PanelAllCombo),      B(EffectAllComboAdd2), B(EffectAllComboText),
    B(EffectAllComboAdd1),   B(EffectAllComboBase), B(PictureMissText1),   B(PictureMissEff1),
    B(PictureMissText2),     B(PictureMissEff2),    B(PictureGreatText1),  B(PictureGreatEff1),
    B(PictureGreatText2),    B(PictureGreatEff2),   B(PictureMissPerfectEff1), B(PictureMissPerfectEff2),
    B(PicEmptyEffect1),      B(PicEmptyEffect2),    B(PicEmptyEffect3),    B(PicEmptyEffect4),
    B(PicReviveEffect),      B(PicNoDeathEffect),   B(PanelStar),          B(PicLevelUp),
    B(PicLevelUpBG),         B(PicWillLevelUp),     B(PicStar4),           B(PicStar3),
    B(PicStar2),             B(PicStar1),           B(PicStar0),           B(PicLife22),
    B(PicLife21),            B(PicLife20),          B(PicLife19),          B(PicLife18),
    B(PicLife17),            B(PicLife16),          B(PicLife15),          B(PicLife14),
    B(PicLife13),            B(PicLife12),          B(PicLife11),          B(PicLife10),
    B(PicLife9),             B(PicLife8),           B(PicLife7),           B(PicLife6),
    B(PicLife5),             B(PicLife4),           B(PicLife3),           B(PicLife2),
    B(PicLife1),             B(PicLife0),           B(m_picEffectSkill3),  B(m_picEffectSkill2),
    B(m_picEffectSkillLoop3), B(m_picEffectSkillLoop2), B(m_picEffectSkillLoop1), B(m_picEffectSkill1),
    B(m_shade3),             B(m_shade2),           B(m_shade1),           B(BtnPause),
    B(LearnTip1),            B(LearnTip2),          B(m_picSkill1),        B(m_pBtnSkillNum1),
    B(m_picSkill2),          B(m_pBtnSkillNum2),    B(m_picSkill3),        B(m_pBtnSkillNum3),
};
#undef B
static_assert(std::size(kControls) == PaPaGamingUI::kControlCount, "every control of the layout is bound");

}  // namespace

// Returns the window hidden, so the caller decides when it appears. The object made is the
// behaviour class, while the layout it loads belongs to this base.
PaPaGameUIImpl* PaPaGamingUI::Create() {
  PaPaGameUIImpl* ui = PaPaGameUIImpl::Create();
  ui->LoadLayout(kLayout, 1);
  if (MYUI::UIManager* manager = MYUI::UIManager::GetInstance()) manager->AddChild(ui, 1);
  // Called only once the layout is loaded and the window has been handed to the UI manager, if
  // there is one.
  ui->OnLayoutLoaded();
  if (ui->Visible) ui->SetVisible(false);
  return ui;
}

// The base class finishes its own loading first, then the table connects the layout's controls to
// the members. Code that uses those members belongs after this point.
void PaPaGamingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kControls);
}

std::span<const MYUI::ControlBinding<PaPaGamingUI>> PaPaGamingUI::Bindings() { return kControls; }

// ---------------------------------------------------------------------------
// [SECTION] PaPaGameUIImpl (behaviour)

namespace {

using GamePlay::SkillEffectState;

// The item slots' items, in the order of the item manager's play counters;
// the third is a flag, never counted on a badge.
constexpr int32_t kSlotItems[] = {101, 102, 122};
// Both values are passed with each icon request in SetSlotIcon.
constexpr int kIconPriority = 1, kIconAttempts = 2;
// Added to both x and y of a star's resting position to place the level-up and near-level effects.
constexpr int kLevelUpOffset = 21;

// Both ends of a window are inclusive, and the clock may fall between windows, when no tip is
// shown. The fade's age is the clock minus start, so at 8080 ms tip 1 is 1 ms old.
struct TipWindow {
  int32_t from, to, tip, start;
};
// The tutorial tips by the clock since the reset: first and last ms, tip,
// start of its fade.
constexpr TipWindow kTips[] = {{0, 6078, 6, 0},           {8080, 13078, 1, 8079},  {16080, 21078, 2, 16079},
                               {23080, 28078, 3, 23079},  {32081, 37079, 4, 32080}, {40081, 45079, 5, 40080}};

// Accepts null and calls SetVisible only on a real change, so callers can repeat it every frame
// without redundant visibility updates.
template <class C>
void SetShown(C* c, bool visible) {
  if (c && c->Visible != visible) c->SetVisible(visible);
}

// A missing control counts as hidden, which lets the finished and playing tests below dereference
// the pointer after this check.
template <class C>
bool Shown(const C* c) {
  return c && c->Visible;
}

// Brings an effect to rest: hidden, not pressable and not animating. Pressing is turned off so
// that an effect lying over the screen does not act as a touch target.
void ResetEffect(MYUI::Control* c, uint8_t loopOption) {
  if (!c) return;
  SetShown(c, false);
  c->SetCanPress(false);
  c->SetLoopAnimPlaying(false);
  c->SetLoopAnimOption(loopOption);
}

// Shown with its animation from the first frame.
void StartLoop(MYUI::Control* c) {
  if (!c) return;
  SetShown(c, true);
  // An effect that has already played would otherwise carry on from where it stopped, so it is
  // rewound before playing.
  c->RestartLoopAnim();
  c->SetLoopAnimPlaying(true);
}

void StopLoop(MYUI::Control* c) {
  if (!c) return;
  c->SetLoopAnimPlaying(false);
  SetShown(c, false);
}

// Skips the layout work when the control is already in place, which matters because the touch
// pictures and stars are moved repeatedly.
void MoveTo(MYUI::Control* c, int32_t x, int32_t y) {
  if (!c || (c->Position.x == x && c->Position.y == y)) return;
  c->Position = {x, y};
  c->InvalidateLayout();
}

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

using GamePlay::ItemIconOf;
using GamePlay::SkillIconOf;

// Gives null unless the PaPa stage is the current one, even if that stage object exists; the
// dynamic_cast also gives null for an object of another type. Callers must test the result.
GamePlay::PaPaGameStage* CurrentPaPaStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (!game || game->GetCurrentStageId() != GamePlay::StageId::kPaPaGame) return nullptr;
  return dynamic_cast<GamePlay::PaPaGameStage*>(game->FindStage(GamePlay::StageId::kPaPaGame));
}

}  // namespace

PaPaGameUIImpl* PaPaGameUIImpl::Create() {
  // The sprite roots are set before the constructor runs, because the constructor adds its sprite
  // sets by bare name.
  ScreenKit::SetUiSpriteRoots();
  return new PaPaGameUIImpl();
}

PaPaGameUIImpl::PaPaGameUIImpl() {
  AddSpriteSet("PaPaGaming");
  AddSpriteSet("PaPaGaming_1");
  AddSpriteSet("ItemPage");
}

PaPaGameUIImpl::~PaPaGameUIImpl() {
  // A pending icon must not reach a screen that is gone.
  GamePlay::DownloadManager::GetInstance()->RemoveListener(this);
}

// The table is built on each call, so it reflects the members as bound at that moment. An index
// outside the range gives null, as does a star that is not bound, so callers check the result.
MYUI::Picture* PaPaGameUIImpl::Star(int i) const {
  MYUI::Picture* const stars[kStars] = {PicStar0, PicStar1, PicStar2, PicStar3, PicStar4};
  return i >= 0 && i < kStars ? stars[i] : nullptr;
}

// Follows the same rule as Star: null outside the range, which SetShown accepts.
MYUI::Picture* PaPaGameUIImpl::LifeSegment(int i) const {
  MYUI::Picture* const life[kLifeSegments] = {
      PicLife0,  PicLife1,  PicLife2,  PicLife3,  PicLife4,  PicLife5,  PicLife6,  PicLife7,
      PicLife8,  PicLife9,  PicLife10, PicLife11, PicLife12, PicLife13, PicLife14, PicLife15,
      PicLife16, PicLife17, PicLife18, PicLife19, PicLife20, PicLife21, PicLife22};
  return i >= 0 && i < kLifeSegments ? life[i] : nullptr;
}

// Reacts to the pause button alone; a touch released on another control is ignored here.
void PaPaGameUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (!args || !args->Sender || args->Sender != BtnPause) return;
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->PauseGameplay(0);
}

// --- reset and slots ---

void PaPaGameUIImpl::ResetScreen() {
  SetShown(LearnTip1, false);
  SetShown(LearnTip2, false);
  if (BtnPause) BtnPause->SetCanPress(true);
  // This group and the next differ only in the loop option they are given. A new effect must join
  // one of them, or it keeps whatever state the layout or the last play left it in.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           PicLevelUpBG, EffectAllComboBase, EffectAllComboText, PanelAllCombo, PictureMissText1, PictureGreatText1,
           PictureMissText2, PictureGreatText2})
    ResetEffect(c, 0);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           PicLevelUp, PicWillLevelUp, PicReviveEffect, PicNoDeathEffect, PicEmptyEffect1, PicEmptyEffect2,
           PicEmptyEffect3, PicEmptyEffect4, EffectAllComboAdd1, EffectAllComboAdd2, PictureMissEff1,
           PictureGreatEff1, PictureMissPerfectEff1, PictureMissEff2, PictureGreatEff2, PictureMissPerfectEff2,
           m_picEffectItem1, m_picEffectItem2, m_picEffectItem3, m_picEffectItemLoop1, m_picEffectItemLoop2,
           m_picEffectItemLoop3, m_picEffectSkill1, m_picEffectSkill2, m_picEffectSkill3, m_picEffectSkillLoop1,
           m_picEffectSkillLoop2, m_picEffectSkillLoop3})
    ResetEffect(c, 1);
  // The index is the touch id, so each finger keeps its own picture in Update. The table is filled
  // here because the controls must be bound first.
  touchEffects[0] = PicEmptyEffect1;
  touchEffects[1] = PicEmptyEffect2;
  touchEffects[2] = PicEmptyEffect3;
  touchEffects[3] = PicEmptyEffect4;
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           m_picEffectItem1, m_picEffectItem2, m_picEffectItem3, m_picEffectItemLoop1, m_picEffectItemLoop2,
           m_picEffectItemLoop3, m_picEffectSkill1, m_picEffectSkill2, m_picEffectSkill3, m_picEffectSkillLoop1,
           m_picEffectSkillLoop2, m_picEffectSkillLoop3})
    if (c) c->SetLoopAnimScale(kSlotEffectScale);
  // Restarts the tutorial timeline, whose tips are timed from this moment.
  learnTipClock = 0;
  // The stars' own geometry, before any pulse has changed it.
  if (starBaseWidth == 0 && PicStar0) {
    starBaseWidth = PicStar0->CurrentSize.width;
    starBaseHeight = PicStar0->CurrentSize.height;
    starBaseY = PicStar0->Position.y;
    starBaseX.assign(kStars, 0);
    for (int i = 0; i < kStars; ++i)
      if (MYUI::Picture* s = Star(i)) starBaseX[static_cast<size_t>(i)] = s->Position.x;
  }
  for (MYUI::Picture* p : {m_shade1, m_shade2, m_shade3, m_pItemShade1, m_pItemShade2, m_pItemShade3})
    SetShown(p, false);
  // Slots are refilled last, after their effects and shades have been cleared.
  RefreshItems();
  RefreshSkillSlots();
}

// Packs the items that have a count into the slots from the left, leaving no gaps. With counts {0,
// 3, 1}, the first slot shows item 102 with a badge of 3, the second shows item 122 without a
// badge, and the third stays hidden.
void PaPaGameUIImpl::RefreshItems() {
  struct Slot {
    MYUI::Picture* picture;
    MYUI::Button* badge;
  };
  const Slot slots[] = {{m_picItem1, m_pBtnItenNum1}, {m_picItem2, m_pBtnItenNum2}, {m_picItem3, m_pBtnItenNum3}};
  // Every slot is emptied first, so an item that has run out leaves neither its picture nor its
  // UserValue behind.
  for (const Slot& s : slots) {
    if (s.picture) {
      SetShown(s.picture, false);
      s.picture->UserValue = 0;
    }
    SetShown(s.badge, false);
  }
  const std::array<int32_t, 3> counts = GamePlay::CurrentItemView().GetPlayItemCounts();
  size_t next = 0;
  int32_t placed[3] = {};
  for (size_t i = 0; i < counts.size(); ++i) {
    // next advances only for items that are present, so it can never pass the three slots: there
    // are three counts and each fills at most one.
    if (counts[i] == 0) continue;
    const Slot& s = slots[next];
    placed[next++] = kSlotItems[i];
    if (s.picture) {
      s.picture->UserValue = kSlotItems[i];
      SetShown(s.picture, true);
    }
    // The test is on the item's index and not the slot's: the third item goes without a badge even
    // when it sits in the first slot.
    if (i < 2 && s.badge) {
      SetShown(s.badge, true);
      SetCountBadge(s.badge, counts[i], 2, 0);
    }
  }
  // SetSlotIcon finds its picture through UserValue, so the icons are applied only after the slots
  // have been filled. A negative icon id means there is nothing to load.
  for (size_t k = 0; k < next; ++k)
    if (const int32_t icon = ItemIconOf(placed[k]); icon >= 0) SetSlotIcon(icon, true);
}

// Only the link to the item is cut; visibility and image are untouched. An icon that arrives
// afterwards no longer matches an item slot.
void PaPaGameUIImpl::ClearItemSlots() {
  for (MYUI::Picture* p : {m_picItem1, m_picItem2, m_picItem3})
    if (p) p->UserValue = 0;
}

// Uses the cached file if it exists, otherwise requests it when mayDownload allows. It takes an
// icon id and not a slot, because a download may end after the slots have changed; the slot is
// therefore looked up by what it holds now.
void PaPaGameUIImpl::SetSlotIcon(int32_t iconId, bool mayDownload) {
  if (iconId < 0) return;
  const std::string id = std::to_string(iconId);
  const std::string path = GamePlay::DownloadFile::CachesResRoot() + "/icon/item/" + id + ".png";
  if (FileExists(path.c_str())) {
    LB_LOG("FloorRewardBoxImpl::SetItemIamge=%d.ExistFile=True", iconId);
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    // A file that exists but yields no image ends here without a new request, so a bad file cannot
    // cause a download loop.
    if (image.IsEmpty()) {
      LB_LOG("PaPaGameUIImpl: icon %s does not decode; the slot keeps its picture", path.c_str());
      return;
    }
    // Item slots are searched before skill slots and the first match ends the search. Empty slots,
    // with UserValue 0, are passed over.
    for (MYUI::Picture* p : {m_picItem1, m_picItem2, m_picItem3})
      if (p && p->UserValue != 0 && ItemIconOf(p->UserValue) == iconId) return GamePlay::SetBackImage(p, image);
    for (MYUI::Picture* p : {m_picSkill1, m_picSkill2, m_picSkill3})
      if (p && p->UserValue != 0 && SkillIconOf(p->UserValue) == iconId) return GamePlay::SetBackImage(p, image);
    // No slot wants this icon any more, which is normal when the items changed during the
    // download.
    return;
  }
  if (!mayDownload) return;
  // Queued beside whatever else is loading: cancelling the queue here would
  // drop other screens' downloads and every icon but the last.
  LB_LOG("FloorRewardBoxImpl::SetItemIamge=%d.ExistFile=False", iconId);
  // The file is named after the icon id, and OnFinish gets the id back from the file name.
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "icon/item/" + id + ".png";
  LB_LOG("FloorRewardBoxImpl::SetItemIamge.Path=%s", lb::UrlForLog(url).c_str());
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, id + ".png", "res/icon/item", this, kIconPriority,
                                                       kIconAttempts, 0, 0);
}

// Runs the same lookup as the first attempt, now that the file should be in the cache. Names that
// do not give an icon id are dropped.
void PaPaGameUIImpl::OnFinish(const std::string& name) {
  LB_LOG("FloorRewardBoxImpl::OnFinish=%s", name.c_str());
  const int32_t iconId = GamePlay::IconIdOfFile(name);
  if (iconId < 0) {
    LB_LOG("PaPaGameUIImpl::OnFinish \"%s\" is not an icon file; ignored", name.c_str());
    return;
  }
  // Never asks again: a file that arrived but cannot be shown stays so.
  SetSlotIcon(iconId, false);
}

// Failures are only logged: the slot keeps its present picture, and a later refresh may ask again.
void PaPaGameUIImpl::OnError(const std::string& name) { LB_LOG("FloorRewardBoxImpl::OnError=%s", name.c_str()); }

void PaPaGameUIImpl::OnFileError(const std::string& name) {
  LB_LOG("FloorRewardBoxImpl::OnFileError=%s", name.c_str());
}

// --- per frame ---

void PaPaGameUIImpl::Update(int elapsedMs) {
  (void)elapsedMs;
  // Touch records belong to the stage, so without it there is nothing to draw and the cooldown is
  // not advanced either.
  GamePlay::PaPaGameStage* stage = CurrentPaPaStage();
  if (!stage) return;
  // All are hidden first and then shown again for the current records, so a lifted finger's
  // picture disappears without tracking its release.
  for (MYUI::Picture* p : touchEffects) SetShown(p, false);
  for (const GamePlay::TapRecord& r : stage->tapRecords) {
    // The touch id comes from the record and is used as an array index, so ids outside the table
    // are skipped.
    if (r.touchId < 0 || r.touchId >= kFingers) continue;
    MYUI::Picture* p = touchEffects[r.touchId];
    if (!p) continue;
    SetShown(p, true);
    // Not restarted here: this runs every frame, and a rewind each time would hold the animation
    // at its first frame.
    p->SetLoopAnimPlaying(true);
    MoveTo(p, r.x, r.y);
  }
  UpdateTimedSkillCooldown();
}

// --- life and stars ---

void PaPaGameUIImpl::ShowLife() {
  const GamePlay::PaPaPlayState* play = GamePlay::PaPaPlayState::GetInstance();
  int lit = 0;
  // With no maximum the division is skipped and the bar stays empty.
  if (play->maxHp > 0) {
    // The clamp keeps HP below zero or above the maximum within the bar.
    const float ratio = std::clamp(static_cast<float>(play->hp) / static_cast<float>(play->maxHp), 0.0f, 1.0f);
    // The cast drops the fraction, so a partly filled segment stays dark: with 23 segments, 50 of
    // 100 HP gives 11.5 and lights 11.
    lit = static_cast<int>(ratio * static_cast<float>(kLifeSegments));
  }
  for (int i = 0; i < kLifeSegments; ++i) SetShown(LifeSegment(i), i < lit);
}

// Lights the stars from the left; zero or less hides them all, and a count above kStars simply
// lights them all.
void PaPaGameUIImpl::ShowStars(int count) {
  for (int i = 0; i < kStars; ++i) SetShown(Star(i), i < count);
}

// Every call computes from the recorded base, never from the current size, so repeated pulses do
// not add up. A hidden star is put back to its base geometry and so reappears at rest.
void PaPaGameUIImpl::PulseStars(float scale) {
  if (starBaseWidth == 0 || starBaseX.size() != static_cast<size_t>(kStars)) return;
  for (int i = 0; i < kStars; ++i) {
    MYUI::Picture* s = Star(i);
    if (!s) continue;
    const int32_t bx = starBaseX[static_cast<size_t>(i)];
    int32_t w = starBaseWidth, h = starBaseHeight, x = bx, y = starBaseY;
    if (s->Visible) {
      w = static_cast<int32_t>(static_cast<float>(starBaseWidth) * scale);
      h = static_cast<int32_t>(static_cast<float>(starBaseHeight) * scale);
      // Half the growth is taken off the position to keep the star's centre still. A base width of
      // 40 at scale 1.5 becomes 60, so a star at x 100 moves to 90.
      x = static_cast<int32_t>(static_cast<float>(bx) - static_cast<float>(w - starBaseWidth) * 0.5f);
      y = static_cast<int32_t>(static_cast<float>(starBaseY) - static_cast<float>(h - starBaseHeight) * 0.5f);
    }
    ScreenKit::SetControlWidth(s, w);
    ScreenKit::SetControlHeight(s, h);
    MoveTo(s, x, y);
  }
}

void PaPaGameUIImpl::PlayLevelUp(int level) {
  // Levels count from 1 while stars count from 0, so level 3 uses the third star at index 2. The
  // size test also covers a call made before ResetScreen has recorded the positions.
  if (level < 1 || level > kStars || starBaseX.size() != static_cast<size_t>(kStars)) return;
  // The resting position is used, so a pulse in progress cannot shift the effect.
  const int32_t x = starBaseX[static_cast<size_t>(level - 1)] + kLevelUpOffset, y = starBaseY + kLevelUpOffset;
  for (MYUI::Picture* p : {PicLevelUpBG, PicLevelUp}) {
    MoveTo(p, x, y);
    StartLoop(p);
  }
}

void PaPaGameUIImpl::HideLevelUp() {
  StopLoop(PicLevelUp);
  StopLoop(PicLevelUpBG);
}

// True only between the end of the animation and HideLevelUp: before the start and after the hide
// the picture is not visible. A caller can poll this each frame and hide the effect once.
bool PaPaGameUIImpl::IsLevelUpFinished() const { return Shown(PicLevelUp) && !PicLevelUp->IsLoopAnimPlaying(); }

void PaPaGameUIImpl::ShowWillLevelUp(int level) {
  if (level < 1 || level > kStars || starBaseX.size() != static_cast<size_t>(kStars)) return;
  MoveTo(PicWillLevelUp, starBaseX[static_cast<size_t>(level - 1)] + kLevelUpOffset, starBaseY + kLevelUpOffset);
  StartLoop(PicWillLevelUp);
}

void PaPaGameUIImpl::HideWillLevelUp() { StopLoop(PicWillLevelUp); }

// --- one-shot effects ---

void PaPaGameUIImpl::PlayReviveEffect() {
  if (!PicReviveEffect) return;
  PicReviveEffect->RestartLoopAnim();
  PicReviveEffect->SetLoopAnimPlaying(true);
  SetShown(PicReviveEffect, true);
}

void PaPaGameUIImpl::HideReviveEffect() { StopLoop(PicReviveEffect); }

// Works like IsLevelUpFinished: the picture must still be visible with its animation stopped.
bool PaPaGameUIImpl::IsReviveFinished() const {
  return Shown(PicReviveEffect) && !PicReviveEffect->IsLoopAnimPlaying();
}

void PaPaGameUIImpl::ShowNoDeathEffect() {
  // The glow is drawn around its control's point: the screen's centre.
  MoveTo(PicNoDeathEffect, GameDisplay::kDesignWidth / 2, GameDisplay::kDesignHeight / 2);
  StartLoop(PicNoDeathEffect);
}

void PaPaGameUIImpl::HideNoDeathEffect() { StopLoop(PicNoDeathEffect); }

void PaPaGameUIImpl::ShowAllCombo() {
  // A call while the panel is up does nothing, so repeated calls do not rewind the animation.
  if (!PanelAllCombo || PanelAllCombo->Visible) return;
  SetShown(PanelAllCombo, true);
  for (MYUI::Picture* p : {EffectAllComboBase, EffectAllComboText, EffectAllComboAdd1, EffectAllComboAdd2})
    StartLoop(p);
}

// Hides without stopping the animations; ShowAllCombo rewinds them the next time.
void PaPaGameUIImpl::HideAllCombo() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PanelAllCombo, EffectAllComboBase, EffectAllComboText,
                                                                 EffectAllComboAdd1, EffectAllComboAdd2})
    SetShown(c, false);
}

bool PaPaGameUIImpl::IsAllComboShown() const { return Shown(PanelAllCombo); }

bool PaPaGameUIImpl::IsAllComboPlaying() const {
  // Checked first because HideAllCombo may leave animations flagged as playing; a hidden panel
  // must still report false.
  if (!Shown(PanelAllCombo)) return false;
  for (const MYUI::Picture* p : {EffectAllComboAdd1, EffectAllComboAdd2, EffectAllComboText, EffectAllComboBase})
    if (p && p->IsLoopAnimPlaying()) return true;
  return false;
}

void PaPaGameUIImpl::PlayStartEffect() {
  if (!PictureStartEffect) return;
  SetShown(PictureStartEffect, true);
  // ResetScreen does not cover this picture, so its loop option is set on each play.
  PictureStartEffect->SetLoopAnimOption(1);
  PictureStartEffect->RestartLoopAnim();
  PictureStartEffect->SetLoopAnimPlaying(true);
}

void PaPaGameUIImpl::PlayBloodEffect() {
  if (!picEffectBlood) return;
  SetShown(picEffectBlood, true);
  // Set here for the same reason as in PlayStartEffect: the reset lists leave this picture out.
  picEffectBlood->SetLoopAnimOption(1);
  picEffectBlood->RestartLoopAnim();
  picEffectBlood->SetLoopAnimPlaying(true);
}

// Plays the effect of the first skill slot whose UserValue equals the type; if none holds it,
// nothing plays.
void PaPaGameUIImpl::PlaySkillEffect(int type) {
  // Slots 2 and 3 cross over: the second slot plays the third picture.
  const std::array<std::pair<MYUI::Picture*, MYUI::Picture*>, 3> slots = {
      {{m_picSkill1, m_picEffectSkill1}, {m_picSkill2, m_picEffectSkill3}, {m_picSkill3, m_picEffectSkill2}}};
  for (const auto& [slot, effect] : slots) {
    if (!slot || slot->UserValue != type) continue;
    StartLoop(effect);
    return;
  }
}

// Puts the effect and its caption on the same point, with fractions of a pixel dropped, and
// restarts both, so a second change on the same side replaces the first.
void PaPaGameUIImpl::ShowJudgeChange(MYUI::Picture* effect, MYUI::Picture* text, float x, float y) {
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
  for (MYUI::Picture* p : {effect, text}) {
    MoveTo(p, ix, iy);
    StartLoop(p);
  }
}

// Each side has its own pair of pictures, so both can show at once. A side other than 0 or 1 is
// ignored, here and in the other judgement methods.
void PaPaGameUIImpl::ShowMissEffect(int side, float x, float y) {
  if (side == 0) ShowJudgeChange(PictureMissEff1, PictureMissText1, x, y);
  if (side == 1) ShowJudgeChange(PictureMissEff2, PictureMissText2, x, y);
}

void PaPaGameUIImpl::ShowGreatEffect(int side, float x, float y) {
  if (side == 0) ShowJudgeChange(PictureGreatEff1, PictureGreatText1, x, y);
  if (side == 1) ShowJudgeChange(PictureGreatEff2, PictureGreatText2, x, y);
}

// Uses the same caption picture as ShowGreatEffect on that side, with a different effect behind
// it.
void PaPaGameUIImpl::ShowPerfectEffect(int side, float x, float y) {
  if (side == 0) ShowJudgeChange(PictureMissPerfectEff1, PictureGreatText1, x, y);
  if (side == 1) ShowJudgeChange(PictureMissPerfectEff2, PictureGreatText2, x, y);
}

void PaPaGameUIImpl::HideMissEffect(int side) {
  if (side == 0) SetShown(PictureMissEff1, false), SetShown(PictureMissText1, false);
  if (side == 1) SetShown(PictureMissEff2, false), SetShown(PictureMissText2, false);
}

void PaPaGameUIImpl::HideGreatEffect(int side) {
  if (side == 0) SetShown(PictureGreatEff1, false), SetShown(PictureGreatText1, false);
  if (side == 1) SetShown(PictureGreatEff2, false), SetShown(PictureGreatText2, false);
}

// The caption is shared with the great effect, so hiding either one removes it for both on that
// side.
void PaPaGameUIImpl::HidePerfectEffect(int side) {
  if (side == 0) SetShown(PictureMissPerfectEff1, false), SetShown(PictureGreatText1, false);
  if (side == 1) SetShown(PictureMissPerfectEff2, false), SetShown(PictureGreatText2, false);
}

// --- tutorial tips ---

void PaPaGameUIImpl::UpdateLearnTips(int elapsedMs) {
  learnTipClock += elapsedMs;
  const int32_t t = learnTipClock;
  const TipWindow* window = nullptr;
  // The windows do not overlap, so at most one matches. In the gaps, such as 6079 to 8079 ms, and
  // after the last window, the tip is hidden.
  for (const TipWindow& w : kTips)
    if (t >= w.from && t <= w.to) window = &w;
  if (!window) {
    ShowLearnTip(false, 0, 0);
    return;
  }
  const int32_t d = t - window->start;
  float alpha = 0;
  // One second of fade-in, three at full strength, one of fade-out. For tip 1, starting at 8079,
  // the clock at 8579 gives d = 500 and alpha 0.5, and at 12579 gives d = 4500 and again 0.5. The
  // first window outlasts 5000 ms, so its tip ends fully transparent while still counted as shown.
  if (d <= 1000) alpha = static_cast<float>(d) / 1000.0f;
  else if (d <= 4000) alpha = 1;
  else if (d <= 5000) alpha = 1 - static_cast<float>(d - 4000) / 1000.0f;
  if (window->tip == 6) LB_LOG("alpha= %f \n", alpha);
  ShowLearnTip(true, window->tip, alpha);
}

void PaPaGameUIImpl::ShowLearnTip(bool shown, int tip, float alpha) {
  SetShown(LearnTip1, shown);
  SetShown(LearnTip2, shown);
  if (!shown || tip < 1 || tip > 6) return;
  // Each tip takes two consecutive text ids, heading then line: tip 3 uses the first id plus 4 and
  // plus 5.
  const int first = TextId::kFirstPaPaTutorialTip + 2 * (tip - 1);
  if (LearnTip1) LearnTip1->SetText(Text(first));
  if (LearnTip2) LearnTip2->SetText(Text(first + 1));
  // Heading and line fade together.
  for (MYUI::Label* tip : {LearnTip1, LearnTip2})
    if (tip && tip->Alpha != alpha) {
      tip->Alpha = alpha;
      tip->InvalidateVisibleTree();
    }
}

// --- role panel ---

void PaPaGameUIImpl::ShowRolePanel(bool shown, bool slideIn) {
  SetShown(picMask, shown);
  if (!shown) return;
  if (Panel1) {
    const int32_t from = slideIn ? kRolePanelOutX : kRolePanelX, to = slideIn ? kRolePanelX : kRolePanelOutX;
    // The panel is placed at its starting point first, so the slide does not begin from wherever
    // an earlier one left it.
    MoveTo(Panel1, from, kRolePanelY);
    // The event passed differs by direction, which lets its receiver tell a slide in from a slide
    // out.
    TweenManager::GetInstance()->TweenPosition(1, slideIn ? 0 : 1, Panel1, kRolePanelSlideMs, static_cast<float>(to),
                                               static_cast<float>(kRolePanelY),
                                               slideIn ? GameEvent::kStartPanelIn : GameEvent::kStartPanelOut);
  }
  FillRoleCard();
}

void PaPaGameUIImpl::OnItemUsed(int32_t itemId) { (void)itemId; }

// [SECTION] index: bindings | showing | the change | animation | role
// pictures | touches and callbacks
#include "pvp/pvp_level_change_ui.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_kit.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/tween.h"

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<PvpLevelChangeUI> kBindings[] = {
    LB_BIND_CONTROL(PvpLevelChangeUI, Picture1),        LB_BIND_CONTROL(PvpLevelChangeUI, PanelLevelUp),
    LB_BIND_CONTROL(PvpLevelChangeUI, MulPicNewBadge),  LB_BIND_CONTROL(PvpLevelChangeUI, MulPicNewLevel),
    LB_BIND_CONTROL(PvpLevelChangeUI, Picture4),        LB_BIND_CONTROL(PvpLevelChangeUI, MulPicOldLevel),
    LB_BIND_CONTROL(PvpLevelChangeUI, MulPicOldBadge),  LB_BIND_CONTROL(PvpLevelChangeUI, PanelLevelDown),
    LB_BIND_CONTROL(PvpLevelChangeUI, MultiPicture2),   LB_BIND_CONTROL(PvpLevelChangeUI, MultiPicture1),
    LB_BIND_CONTROL(PvpLevelChangeUI, btnRet),          LB_BIND_CONTROL(PvpLevelChangeUI, BtnShare),
    LB_BIND_CONTROL(PvpLevelChangeUI, LevelUpSfx2),     LB_BIND_CONTROL(PvpLevelChangeUI, LevelUpSfx),
    LB_BIND_CONTROL(PvpLevelChangeUI, BkgSfx),          LB_BIND_CONTROL(PvpLevelChangeUI, PicRole),
    LB_BIND_CONTROL(PvpLevelChangeUI, PictureFace),     LB_BIND_CONTROL(PvpLevelChangeUI, Label2),
    LB_BIND_CONTROL(PvpLevelChangeUI, Label1),          LB_BIND_CONTROL(PvpLevelChangeUI, Picture2),
    LB_BIND_CONTROL(PvpLevelChangeUI, PictureShareSfx), LB_BIND_CONTROL(PvpLevelChangeUI, picMask),
};

// The old panel falls from y 150 to y 640 in 400 ms; the new one drops from y -300 to y 0 in 500
// ms. The start positions are set again before each move, because the window is reused and a panel
// keeps the place where its last tween left it.
constexpr int32_t kOldPanelX = 394, kOldPanelY = 150, kOldPanelFallenY = 640, kOldPanelFallMs = 400;
constexpr int32_t kNewPanelX = 326, kNewPanelStartY = -300, kNewPanelY = 0, kNewPanelDropMs = 500;
constexpr int32_t kTweenType = 1, kEaseFall = 1, kEaseDrop = 0;
constexpr int kSoundRise = 34, kSoundFall = 35;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
// A negative state leaves the picture as it is; without the test the cast to unsigned would turn
// -1 into a huge state index.
void SetState(MYUI::MultiPicture* p, int32_t state) {
  if (p && state >= 0) p->SetState(static_cast<uint32_t>(state));
}
void MoveTo(MYUI::Control* c, int32_t x, int32_t y) {
  if (c == nullptr) return;
  ScreenKit::SetControlX(c, x);
  ScreenKit::SetControlY(c, y);
}
// A headline from the downloaded table with the nickname: filled only
// when it asks for exactly one text, shown as written otherwise.
std::wstring Headline(int32_t textId) {
  const std::string nickname = GamePlay::MessageManager::GetInstance()->GetNickname();
  return Utf8ToWString(lb::FormatTextIfKinds(Config()->GetTableText(textId), "s", {nickname}));
}

}  // namespace

// The control fields are null until the bindings run here, after the base class has loaded. The
// methods below test each control before using it.
void PvpLevelChangeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpLevelChangeUI>> PvpLevelChangeUI::Bindings() { return kBindings; }

// The window made here is the Imp type, not the bare layout class, so its holder can cast the
// returned pointer down to it.
MYUI::Window* PvpLevelChangeUI::Create() { return ScreenKit::CreateScreen<PvpLevelChangeUIImp>("PvpLevelChange"); }

PvpLevelChangeUIImp* PvpLevelChangeUIImp::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpLevelChangeUIImp();
}

PvpLevelChangeUIImp::PvpLevelChangeUIImp() { AddSpriteSet("PvpLevelChange"); }

// [SECTION] showing

void PvpLevelChangeUIImp::Init() {
  // Clears the return stage, so SetReturnStage must be called after Init or its value is lost.
  returnStage_ = 0;
  Vis(Picture2, true);
  Vis(btnRet, true);
  if (btnRet) btnRet->SetText(Config()->GetTableTextW(TextId::kVersusLevelChangeBack));
  // The old level is drawn by MultiPicture1 and MultiPicture2 instead of the two old-level
  // controls, which nothing here shows again. The role picture is hidden until SetRolePicture
  // fills it.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(PicRole), static_cast<MYUI::Control*>(MulPicOldBadge),
                           static_cast<MYUI::Control*>(MulPicOldLevel)})
    Vis(c, false);
  if (BkgSfx) BkgSfx->SetCanPress(false);
  for (MYUI::Picture* p : {LevelUpSfx, LevelUpSfx2, BkgSfx}) Vis(p, false);
}

// Loads the sprite sets that Hide releases, so the two must stay paired. The level, texts and
// pictures are not touched here; ShowLevelChange fills them.
void PvpLevelChangeUIImp::Show() {
  LoadSpriteSets();
  SetVisible(true);
  GamePlay::Shares().ResetShareState(kShareId);
}

void PvpLevelChangeUIImp::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  for (MYUI::Picture* p : {BkgSfx, LevelUpSfx, LevelUpSfx2})
    if (p) p->SetLoopAnimPlaying(false);
  Vis(PictureShareSfx, false);
  // A tween cut short by leaving must not post its end to the next opening.
  TweenManager* tweens = TweenManager::GetInstance();
  if (PanelLevelDown) tweens->StopTweens(PanelLevelDown, 1);
  if (PanelLevelUp) tweens->StopTweens(PanelLevelUp, 1);
}

// Starts the loop of each effect that is visible. PlayStep therefore only has to make the effects
// visible, and a hidden one costs nothing.
void PvpLevelChangeUIImp::Update(int32_t deltaMs) {
  (void)deltaMs;
  for (MYUI::Picture* p : {BkgSfx, PictureShareSfx, LevelUpSfx, LevelUpSfx2}) {
    if (p == nullptr || !p->Visible) continue;
    p->SetLoopAnimOption(1);
    p->SetLoopAnimPlaying(true);
  }
}

// [SECTION] the change

PvpLevelChangeUIImp::ShareParts PvpLevelChangeUIImp::PartsOfShare() { return {{btnRet}, kShareId}; }

// The button and its glow go on and off together. A rise gets here through
// ShowShareControlsIfAllowed; a fall hides both itself.
void PvpLevelChangeUIImp::ShowShareControls(bool shown) {
  Vis(BtnShare, shown);
  Vis(PictureShareSfx, shown);
  if (shown) ScreenKit::PlayLoopAnimation(PictureShareSfx);
}

// Reads the new level from the message manager, so that must already hold the level after the
// match; delta only serves to tell a rise from a fall and to work out the old level. A delta of 0,
// a rise that ends at level 1 or a fall that ends at level 7 matches neither branch and changes
// nothing.
void PvpLevelChangeUIImp::ShowLevelChange(int32_t delta) {
  const int32_t level = GamePlay::MessageManager::GetInstance()->PvpRankLevel();
  if (level < kLowestLevel || level > kHighestLevel) {
    LB_LOG("PvpLevelChangeUIImp::ShowLevelChange...rank level %d is not a level: nothing shown", level);
    return;
  }
  const int32_t roleId = GamePlay::CurrentRoleView().GetCurrentRoleId();
  if (delta >= 1 && level >= kLowestLevel + 1) {
    // A rise only prepares the popup: both panels stay hidden until PlayStep brings them in one
    // after the other. The crying face may still be showing from an earlier fall.
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture1), static_cast<MYUI::Control*>(PanelLevelDown),
                             static_cast<MYUI::Control*>(PanelLevelUp), static_cast<MYUI::Control*>(PictureFace)})
      Vis(c, false);
    ShowShareControlsIfAllowed();
    if (Label1) Label1->SetText(Headline(TextId::kVersusLevelRose));
    // The level is added to a base text id, so level 3 takes the text at base + 3; the texts must
    // stay consecutive in level order.
    if (Label2) Label2->SetText(Config()->GetTableTextW(TextId::kVersusLevelRoseBase + level));
    // A change from no level at all shows the lowest as the old one.
    const int32_t oldState = std::max(level - delta - 1, 0);
    // Levels count from 1 and picture states from 0. A rise of 1 to level 4 gives the old state 4
    // - 1 - 1 = 2, which is level 3, and the new state 3. A rise of 2 to level 2 would give -1 and
    // is held at 0.
    SetState(MultiPicture1, oldState);
    SetState(MultiPicture2, oldState);
    SetState(MulPicNewBadge, level - 1);
    SetState(MulPicNewLevel, level - 1);
    SetRolePicture(roleId, PicRole);
  } else if (delta < 0 && level <= kHighestLevel - 1) {
    Vis(Picture1, true);
    Vis(PanelLevelDown, true);
    // An earlier rise leaves this panel fallen at y 640, so a fall has to put it back before it
    // can be seen.
    MoveTo(PanelLevelDown, kOldPanelX, kOldPanelY);
    Vis(MultiPicture1, true);
    Vis(MultiPicture2, true);
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(PanelLevelUp), static_cast<MYUI::Control*>(LevelUpSfx),
                             static_cast<MYUI::Control*>(LevelUpSfx2), static_cast<MYUI::Control*>(BkgSfx),
                             static_cast<MYUI::Control*>(BtnShare)})
      Vis(c, false);
    if (PictureShareSfx) PictureShareSfx->SetCanPress(false);
    Vis(PictureShareSfx, false);
    if (Label1) Label1->SetText(Headline(TextId::kVersusLevelFell));
    if (Label2) Label2->SetText(Config()->GetTableTextW(TextId::kVersusLevelFellBase + level));
    // After a fall the panel that shows the old level in a rise shows the new, lower one: a fall
    // to level 3 sets state 2. The old level does not appear, and no tween is needed.
    SetState(MultiPicture1, level - 1);
    SetState(MultiPicture2, level - 1);
    SetRolePicture(roleId, PicRole);
    SetCryFace();
    // The fall's sound plays at once; the rise's sound waits for PlayStep(0), when the old panel
    // starts to move.
    SoundManager::GetInstance()->PlaySound(kSoundFall);
  }
}

// [SECTION] animation

void PvpLevelChangeUIImp::PlayStep(int32_t step) {
  TweenManager* tweens = TweenManager::GetInstance();
  if (step == 0) {
    if (PanelLevelDown == nullptr) return;
    Vis(PanelLevelDown, true);
    MoveTo(PanelLevelDown, kOldPanelX, kOldPanelY);
    // The event given here is posted when the fall ends and is the cue for step 1. The drop in
    // step 1 passes 0 in its place, as no further step follows it.
    tweens->TweenPosition(kTweenType, kEaseFall, PanelLevelDown, kOldPanelFallMs, kOldPanelX, kOldPanelFallenY,
                          GameEvent::kPvpLevelTweenEnd);
    SoundManager::GetInstance()->PlaySound(kSoundRise);
  } else if (step == 1) {
    // The effects come on before the panel is tested, so they show even if the layout has no
    // new-level panel. Their loops start with the next Update.
    for (MYUI::Picture* p : {BkgSfx, LevelUpSfx, LevelUpSfx2}) Vis(p, true);
    if (PanelLevelUp == nullptr) return;
    Vis(PanelLevelUp, true);
    MoveTo(PanelLevelUp, kNewPanelX, kNewPanelStartY);
    tweens->TweenPosition(kTweenType, kEaseDrop, PanelLevelUp, kNewPanelDropMs, kNewPanelX, kNewPanelY, 0);
  }
}

// [SECTION] role pictures

void PvpLevelChangeUIImp::SetRolePicture(int32_t roleId, MYUI::Picture* picture) {
  if (picture == nullptr) return;
  // Role 0 means no current role, so the picture is hidden rather than asked for.
  if (roleId == 0) {
    picture->SetVisible(false);
    return;
  }
  const int32_t pictureId = GamePlay::Roles().GetRolePictureId(roleId);
  // A role without a picture id of its own uses its role id for the file name. This window is
  // passed along to receive the download callbacks below.
  PvpKit::ShowRoleFile(pictureId != 0 ? pictureId : roleId, "_hd", picture, this);
}

void PvpLevelChangeUIImp::SetCryFace() {
  if (PictureFace == nullptr) return;
  if (GamePlay::CurrentRoleView().GetCurrentRoleId() == 0) {
    PictureFace->SetVisible(false);
    return;
  }
  PictureFace->SetVisible(true);
  PvpKit::ShowRoleFile(GamePlay::Roles().GetCurrentRolePictureId(), "_cry", PictureFace, this);
}

// [SECTION] touches and callbacks

void PvpLevelChangeUIImp::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  if (args->Sender == btnRet && btnRet != nullptr) {
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(returnStage_);
  } else if (args->Sender == BtnShare && BtnShare != nullptr) {
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  }
}

// File names are compared with the role that is current when the file arrives, so a late file of
// another role is ignored. With picture id 12, "12_hd.png" goes to the large picture and
// "12_cry.png" to the face.
void PvpLevelChangeUIImp::OnFinish(const std::string& name) {
  const int32_t roleId = GamePlay::CurrentRoleView().GetCurrentRoleId();
  if (roleId == 0) return;
  const std::string picture = std::to_string(GamePlay::Roles().GetRolePictureId(roleId));
  if (name == picture + "_hd.png") {
    PvpKit::ShowArrivedRoleFile(name, PicRole);
  } else if (name == picture + "_cry.png") {
    PvpKit::ShowArrivedRoleFile(name, PictureFace);
  }
}

// A failed download is only logged; the popup stays open and usable without the picture.
void PvpLevelChangeUIImp::OnError(const std::string& name) {
  LB_LOG("RolePictureLoader::resName=%s  ERROR", name.c_str());
}

void PvpLevelChangeUIImp::OnFileError(const std::string& name) {
  LB_LOG("RolePictureLoader::resName=%s  FileError", name.c_str());
}

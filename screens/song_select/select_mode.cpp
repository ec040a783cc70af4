/*
 * Runs the mode selection screen from a touch to the change of stage. OnLoaded binds the controls
 * and groups them into arrays indexed by mode, on which the other methods work. FindMode turns a
 * touched control into a mode; OnTouchUp then opens the unlock panel for a locked card or stores
 * the mode as pending. Update counts the delay and hands the mode to EnterMode. pendingMode_ is -1
 * while no choice waits, and Show, Hide and ResetSelection all put it back there.
 */
#include "screens/song_select/select_mode.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "platform/text_format.h"
#include "screens/kit/account_request.h"
#include "screens/kit/player_port.h"
#include "screens/kit/song_selection_port.h"
#include "screens/main_page/new_flag_manager.h"
#include "ui/button.h"

namespace {

using ScreenKit::Bind;

const ScreenKit::ControlBinding<SelectMode> kBindings[] = {
    Bind<&SelectMode::PanelUnLock>("PanelUnLock"),
    Bind<&SelectMode::btnReceiveEnergy>("btnReceiveEnergy"),
    Bind<&SelectMode::Label9>("Label9"),
    Bind<&SelectMode::Label5>("Label5"),
    Bind<&SelectMode::Label4>("Label4"),
    Bind<&SelectMode::Label10>("Label10"),
    Bind<&SelectMode::Button5>("Button5"),
    Bind<&SelectMode::Label11>("Label11"),
    Bind<&SelectMode::picMask>("picMask"),
    Bind<&SelectMode::PanelMode5>("PanelMode5"),
    Bind<&SelectMode::PanelMode4>("PanelMode4"),
    Bind<&SelectMode::PanelMode3>("PanelMode3"),
    Bind<&SelectMode::PanelMode2>("PanelMode2"),
    Bind<&SelectMode::PanelMode1>("PanelMode1"),
    Bind<&SelectMode::PanelMode0>("PanelMode0"),
    Bind<&SelectMode::Button1>("Button1"),
    Bind<&SelectMode::ModeNew4>("ModeNew4"),
    Bind<&SelectMode::ModeNew3>("ModeNew3"),
    Bind<&SelectMode::ModeNew2>("ModeNew2"),
    Bind<&SelectMode::ModeNew1>("ModeNew1"),
    Bind<&SelectMode::ModeNew0>("ModeNew0"),
    Bind<&SelectMode::PanelLock5>("PanelLock5"),
    Bind<&SelectMode::PanelLock4>("PanelLock4"),
    Bind<&SelectMode::Panel1Lock3>("Panel1Lock3"),
    Bind<&SelectMode::PanelLock2>("PanelLock2"),
    Bind<&SelectMode::PanelLock1>("PanelLock1"),
    Bind<&SelectMode::PanelLock0>("PanelLock0"),
    Bind<&SelectMode::PanelRect5>("PanelRect5"),
    Bind<&SelectMode::PanelRect4>("PanelRect4"),
    Bind<&SelectMode::PanelRect3>("PanelRect3"),
    Bind<&SelectMode::PanelRect2>("PanelRect2"),
    Bind<&SelectMode::PanelRect1>("PanelRect1"),
    Bind<&SelectMode::PanelRect0>("PanelRect0"),
    Bind<&SelectMode::ShowText>("ShowText"),
    Bind<&SelectMode::btnBack>("btnBack"),
    Bind<&SelectMode::TipText>("TipText"),
    Bind<&SelectMode::Picture6>("Picture6"),
    Bind<&SelectMode::Picture10>("Picture10"),
};

// Texts of the text table.

// Sounds.
constexpr int kSoundChosen = 5;
constexpr int kSoundRefused = 13;

// The "new" marker kind each mode shows: the three key modes share one.
constexpr int32_t kMarkerKind[SelectModeUIImpl::kModeCount] = {0, 0, 0, 1, 2, -1};

// A null label is skipped, so callers need not check their controls first.
void SetTableText(MYUI::Label* label, int32_t id) {
  if (label) label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(id));
}

}  // namespace

void SelectMode::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<SelectMode>> SelectMode::Bindings() { return kBindings; }

MYUI::Window* SelectMode::Create() { return ScreenKit::CreateScreen<SelectModeUIImpl>("SelectMode"); }

SelectModeUIImpl* SelectModeUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SelectModeUIImpl();
}

SelectModeUIImpl::SelectModeUIImpl() { AddSpriteSet("SelectLine"); }

// The arrays hold copies of the pointers, so they are filled after SelectMode::OnLoaded has bound
// the members; before that they would copy nulls.
void SelectModeUIImpl::OnLoaded() {
  SelectMode::OnLoaded();
  panels_ = {PanelMode0, PanelMode1, PanelMode2, PanelMode3, PanelMode4, PanelMode5};
  // The position is the mode number, so the order must agree with kPaPaMode, kShortFloorMode and
  // kEmptyMode. Panel1Lock3 is the lock of mode 3 in spite of its spelling.
  locks_ = {PanelLock0, PanelLock1, PanelLock2, Panel1Lock3, PanelLock4, PanelLock5};
  highlights_ = {PanelRect0, PanelRect1, PanelRect2, PanelRect3, PanelRect4, PanelRect5};
  // Button1 fills the place of the empty sixth card. Its marker kind is -1, so RefreshNewMarkers
  // keeps it hidden.
  markers_ = {ModeNew0, ModeNew1, ModeNew2, ModeNew3, ModeNew4, Button1};
}

// The stage calls this once, when it makes the window; what has to be renewed at each entry is
// done in Show.
void SelectModeUIImpl::InitTexts() {
  SetTableText(ShowText, TextId::kModeHelp);
  SetTableText(TipText, TextId::kChooseMode);
  for (MYUI::Picture* p : {Picture6, Picture10})
    if (p) p->SetCanPress(false);
  for (MYUI::Button* m : markers_)
    if (m) m->SetVisible(false);
}

// Clears what an earlier visit left behind: the waiting choice, the scroll position, the
// highlights and an open unlock panel. SetModeState also works out each lock again, as the
// player's level may have changed since.
void SelectModeUIImpl::Show() {
  pendingMode_ = -1;
  pendingTime_ = 0;
  scrollTime_ = 0;
  for (int32_t i = 0; i < kModeCount; ++i) SetModeState(i, false);
  RefreshNewMarkers();
  if (PanelUnLock && PanelUnLock->Visible) PanelUnLock->SetVisible(false);
  for (MYUI::Picture* p : {Picture6, Picture10}) {
    if (!p) continue;
    p->SetLoopAnimPlaying(true);
    p->SetLoopAnimOption(1);
  }
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

// Dropping the waiting choice keeps a later Update from entering a mode after the screen was left.
void SelectModeUIImpl::Hide() {
  pendingMode_ = -1;
  pendingTime_ = 0;
  for (MYUI::Picture* p : {Picture6, Picture10})
    if (p) p->SetLoopAnimPlaying(false);
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void SelectModeUIImpl::Update(int32_t elapsedMs) {
  if (ShowText) {
    scrollTime_ += elapsedMs;
    if (scrollTime_ > kScrollLoopMs - 1) {
      scrollTime_ = 0;  // the text stays where it is until the next frame
    } else {
      // Moves the text in a straight line from 900 towards -900 over one loop: at 15000 ms the
      // second term is 15000 * -1800 / 30000 = -900, so x is 0.
      const float x = static_cast<float>(kScrollStartX) +
                      static_cast<float>(scrollTime_) * static_cast<float>(-kScrollDistance) /
                          static_cast<float>(kScrollLoopMs);
      ScreenKit::SetControlX(ShowText, static_cast<int32_t>(x));
    }
  }
  if (pendingMode_ < 0 || pendingMode_ >= kModeCount) return;
  // The time is tested before the frame is added, so the mode is entered one frame after the delay
  // is reached. With frames of 16 ms the 55th brings the count to 880, and the 56th enters the
  // mode.
  if (pendingTime_ < kChoiceDelayMs) {
    pendingTime_ += elapsedMs;
    return;
  }
  const int32_t mode = pendingMode_;
  // The choice is used up before the stage change, so it cannot be entered a second time.
  pendingMode_ = -1;
  pendingTime_ = 0;
  EnterMode(mode);
}

// Looks one level up at most: the card itself, a direct child of it, or a direct child of its
// lock. A control nested deeper gives -1 and the touch is ignored.
int32_t SelectModeUIImpl::FindMode(const MYUI::Control* s) const {
  if (s == nullptr) return -1;
  for (int32_t i = 0; i < kModeCount; ++i) {
    // Without this test a control that has no parent would match a missing card, because both
    // pointers are null.
    if (panels_[i] == nullptr) continue;
    if (s == panels_[i] || s->Parent == panels_[i] || (locks_[i] && s->Parent == locks_[i])) return i;
  }
  return -1;
}

// Lights the card as soon as it is pressed, but leaves a locked or empty one dark. Nothing is
// chosen until OnTouchUp.
void SelectModeUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  const int32_t i = FindMode(args ? args->Sender : nullptr);
  if (i < 0) return;
  SetModeState(i, i != kEmptyMode && !IsModeLocked(i));
}

void SelectModeUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // The fixed buttons are tested before the cards, so they still work while a choice is waiting.
  if (s == btnBack) {
    ScreenKit::PlayBackSound();
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kMainPage);
    return;
  }
  if (s == Button5) {
    if (PanelUnLock && PanelUnLock->Visible) PanelUnLock->SetVisible(false);
    ScreenKit::PlayButtonSound();
    return;
  }
  if (s == btnReceiveEnergy) {
    ScreenKit::PlayButtonSound();
    // Every 420 buys: one request per press, the same one again (its
    // serial) when pressed after a time-out.
    ScreenKit::SendAccountRequest(s, [] { GamePlay::MessageManager::GetInstance()->SendSelectModeQuery(); });
    return;
  }
  const int32_t i = FindMode(s);
  if (i < 0) return;
  if (i == kEmptyMode) {
    SetModeState(i, false);
    return;
  }
  // Only one choice can wait. This press is refused, and its card loses the highlight that
  // OnTouchDown gave it.
  if (pendingMode_ >= 0) {
    SetModeState(i, false);
    SoundManager::GetInstance()->PlaySound(kSoundRefused);
    return;
  }
  if (!IsModeLocked(i)) {
    // From here Update takes over: it counts pendingTime_ up from 0 and enters the mode when the
    // delay is over.
    pendingMode_ = i;
    pendingTime_ = 0;
    SetModeState(i, true);
    SoundManager::GetInstance()->PlaySound(kSoundChosen);
    // Only the cards with a marker kind of their own are marked here, PaPa with 1 and short floor
    // with 2; choosing a key mode leaves their shared kind 0 alone.
    if (i == kPaPaMode || i == kShortFloorMode) GamePlay::NewFlagManager::GetInstance()->MarkSeen(kMarkerKind[i]);
    RefreshNewMarkers();
    return;
  }
  // Only the PaPa card gets this far, since IsModeLocked is false for the other modes. No choice
  // is stored, so the player has to press the card again once it is unlocked.
  if (PanelUnLock && !PanelUnLock->Visible) PanelUnLock->SetVisible(true);
  FillUnlockPanel();
  ScreenKit::PlayButtonSound();
}

// The lock follows IsModeLocked and not the highlight argument, so each call also brings the
// card's lock up to date. A missing panel is skipped.
void SelectModeUIImpl::SetModeState(int32_t mode, bool highlight) {
  if (mode < 0 || mode >= kModeCount) return;
  if (MYUI::Panel* lock = locks_[mode]) lock->SetVisible(IsModeLocked(mode));
  if (MYUI::Panel* frame = highlights_[mode]) {
    frame->SetVisible(highlight);
    frame->SetCanPress(false);
  }
}

void SelectModeUIImpl::RefreshLocks() {
  for (int32_t i = 0; i < kModeCount; ++i)
    if (MYUI::Panel* lock = locks_[i]) lock->SetVisible(IsModeLocked(i));
}

// Either condition opens the card. With an enter level of 10, a player at level 9 finds it locked
// until the server's unlock is recorded, while at level 10 it is open without one.
bool SelectModeUIImpl::IsModeLocked(int32_t mode) const {
  if (mode != kPaPaMode) return false;
  const int32_t level = GamePlay::Players().GetPlayerLevel();
  return level < GamePlay::GameConfig::GetInstance()->info.PaPaModeEnterLevel &&
         !GamePlay::MessageManager::GetInstance()->IsModeUnlocked();
}

void SelectModeUIImpl::RefreshNewMarkers() {
  for (int32_t i = 0; i < kModeCount; ++i) {
    MYUI::Button* marker = markers_[i];
    if (marker == nullptr) continue;
    // The kind is tested first, so the manager is not asked about -1.
    marker->SetVisible(kMarkerKind[i] >= 0 && GamePlay::NewFlagManager::GetInstance()->IsNew(kMarkerKind[i]));
  }
}

void SelectModeUIImpl::ShowUnlockPanel(bool show) {
  if (PanelUnLock) PanelUnLock->SetVisible(show);
  if (show) FillUnlockPanel();
}

// The texts are filled in at each opening, with the price taken from LockCoinPapaMode in the
// configuration.
void SelectModeUIImpl::FillUnlockPanel() {
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  SetTableText(Label11, TextId::kUnlockPaPa);
  SetTableText(Label4, TextId::kUnlockPaPaAsk);
  if (Label5)
    Label5->SetText(Utf8ToWString(
        lb::FormatTextIfKinds(config->GetTableText(TextId::kUnlockForGold), "d", {config->info.LockCoinPapaMode})));
  if (Label9) Label9->SetVisible(false);
  if (btnReceiveEnergy) btnReceiveEnergy->SetText(config->GetTableTextW(TextId::kUnlock));
}

void SelectModeUIImpl::EnterMode(int32_t mode) {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  switch (mode) {
    case 0:
    case 1:
    case 2:
      // The three key modes share one stage, so the selection kind and the key mode are set before
      // the change; the song selection screen reads keyMode when it is set up.
      GamePlay::SongSelection().SetSongSelectionKind(GamePlay::kGameKeyMode);
      GamePlay::SongChart::GetInstance()->keyMode = mode;
      game->ChangeStage(GamePlay::StageId::kSelectSong);
      break;
    case kPaPaMode:
      game->ChangeStage(GamePlay::StageId::kPaPaSelectSong);
      break;
    case kShortFloorMode:
      game->ChangeStage(GamePlay::StageId::kShortFloorMode);
      break;
    // The empty card ends here, though OnTouchUp does not let it become a pending choice.
    default:
      break;
  }
}

// Takes back a waiting choice and all highlights. Unlike Show, it leaves the scrolling text, the
// markers and the unlock panel as they are.
void SelectModeUIImpl::ResetSelection() {
  pendingMode_ = -1;
  pendingTime_ = 0;
  for (int32_t i = 0; i < kModeCount; ++i) SetModeState(i, false);
}

/*
 * Builds the PaPa game-over window, fills its captions, reveals them with the stage's fade and
 * turns its two buttons into stage changes. Show records whether a match is running, and that flag
 * then decides the retry caption, whether the return controls appear and where retry leads. The
 * order is Show, Refresh, then SetRevealProgress for the fade steps, because Refresh reads both
 * inMatch and accuracy.
 */
#include "modes/papa/papa_game_over_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/select_song_info.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace {

const MYUI::ControlBinding<PaPaGameOverUI> kBindings[] = {
    LB_BIND_CONTROL(PaPaGameOverUI, Label4),    LB_BIND_CONTROL(PaPaGameOverUI, Label5),
    LB_BIND_CONTROL(PaPaGameOverUI, Panel1),    LB_BIND_CONTROL(PaPaGameOverUI, Label3),
    LB_BIND_CONTROL(PaPaGameOverUI, Label2),    LB_BIND_CONTROL(PaPaGameOverUI, Label1),
    LB_BIND_CONTROL(PaPaGameOverUI, EnergyIcon), LB_BIND_CONTROL(PaPaGameOverUI, BtnRetry),
    LB_BIND_CONTROL(PaPaGameOverUI, BtnReturn), LB_BIND_CONTROL(PaPaGameOverUI, Picture4),
    LB_BIND_CONTROL(PaPaGameOverUI, Picture1),
};

void Shown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }

std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

PaPaGameOverImpl* PaPaGameOverUI::Create() {
  // The static downcast relies on the screen being requested as PaPaGameOverImpl.
  return static_cast<PaPaGameOverImpl*>(ScreenKit::CreateScreen<PaPaGameOverImpl>(kScreen));
}

void PaPaGameOverUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaGameOverUI>> PaPaGameOverUI::Bindings() { return kBindings; }

PaPaGameOverImpl* PaPaGameOverImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaGameOverImpl();
}

PaPaGameOverImpl::PaPaGameOverImpl() { AddSpriteSet("FloorGameOver"); }

void PaPaGameOverImpl::Show(bool match) {
  inMatch = match;
  if (!Visible) SetVisible(true);
  LoadSpriteSets();
}

void PaPaGameOverImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void PaPaGameOverImpl::Refresh() {
  if (Picture1) Picture1->SetLoopAnimPlaying(true);
  SetCaption(Label3, TextId::kSettingsBack);
  SetCaption(Label2, inMatch ? TextId::kBackToMatch : TextId::kFloorRetryCaption);
  PrepareFade(accuracy, {BtnRetry, BtnReturn, EnergyIcon, Label3, Label2});
}

void PaPaGameOverImpl::SetRevealProgress(float progress) {
  // Inside a match the retry leads back to it and there is no return.
  Shown(Label3, !inMatch);
  Shown(BtnReturn, !inMatch);
  Shown(Label2, true);
  Shown(BtnRetry, true);
  // The icon is hidden on every step and is left out of the list given to RevealFade.
  Shown(EnergyIcon, false);
  // A missing song row falls back to difficulty 0 instead of being dereferenced.
  const GamePlay::PapaSongRow* row = GamePlay::StartedPaPaSongRow();
  RevealFade(progress, accuracy, GamePlay::PaPaGaming::ResultDifficultyWord(row ? row->difficulty : 0), {Label2, Label3, BtnReturn, BtnRetry});
}

void PaPaGameOverImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // The null test comes first: without it, a null sender would match a button pointer that was
  // never bound.
  if (s == nullptr || (s != BtnRetry && s != BtnReturn)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  ScreenKit::PlayButtonSound();
  if (game == nullptr) return;
  if (s == BtnReturn) {
    game->ChangeStage(GamePlay::StageId::kPaPaSelectSong);
    return;
  }
  // Retry has three outcomes, tested in this order: a match returns to its stage without an energy
  // check, an energy count of 0 raises the alert and goes to the music info stage, and 1 or more
  // goes to loading.
  if (inMatch) {
    game->ChangeStage(GamePlay::StageId::kPvpMain);
  } else if (GamePlay::Energy().GetEnergyCount() < 1) {
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(GamePlay::StageId::kPaPaMusicInfo);
  } else {
    game->ChangeStage(GamePlay::StageId::kPaPaLoading);
  }
}

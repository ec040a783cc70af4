/*
 * Turns a touch on a pause popup's button into resuming, leaving or restarting the play.
 * OnPauseButton matches the sender to a choice, and ActOnPauseChoice carries it out by the mode's
 * pause row, handing restarts to Restart. A refusal that keeps the play paused leaves the popup
 * up; a restart without energy changes the stage instead, so the popup goes.
 */
#include "gameplay/screens/pause_choice.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "ui/button.h"

namespace GamePlay {

namespace {

constexpr int kNoEnergyAlert = 8;
constexpr int kButtonSound = 2, kResumeSound = 12;

std::string TextA(int id) { return GameConfig::GetInstance()->GetTableText(id); }

void ShowNoEnergy() {
  ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                   TextA(TextId::kConfirmCancel));
}

// Restarting the song: the PaPa play reloads through its own stages
// whatever the mode says; a key-mode play through the loading, when the
// mode's energy allows.
void Restart(Game* game, int mode, const PauseRow& row) {
  const bool noEnergy = CurrentShopView().GetEnergy() < 1;
  if (game->GetCurrentStageId() == StageId::kPaPaGame) {
    if (noEnergy) ShowNoEnergy();
    // The row's restartChecksEnergy is not asked here: from the PaPa stage a restart needs at
    // least 1 energy in any mode.
    game->ChangeStage(noEnergy ? StageId::kPaPaMusicInfo : StageId::kPaPaLoading);
    return;
  }
  if (row.restartChecksEnergy && noEnergy) {
    ShowNoEnergy();
    game->ChangeStage(RulesOf(mode).startStage);
    return;
  }
  // Cleared first, so that PlayAgain and StartPlay both run without the flag.
  if (mode == kPlayFloor) CurrentFloorView().ClearStartFlag();
  StartPlay(*game, PlayAgain(*game));
}

}  // namespace

void ActOnPauseChoice(PausePopup kind, PauseChoice choice, bool inMatch, MYUI::Window& popup) {
  Game* game = Game::GetInstance();
  if (game == nullptr) return;
  const int mode = game->playMode;
  const PauseRow& row = RulesOf(mode).Pause(kind);
  bool close = true;
  // Tested before inMatch, so a match can still be resumed while its other two choices are
  // refused.
  if (choice == PauseChoice::kResume) {
    game->ResumeGameplay();
    SoundManager::GetInstance()->PlaySound(kResumeSound);
  } else if (inMatch) {
    // Leaving or restarting would abandon the opponent: refused, still paused.
    ShowMessageBox("", TextA(choice == PauseChoice::kLeave ? TextId::kNoLeaveInMatch : TextId::kNoRestartInMatch),
                   TextA(TextId::kMessageOk));
    close = false;
  } else if (choice == PauseChoice::kLeave) {
    // kNoStage in the row means there is nowhere to leave to, so the stage stays and only the
    // message shows.
    if (row.leaveStage == StageId::kNoStage) {
      ShowMessageBox("", kNoviceBackText, kNoviceBackButton);
      close = false;
    } else {
      game->ChangeStage(row.leaveStage);
    }
  } else {
    Restart(game, mode, row);
  }
  if (close && popup.Visible) popup.SetVisible(false);
  SoundManager::GetInstance()->PlaySound(kButtonSound);
}

}  // namespace GamePlay

void PausePopupUI::OnPauseButton(GamePlay::PausePopup kind, MYUI::Control* sender, bool inMatch) {
  // A button the layout did not bind is null too, so a null sender would match it and set off its
  // choice.
  if (sender == nullptr) return;
  if (sender == Button1) GamePlay::ActOnPauseChoice(kind, GamePlay::PauseChoice::kResume, inMatch, *this);
  if (sender == Button2) GamePlay::ActOnPauseChoice(kind, GamePlay::PauseChoice::kLeave, inMatch, *this);
  if (sender == Button3) GamePlay::ActOnPauseChoice(kind, GamePlay::PauseChoice::kRestart, inMatch, *this);
}

#include "modes/papa/papa_game_pause_ui.h"

#include <string>

#include "app/game.h"
#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "app/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

namespace StageId = GamePlay::StageId;

const MYUI::ControlBinding<PaPaGamePauseUI> kBindings[] = {
    LB_BIND_CONTROL(PaPaGamePauseUI, Picture12), LB_BIND_CONTROL(PaPaGamePauseUI, Label3),
    LB_BIND_CONTROL(PaPaGamePauseUI, Label2),    LB_BIND_CONTROL(PaPaGamePauseUI, Label1),
    LB_BIND_CONTROL(PaPaGamePauseUI, Button3),   LB_BIND_CONTROL(PaPaGamePauseUI, Button2),
    LB_BIND_CONTROL(PaPaGamePauseUI, Button1),
};
static_assert(std::size(kBindings) == PaPaGamePauseUI::kControlCount);

constexpr int kNoEnergyAlert = 8;
constexpr int kButtonSound = 2, kResumeSound = 12;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

int QuitStage(int mode) {
  switch (mode) {
    case GamePlay::kPlayFloor: return StageId::kFloorStart;
    case GamePlay::kPlayRace: return StageId::kRaceMusicList;
    case GamePlay::kPlayPaPa: return StageId::kPaPaSelectSong;
    case GamePlay::kPlayFriendsFloor: return StageId::kFriendsFloorStart;
    default: return StageId::kSelectSong;
  }
}

// Where a retry without energy goes, for the modes whose plays cost it.
int NoEnergyStage(int mode) {
  switch (mode) {
    case GamePlay::kPlayFloor: return StageId::kFloorStart;
    case GamePlay::kPlaySurvival: return StageId::kSurviveBegin;
    case GamePlay::kPlayFriendsFloor: return StageId::kFriendsFloorStart;
    default: return StageId::kMusicInfo;
  }
}

bool RetryCostsEnergy(int mode) {
  return mode == GamePlay::kPlayNormal || mode == GamePlay::kPlayFloor || mode == GamePlay::kPlaySurvival ||
         mode == GamePlay::kPlayFriendsFloor;
}

}  // namespace

PaPaGamePauseUIImpl* PaPaGamePauseUI::Create() {
  return static_cast<PaPaGamePauseUIImpl*>(ScreenKit::CreateScreen<PaPaGamePauseUIImpl>(kScreen));
}

void PaPaGamePauseUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaGamePauseUI>> PaPaGamePauseUI::Bindings() { return kBindings; }

PaPaGamePauseUIImpl* PaPaGamePauseUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaGamePauseUIImpl();
}

PaPaGamePauseUIImpl::PaPaGamePauseUIImpl() {
  AddSpriteSet("GamingPause");
  if (!Visible) SetVisible(true);
}

void PaPaGamePauseUIImpl::FillTexts() {
  const int mode = GamePlay::CurrentPlayMode();
  const bool costOn = GamePlay::CurrentShopView().IsEnergyCostOn();
  bool mark = false;
  switch (mode) {
    case GamePlay::kPlayNormal:
    case GamePlay::kPlayFloor:
    case GamePlay::kPlaySurvival:
    case GamePlay::kPlayFriendsFloor: mark = costOn; break;
    case GamePlay::kPlayPaPa: mark = true; break;
    default: break;
  }
  const bool floor = mode == GamePlay::kPlayFloor || mode == GamePlay::kPlayFriendsFloor;
  if (Label3) Label3->SetText(Text(floor ? TextId::kBackToFloor : TextId::kBackToSongs));
  if (Picture12 && Picture12->Visible != mark) Picture12->SetVisible(mark);
  if (Label2) Label2->SetText(Text(TextId::kPlayAgain));
  if (Label1) Label1->SetText(Text(TextId::kResume));
  // Touches on the captions go through to their buttons.
  for (MYUI::Label* l : {Label3, Label2, Label1})
    if (l) l->SetCanPress(false);
}

void PaPaGamePauseUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  if (s != Button1 && s != Button2 && s != Button3) return;
  const int mode = game->playMode;
  const bool inMatch = GamePlay::CurrentMatchView().HoldsMatchedRoom();
  bool close = true;
  if (s == Button1) {
    game->ResumeGameplay();
    SoundManager::GetInstance()->PlaySound(kResumeSound);
  } else if (inMatch) {
    // Leaving or restarting would abandon the opponent: refused, still paused.
    ShowMessageBox("", TextA(s == Button2 ? TextId::kNoLeaveInMatch : TextId::kNoRestartInMatch),
                   TextA(TextId::kMessageOk));
    close = false;
  } else if (s == Button2) {
    game->ChangeStage(QuitStage(mode));
  } else if (game->GetCurrentStageId() == StageId::kPaPaGame) {
    if (GamePlay::CurrentShopView().GetEnergy() < 1) {
      ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
      game->ChangeStage(StageId::kPaPaMusicInfo);
    } else {
      game->ChangeStage(StageId::kPaPaLoading);
    }
  } else if (RetryCostsEnergy(mode) && GamePlay::CurrentShopView().GetEnergy() < 1) {
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
    game->ChangeStage(NoEnergyStage(mode));
  } else {
    if (mode == GamePlay::kPlayFloor) GamePlay::CurrentFloorView().ClearStartFlag();
    game->ChangeStage(StageId::kLoading);
  }
  if (close && Visible) SetVisible(false);
  SoundManager::GetInstance()->PlaySound(kButtonSound);
}

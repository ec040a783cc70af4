#include "gameplay/screens/game_pause_ui.h"

#include <algorithm>
#include <string>

#include "app/game.h"
#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "app/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

namespace StageId = GamePlay::StageId;

const MYUI::ControlBinding<GamePauseUI> kBindings[] = {
    LB_BIND_CONTROL(GamePauseUI, LabelTitle), LB_BIND_CONTROL(GamePauseUI, LabelOffset),
    LB_BIND_CONTROL(GamePauseUI, LabelTip),   LB_BIND_CONTROL(GamePauseUI, ButtonDown),
    LB_BIND_CONTROL(GamePauseUI, ButtonUp),   LB_BIND_CONTROL(GamePauseUI, Picture12),
    LB_BIND_CONTROL(GamePauseUI, Label3),     LB_BIND_CONTROL(GamePauseUI, Label2),
    LB_BIND_CONTROL(GamePauseUI, Label1),     LB_BIND_CONTROL(GamePauseUI, Button3),
    LB_BIND_CONTROL(GamePauseUI, Button2),    LB_BIND_CONTROL(GamePauseUI, Button1),
};
static_assert(std::size(kBindings) == GamePauseUI::kControlCount);

constexpr int kBack = 959, kBackToFloor = 81, kBackToGuild = 1713;
constexpr int kNoEnergyAlert = 8;
constexpr int kButtonSound = 2, kResumeSound = 12;
constexpr int kOffsetStep = 10;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

bool InVersusRoom() {
  const GamePlay::VersusMatchView& match = GamePlay::CurrentMatchView();
  return match.IsRoomFlagSet() && match.GetRoomId() != 0;
}

int BackStage(int mode) {
  switch (mode) {
    case GamePlay::kPlayFloor: return StageId::kFloorStart;
    case GamePlay::kPlayRace: return StageId::kRaceMusicList;
    case GamePlay::kPlayPaPa: return StageId::kPaPaSelectSong;
    case GamePlay::kPlayFriendsFloor: return StageId::kFriendsFloorStart;
    case GamePlay::kPlayGuildSong: return StageId::kGuildSongStart;
    default: return StageId::kSelectSong;
  }
}

// Where a restart without energy goes to buy or wait.
int NoEnergyStage(int mode) {
  switch (mode) {
    case GamePlay::kPlayFloor: return StageId::kFloorStart;
    case GamePlay::kPlaySurvival: return StageId::kSurviveBegin;
    case GamePlay::kPlayFriendsFloor: return StageId::kFriendsFloorStart;
    case GamePlay::kPlayGuildSong: return StageId::kGuildSongStart;
    default: return StageId::kMusicInfo;
  }
}

bool UsesEnergy(int mode) {
  return mode == GamePlay::kPlayNormal || mode == GamePlay::kPlayFloor || mode == GamePlay::kPlaySurvival ||
         mode == GamePlay::kPlayFriendsFloor || mode == GamePlay::kPlayGuildSong;
}

}  // namespace

GamePauseUIImpl* GamePauseUI::Create() {
  return static_cast<GamePauseUIImpl*>(ScreenKit::CreateScreen<GamePauseUIImpl>(kScreen));
}

void GamePauseUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<GamePauseUI>> GamePauseUI::Bindings() { return kBindings; }

GamePauseUIImpl* GamePauseUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GamePauseUIImpl();
}

GamePauseUIImpl::GamePauseUIImpl() {
  AddSpriteSet("GamingPause");
  if (!Visible) SetVisible(true);
}

void GamePauseUIImpl::Setup() {
  const int mode = GamePlay::CurrentPlayMode();
  int back = kBack;
  bool energy = false;
  switch (mode) {
    case GamePlay::kPlayFloor:
    case GamePlay::kPlayFriendsFloor:
      back = kBackToFloor;
      energy = GamePlay::CurrentShopView().IsEnergySpent();
      break;
    case GamePlay::kPlayNormal:
    case GamePlay::kPlaySurvival: energy = GamePlay::CurrentShopView().IsEnergySpent(); break;
    case GamePlay::kPlayPaPa: energy = true; break;
    case GamePlay::kPlayGuildSong:
      back = kBackToGuild;
      energy = true;
      break;
    default: break;
  }
  if (Label3) Label3->SetText(Text(back));
  if (Picture12) Picture12->SetVisible(energy);
  if (Label2) Label2->SetText(Text(TextId::kPlayAgain));
  PlaceAgainCaption(energy);
  if (Label1) Label1->SetText(Text(TextId::kResume));
  if (LabelTip) LabelTip->SetText(Text(TextId::kTimingTip));
  if (LabelTitle) LabelTitle->SetText(Text(TextId::kPaused));
  for (MYUI::Label* l : {Label3, Label2, Label1, LabelOffset, LabelTip})
    if (l) l->SetCanPress(false);
  RefreshOffset();
}

// The play-again caption starts after the energy icon when the icon shows,
// else it fills its button: no blank where no icon is.
void GamePauseUIImpl::PlaceAgainCaption(bool energyIcon) {
  if (Label2 == nullptr || Button3 == nullptr) return;
  int32_t x = Button3->Position.x;
  if (energyIcon && Picture12) x = Picture12->Position.x + Picture12->CurrentSize.width;
  const int32_t right = Button3->Position.x + Button3->CurrentSize.width;
  ScreenKit::SetControlX(Label2, x);
  ScreenKit::SetControlWidth(Label2, std::max(right - x, 1));
}

void GamePauseUIImpl::RefreshOffset() {
  if (!LabelOffset) return;
  const int v = GamePlay::SkillEffectState::GetInstance()->GetJudgeOffset();
  LabelOffset->SetText(Utf8ToWString((v > 0 ? "+" : "") + std::to_string(v) + "ms"));
}

void GamePauseUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  if (s == ButtonUp || s == ButtonDown) {
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    const int limit = GamePlay::SkillEffectState::kJudgeOffsetLimit;
    const int v = std::clamp(skills->GetJudgeOffset() + (s == ButtonUp ? kOffsetStep : -kOffsetStep), -limit, limit);
    skills->SetJudgeOffset(v);
    if (auto* stage = dynamic_cast<GamePlay::GameStage*>(game->FindStage(StageId::kGame))) stage->ApplyJudgeOffset(v);
    RefreshOffset();
    return;
  }
  if (s != Button1 && s != Button2 && s != Button3) return;
  const int mode = game->playMode;
  bool close = true;
  if (s == Button1) {
    game->ResumeGameplay();
    SoundManager::GetInstance()->PlaySound(kResumeSound);
  } else if (InVersusRoom()) {
    ShowMessageBox("", TextA(s == Button2 ? TextId::kNoLeaveInMatch : TextId::kNoRestartInMatch),
                   TextA(TextId::kMessageOk));
    close = false;
  } else if (s == Button2) {
    if (mode == GamePlay::kPlayNovice) {
      ShowMessageBox("", GamePauseUIImpl::kNoviceBackText, GamePauseUIImpl::kNoviceBackButton);
      close = false;
    } else {
      game->ChangeStage(BackStage(mode));
    }
  } else if (game->GetCurrentStageId() == StageId::kPaPaGame) {
    if (GamePlay::CurrentShopView().GetEnergy() < 1) {
      ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
      game->ChangeStage(StageId::kPaPaMusicInfo);
    } else {
      game->ChangeStage(StageId::kPaPaLoading);
    }
  } else if (UsesEnergy(mode) && GamePlay::CurrentShopView().GetEnergy() < 1) {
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

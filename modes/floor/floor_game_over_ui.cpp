#include "modes/floor/floor_game_over_ui.h"

#include <initializer_list>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "modes/floor/floor_start.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

const MYUI::ControlBinding<FloorGameOverUI> kBindings[] = {
    LB_BIND_CONTROL(FloorGameOverUI, Label4),   LB_BIND_CONTROL(FloorGameOverUI, Label1),
    LB_BIND_CONTROL(FloorGameOverUI, Panel1),   LB_BIND_CONTROL(FloorGameOverUI, Picture4),
    LB_BIND_CONTROL(FloorGameOverUI, Label5),   LB_BIND_CONTROL(FloorGameOverUI, Label3),
    LB_BIND_CONTROL(FloorGameOverUI, Label2),   LB_BIND_CONTROL(FloorGameOverUI, RetryBtn),
    LB_BIND_CONTROL(FloorGameOverUI, RetryPic), LB_BIND_CONTROL(FloorGameOverUI, Button4),
    LB_BIND_CONTROL(FloorGameOverUI, Picture1),
};

constexpr int kNoEnergyAlert = 8;

using ScreenKit::SetShown;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// A control whose alpha changes is redrawn with its visible children.
void SetAlpha(MYUI::Control* c, float a) {
  if (!c || c->Alpha == a) return;
  c->Alpha = a;
  c->InvalidateVisibleTree();
}

float Accuracy() {
  GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
  result->ComputeRank();
  return result->accuracy;
}

}  // namespace

namespace GamePlay {

std::wstring KeyAndDifficultyText(int keyMode, int difficulty) {
  static const char* const kKeys[3] = {"4KEY  ", "5KEY  ", "6KEY  "};
  static const char* const kLevels[3] = {"  EASY", "  NORMAL", "  HARD"};
  std::string text;
  if (keyMode >= 0 && keyMode < 3) text += kKeys[keyMode];
  if (difficulty >= 0 && difficulty < 3) text += kLevels[difficulty];
  return Utf8ToWString(text);
}

int32_t AccuracyCommentText(float accuracy) {
  constexpr float kBands[5] = {0.5f, 0.6f, 0.8f, 0.9f, 1.0f};
  for (int i = 0; i < 5; ++i)
    if (accuracy < kBands[i]) return TextId::kGameOverComment + i;
  return 0;
}

}  // namespace GamePlay

FloorGameOverImpl* FloorGameOverUI::Create() {
  return static_cast<FloorGameOverImpl*>(ScreenKit::CreateScreen<FloorGameOverImpl>(kScreen));
}

void FloorGameOverUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<FloorGameOverUI>> FloorGameOverUI::Bindings() { return kBindings; }

FloorGameOverImpl* FloorGameOverImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorGameOverImpl();
}

FloorGameOverImpl::FloorGameOverImpl() { AddSpriteSet(kScreen); }

void FloorGameOverImpl::Init() {
  if (Picture1) Picture1->SetLoopAnimPlaying(true);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{RetryBtn, Button4, RetryPic, Label3, Label2})
    SetShown(c, false);
  if (Label3) {
    Label3->SetText(Text(TextId::kSettingsBack));
    Label3->SetCanPress(false);
  }
  if (Label2) {
    Label2->SetText(Text(TextId::kFloorRetryCaption));
    Label2->SetCanPress(false);
  }
  if (Label4) {
    Label4->SetVisible(false);
    std::wstring text;
    FormatWString(text, "%s %.f%%", {TextA(TextId::kAccuracy), static_cast<double>(Accuracy()) * 100.0});
    Label4->SetText(text);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label5, Panel1, Picture4, Label1}) SetShown(c, false);
}

void FloorGameOverImpl::ShowProgress(float t) {
  const float o = t > 0 ? t : 1.0f;
  SetShown(Picture1, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label3, Label2, RetryBtn, Button4, Label4})
    SetShown(c, true);
  SetShown(RetryPic, GamePlay::Energy().IsEnergyCharged());
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label2, Label3, Label4, Button4, RetryBtn})
    SetAlpha(c, o);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label1, Picture4}) {
    SetShown(c, true);
    SetAlpha(c, o);
  }
  if (Label5) {
    const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
    Label5->SetVisible(true);
    Label5->SetText(GamePlay::KeyAndDifficultyText(chart->keyMode, chart->difficulty));
  }
  if (const int32_t comment = GamePlay::AccuracyCommentText(Accuracy()); comment != 0 && Label1)
    Label1->SetText(Text(comment));
  if (Panel1) {
    Panel1->SetVisible(true);
    SetAlpha(Panel1, o);
  }
  SetShown(Picture1, true);
}

void FloorGameOverImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || (s != RetryBtn && s != Button4)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  namespace StageId = GamePlay::StageId;
  ScreenKit::PlayButtonSound();
  const int mode = game->playMode;
  if (s == Button4) {
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kMyGuild
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kMap
                                                            : StageId::kFloorStart);
    return;
  }
  if (GamePlay::Energy().GetEnergyCount() < 1) {
    // The mode's start screen answers the alert (the floor start offers
    // to buy energy).
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kGuildSongStart
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kFriendsFloorStart
                                                            : StageId::kFloorStart);
    return;
  }
  if (mode == GamePlay::kPlayFloor)
    if (GamePlay::FloorStart* floor = GamePlay::FloorStart::Current()) floor->replay = false;
  game->ChangeStage(StageId::kLoading);
}

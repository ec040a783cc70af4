#include "modes/papa/papa_game_over_ui.h"

#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/papa/select_song_info.h"
#include "platform/utf8.h"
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

// Upper bounds of the five comments, worst first; a full accuracy keeps
// the layout's own text.
constexpr float kCommentBands[5] = {0.5f, 0.6f, 0.8f, 0.9f, 1.0f};

void Shown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// A control whose alpha changes is redrawn with its visible children.
void SetAlpha(MYUI::Control* c, float a) {
  if (!c || c->Alpha == a) return;
  c->Alpha = a;
  c->InvalidateVisibleTree();
}

const wchar_t* DifficultyWord(int32_t difficulty) {
  switch (difficulty) {
    case 1: return L"EASY";
    case 2: return L"NORMAL";
    case 3: return L"HARD";
    default: return L"";
  }
}

}  // namespace

PaPaGameOverImpl* PaPaGameOverUI::Create() {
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
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{BtnRetry, BtnReturn, EnergyIcon}) Shown(c, false);
  if (Label3) {
    Label3->SetVisible(false);
    Label3->SetText(Text(TextId::kSettingsBack));
    Label3->SetCanPress(false);
  }
  if (Label2) {
    Label2->SetVisible(false);
    Label2->SetText(Text(inMatch ? TextId::kBackToMatch : TextId::kFloorRetryCaption));
    Label2->SetCanPress(false);
  }
  if (Label4) {
    Label4->SetVisible(false);
    std::wstring text;
    FormatWString(text, "%s %.f%%", {TextA(TextId::kAccuracy), static_cast<double>(accuracy) * 100.0});
    Label4->SetText(text);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label5, Panel1, Picture4, Label1}) Shown(c, false);
}

void PaPaGameOverImpl::SetRevealProgress(float progress) {
  const float a = progress > 0 ? progress : 1.0f;
  Shown(Picture1, false);
  Shown(Label3, !inMatch);
  Shown(BtnReturn, !inMatch);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label2, BtnRetry, Label4}) Shown(c, true);
  Shown(EnergyIcon, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label2, Label3, Label4, BtnReturn, BtnRetry})
    SetAlpha(c, a);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label1, Picture4}) {
    Shown(c, true);
    SetAlpha(c, a);
  }
  if (Label5) {
    const GamePlay::PapaSongRow* row = GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->GetSelectedSongRow();
    Label5->SetText(DifficultyWord(row ? row->difficulty : 0));
    Label5->SetVisible(true);
  }
  for (int i = 0; i < 5; ++i) {
    if (accuracy < kCommentBands[i]) {
      if (Label1) Label1->SetText(Text(TextId::kGameOverComment + i));
      break;
    }
  }
  if (Panel1) {
    Panel1->SetVisible(true);
    SetAlpha(Panel1, a);
  }
  Shown(Picture1, true);
}

void PaPaGameOverImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || (s != BtnRetry && s != BtnReturn)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  ScreenKit::PlayButtonSound();
  if (game == nullptr) return;
  if (s == BtnReturn) {
    game->ChangeStage(GamePlay::StageId::kPaPaSelectSong);
    return;
  }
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

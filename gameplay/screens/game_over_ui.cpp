#include "gameplay/screens/game_over_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

const MYUI::ControlBinding<GameOverUI> kBindings[] = {
    LB_BIND_CONTROL(GameOverUI, Label4),  LB_BIND_CONTROL(GameOverUI, Label5),
    LB_BIND_CONTROL(GameOverUI, Panel1),  LB_BIND_CONTROL(GameOverUI, Label3),
    LB_BIND_CONTROL(GameOverUI, Label2),  LB_BIND_CONTROL(GameOverUI, Label1),
    LB_BIND_CONTROL(GameOverUI, Button3), LB_BIND_CONTROL(GameOverUI, btnOnceMore),
    LB_BIND_CONTROL(GameOverUI, picEnergyIcon), LB_BIND_CONTROL(GameOverUI, Picture4),
    LB_BIND_CONTROL(GameOverUI, Picture1),
};

constexpr float kCommentBands[5] = {0.5f, 0.6f, 0.8f, 0.9f, 1.0f};
constexpr int kNoEnergyAlert = 8;
constexpr int kGuildMatchKind = 10;
constexpr int kButtonSound = 2;

template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// A control whose alpha changes is redrawn with its visible children.
void SetAlpha(MYUI::Control* c, float a) {
  if (!c || c->Alpha == a) return;
  c->Alpha = a;
  c->InvalidateVisibleTree();
}

std::wstring ModeText() {
  const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  static const char* const kKeys[3] = {"4KEY  ", "5KEY  ", "6KEY  "};
  static const char* const kLevels[3] = {"  EASY", "  NORMAL", "  HARD"};
  std::string text;
  if (chart->keyMode >= 0 && chart->keyMode < 3) text += kKeys[chart->keyMode];
  if (chart->difficulty >= 0 && chart->difficulty < 3) text += kLevels[chart->difficulty];
  return Utf8ToWString(text);
}

}  // namespace

GameOverUIImpl* GameOverUI::Create() {
  return static_cast<GameOverUIImpl*>(ScreenKit::CreateScreen<GameOverUIImpl>(kScreen));
}

void GameOverUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<GameOverUI>> GameOverUI::Bindings() { return kBindings; }

GameOverUIImpl* GameOverUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GameOverUIImpl();
}

GameOverUIImpl::GameOverUIImpl() {
  AddSpriteSet(kScreen);
  if (!Visible) SetVisible(true);
}

void GameOverUIImpl::SetPvpMode(bool pvp) {
  fromPvp = pvp;
  const int mode = GamePlay::CurrentPlayMode();
  SetShown(picEnergyIcon, mode == GamePlay::kPlayNormal || mode == GamePlay::kPlaySurvival);
  if (Label2) Label2->SetText(Text(fromPvp ? TextId::kBackToMatch : TextId::kBackToSongs));
}

void GameOverUIImpl::PrepareResult() {
  if (Picture1) Picture1->RestartLoopAnim();
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Button3, Label2, Label3, btnOnceMore})
    SetShown(c, false);
  if (Label3) {
    Label3->SetText(Text(TextId::kPlayAgainAfterGameOver));
    Label3->SetCanPress(false);
  }
  if (Label2) Label2->SetCanPress(false);
  GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
  result->ComputeRank();
  const double percent = static_cast<double>(result->accuracy) * 100.0;
  if (Label4) {
    Label4->SetVisible(false);
    std::wstring text;
    FormatWString(text, "%s %.f%%", {TextA(TextId::kAccuracy), percent});
    Label4->SetText(text);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label5, Panel1, Picture4, Label1})
    SetShown(c, false);
}

void GameOverUIImpl::FadeInResult(float alpha) {
  const float a = alpha > 0 ? alpha : 1.0f;
  // Outside a match the retry shows; the back button and its caption always.
  SetShown(Label3, !fromPvp);
  SetShown(btnOnceMore, !fromPvp);
  SetShown(Picture1, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label2, Button3, Label4}) SetShown(c, true);
  // They, the comment and its picture fade in together.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{btnOnceMore, Label3, Button3, Label2, Label4})
    SetAlpha(c, a);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label1, Picture4}) {
    SetShown(c, true);
    SetAlpha(c, a);
  }
  // The chart, as "5KEY    HARD".
  if (Label5) {
    Label5->SetVisible(true);
    Label5->SetText(ModeText());
  }
  // The comment by accuracy; a full accuracy keeps the text it had.
  GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
  result->ComputeRank();
  for (int i = 0; i < 5; ++i) {
    if (result->accuracy < kCommentBands[i]) {
      if (Label1) Label1->SetText(Text(TextId::kGameOverComment + i));
      break;
    }
  }
  // Then the result panel, and the picture behind it.
  if (Panel1) {
    Panel1->SetVisible(true);
    SetAlpha(Panel1, a);
  }
  SetShown(Picture1, true);
}

void GameOverUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || (s != btnOnceMore && s != Button3)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  const int mode = game->playMode;
  if (s == btnOnceMore) {
    if (mode == GamePlay::kPlaySurvival || mode == GamePlay::kPlayNormal) {
      if (GamePlay::CurrentShopView().GetEnergy() < 1) {
        ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                         TextA(TextId::kConfirmCancel));
        game->ChangeStage(mode == GamePlay::kPlaySurvival ? GamePlay::StageId::kSurviveBegin
                                                          : GamePlay::StageId::kMusicInfo);
      } else {
        game->playMode = mode;
        game->ChangeStage(GamePlay::StageId::kLoading);
      }
    } else {
      game->ChangeStage(GamePlay::StageId::kLoading);
    }
  } else if (fromPvp) {
    game->ChangeStage(GamePlay::CurrentMatchView().GetMatchKind() == kGuildMatchKind ? GamePlay::StageId::kGuildPvp
                                                                                     : GamePlay::StageId::kPvpMain);
  } else {
    game->ChangeStage(mode == GamePlay::kPlayRace ? GamePlay::StageId::kRaceMusicList : GamePlay::StageId::kSelectSong);
  }
  SoundManager::GetInstance()->PlaySound(kButtonSound);
}

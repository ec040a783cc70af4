/*
 * Runs the game-over screen of the key-mode play, from binding its controls to leaving it by one
 * of two buttons. SetPvpMode stores whether the play came from a match; FadeInResult uses that to
 * choose the buttons shown and OnTouchUp to choose where the back button leads, so it has to be
 * set before either. PrepareResult hides the ways out, and FadeInResult brings them back with the
 * alpha it is given.
 */
#include "gameplay/screens/game_over_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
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

constexpr int kNoEnergyAlert = 8;
constexpr int kGuildMatchKind = 10;
constexpr int kButtonSound = 2;

template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

GameOverUIImpl* GameOverUI::Create() {
  return static_cast<GameOverUIImpl*>(ScreenKit::CreateScreen<GameOverUIImpl>(kScreen));
}

// The base class loads first; only then are the layout's controls bound to the members listed in
// kBindings.
void GameOverUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<GameOverUI>> GameOverUI::Bindings() { return kBindings; }

GameOverUIImpl* GameOverUIImpl::Create() {
  // The sprite roots are set before the constructor, which adds this screen's sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new GameOverUIImpl();
}

GameOverUIImpl::GameOverUIImpl() {
  AddSpriteSet(kScreen);
  if (!Visible) SetVisible(true);
}

// The energy icon's visibility is decided here alone; neither PrepareResult nor FadeInResult
// touches it.
void GameOverUIImpl::SetPvpMode(bool pvp) {
  fromPvp = pvp;
  const int mode = GamePlay::CurrentPlayMode();
  // The icon is the price of playing again, so it goes where the retry goes.
  SetShown(picEnergyIcon, !fromPvp && (mode == GamePlay::kPlayNormal || mode == GamePlay::kPlaySurvival));
  SetCaption(Label2, fromPvp ? TextId::kBackToMatch : TextId::kBackToSongs);
}

void GameOverUIImpl::PrepareResult() {
  if (Picture1) Picture1->RestartLoopAnim();
  SetCaption(Label3, TextId::kPlayAgainAfterGameOver);
  PrepareFade(GamePlay::KeyPlayAccuracy(), {Button3, Label2, Label3, btnOnceMore});
}

void GameOverUIImpl::FadeInResult(float alpha) {
  // Outside a match the retry shows; the back button and its caption always.
  SetShown(Label3, !fromPvp);
  SetShown(btnOnceMore, !fromPvp);
  SetShown(Label2, true);
  SetShown(Button3, true);
  const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  // In a match the hidden retry button and its caption still receive the alpha, which does not
  // make them visible.
  RevealFade(alpha, GamePlay::KeyPlayAccuracy(), GamePlay::KeyAndDifficultyText(chart->keyMode, chart->difficulty),
             {btnOnceMore, Label3, Button3, Label2});
}

void GameOverUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Touches from other controls end here, without the button sound.
  if (s == nullptr || (s != btnOnceMore && s != Button3)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  const GamePlay::PlayMode mode = game->playMode;
  if (s == btnOnceMore) {
    if (GamePlay::RulesOf(mode).resultRetryChecksEnergy) {
      // One unit of energy is enough to play again. With 0 the alert is raised and the stage
      // changes to the mode's start stage instead of starting a play. Modes whose rules skip the
      // check start at once.
      if (GamePlay::CurrentShopView().GetEnergy() < 1) {
        ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                         TextA(TextId::kConfirmCancel));
        game->ChangeStage(GamePlay::RulesOf(mode).startStage);
      } else {
        game->playMode = mode;
        GamePlay::StartPlay(*game, GamePlay::PlayAgain(*game));
      }
    } else {
      GamePlay::StartPlay(*game, GamePlay::PlayAgain(*game));
    }
  } else if (fromPvp) {
    // Match kind 10 returns to the guild match stage, every other kind to the main match stage.
    game->ChangeStage(GamePlay::CurrentMatchView().GetMatchKind() == kGuildMatchKind ? GamePlay::StageId::kGuildPvp
                                                                                     : GamePlay::StageId::kPvpMain);
  } else {
    game->ChangeStage(GamePlay::RulesOf(mode).songListStage);
  }
  // Reached from every branch above, so a retry refused for lack of energy sounds too.
  SoundManager::GetInstance()->PlaySound(kButtonSound);
}

/*
 * Draws the race's home screen from the current race row and the shared Game, and turns touches
 * into stage changes, a songs request or a sign-up. Refresh fills the fixed parts and ends in
 * ShowSignUpState, which the stage also calls alone after a sign-up answer; that method picks
 * between the option buttons and the signed-up text through ShowSignUpOptions. Sign-up touches go
 * back to the stage through the stage pointer, which has to be set for them to have an effect.
 */
#include "modes/race/music_race_ui.h"

#include <string>

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/race/music_race_stage.h"
#include "modes/race/select_division.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/label.h"

using GamePlay::GameConfig;
using GamePlay::MatchRow;
using ScreenKit::SetShown;

namespace {

const MYUI::ControlBinding<MusicRaceUI> kBindings[] = {
    LB_BIND_CONTROL(MusicRaceUI, ButtonBack), LB_BIND_CONTROL(MusicRaceUI, Label1),
    LB_BIND_CONTROL(MusicRaceUI, ButtonBlue), LB_BIND_CONTROL(MusicRaceUI, ButtonRed),
    LB_BIND_CONTROL(MusicRaceUI, ButtonGreen), LB_BIND_CONTROL(MusicRaceUI, Label2),
    LB_BIND_CONTROL(MusicRaceUI, Picture20), LB_BIND_CONTROL(MusicRaceUI, Picture24),
    LB_BIND_CONTROL(MusicRaceUI, Picture21), LB_BIND_CONTROL(MusicRaceUI, Picture22),
    LB_BIND_CONTROL(MusicRaceUI, Label3), LB_BIND_CONTROL(MusicRaceUI, Button2),
    LB_BIND_CONTROL(MusicRaceUI, Button1), LB_BIND_CONTROL(MusicRaceUI, Button3),
};

// The sign-up area, direct children of the window, found by name on every
// redraw so an updated layout may leave any of them out.
constexpr const char* kOneOptionGroup[] = {"Picture7", "Picture6", "Picture3", "Label6", "Button3"};
constexpr const char* kTwoOptionGroup[] = {"PictureBtnL1", "PictureBtnM1", "Picture2", "Label4", "Button2",
                                           "Picture5",     "Picture4",     "Picture1", "Label5", "Button1"};
constexpr int kAutomaticSignUp = 1;
constexpr int kDivisionPopupSignUp = 3;
constexpr int kLoopOnce = 1;

std::wstring Text(int id) { return GameConfig::GetInstance()->GetTableTextW(id); }

GamePlay::Game* TheGame() { return GamePlay::Game::GetInstance(); }

}  // namespace

void MusicRaceUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<MusicRaceUI>> MusicRaceUI::Bindings() { return kBindings; }

MYUI::Window* MusicRaceUI::Create() { return ScreenKit::CreateScreen<MusicRaceUIImpl>("MusicRace"); }

MusicRaceUIImpl* MusicRaceUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MusicRaceUIImpl();
}

MusicRaceUIImpl::MusicRaceUIImpl() { AddSpriteSet("MusicRace"); }

// Looked up again on each call, because a sign-up answer can change raceDivisionKey while the
// screen is up. The result is null when the game, the tables or the row is absent, and callers
// then leave the screen as it is.
const MatchRow* MusicRaceUIImpl::CurrentRow() {
  const GamePlay::Game* game = TheGame();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  if (game == nullptr || tables == nullptr) return nullptr;
  return tables->Find<MatchRow>(game->raceDivisionKey);
}

void MusicRaceUIImpl::Refresh() {
  const MatchRow* row = CurrentRow();
  if (row == nullptr) return;
  if (Label3) Label3->SetText(Utf8ToWString(row->infoText.view()));
  if (Label1) Label1->SetText(Text(TextId::kBack));
  if (Picture20) {
    Picture20->SetLoopAnimPlaying(true);
    Picture20->SetCanPress(false);
    Picture20->SetLoopAnimOption(kLoopOnce);
  }
  ShowSignUpState();
}

void MusicRaceUIImpl::ShowSignUpState() {
  const MatchRow* row = CurrentRow();
  const GamePlay::Game* game = TheGame();
  if (row == nullptr || game == nullptr) return;
  ShowSignUpOptions(row->signUpOptions, row->signUpMode);
  // Hidden before the flag is tested, so a signed-up text from an earlier draw does not stay
  // beside the buttons.
  SetShown(Label2, false);
  if (game->raceAccountFlag == 0) return;
  SetShown(Label2, true);
  // Zero options match neither group, so the buttons shown a moment ago are hidden again and the
  // text takes their place.
  ShowSignUpOptions(0, 0);
  std::wstring text = Utf8ToWString(row->signedUpText.view());
  // With two options, flag 1 appends the first option's text and any other nonzero flag, such as
  // 2, the second's. A one-option race shows signedUpText alone.
  if (row->signUpOptions == 2)
    text += Text(game->raceAccountFlag == 1 ? TextId::kRaceSignedUpFirst : TextId::kRaceSignedUpSecond);
  if (Label2 && (row->signUpOptions == 1 || row->signUpOptions == 2)) Label2->SetText(text);
}

void MusicRaceUIImpl::ShowSignUpOptions(int signUpOptions, int signUpMode) {
  auto show = [this](std::span<const char* const> names, bool shown) {
    // The search does not stop at a match, so children that share a name change together, and a
    // name without a child is passed over.
    for (const char* name : names)
      for (MYUI::Control* child : Children)
        if (child->name == name) SetShown(child, shown);
  };
  auto label = [this](const char* name, int id) {
    for (MYUI::Control* child : Children)
      if (child->name == name)
        if (auto* l = MYUI::ControlAs<MYUI::Label>(child)) l->SetText(Text(id));
  };
  // Hiding both groups first means at most one is visible afterwards. One option with automatic
  // sign-up leaves both hidden; two options show their group whatever the mode is.
  show(kOneOptionGroup, false);
  show(kTwoOptionGroup, false);
  if (signUpOptions == 1 && signUpMode != kAutomaticSignUp) {
    show(kOneOptionGroup, true);
    label("Label6", TextId::kRaceSignUpOnly);
  } else if (signUpOptions == 2) {
    show(kTwoOptionGroup, true);
    label("Label4", TextId::kRaceSignUpFirst);
    label("Label5", TextId::kRaceSignUpSecond);
  }
}

void MusicRaceUIImpl::SignUp(int kind) {
  const MatchRow* row = CurrentRow();
  if (stage == nullptr || row == nullptr) return;
  // Stored before either path is taken, since the stage reads the kind only later, when the
  // confirmation is answered and the request goes out.
  stage->SetSignUpKind(kind);
  if (row->signUpMode == kDivisionPopupSignUp) {
    GamePlay::SelectDivisionStage::GetInstance()->ShowSignUp();
    return;
  }
  if (kind == 1)
    stage->ConfirmSignUp();
  else
    stage->ConfirmSignUpOrRefuse();
}

void MusicRaceUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = TheGame();
  // A null sender is turned away here, so a control that was never bound, whose member is still
  // null, cannot match in the comparisons below.
  if (s == nullptr || game == nullptr) return;
  if (s == ButtonBack || s == Label1) {
    ScreenKit::PlayBackSound();
    game->ChangeStage(GamePlay::StageId::kMainPage);
  } else if (s == ButtonBlue) {
    game->ChangeStage(GamePlay::StageId::kRaceApply);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonRed) {
    // The stage does not change here: MusicRaceStage::OnSongsAnswer opens the song list or shows
    // why it cannot.
    GamePlay::MessageManager::GetInstance()->SendGALA2013GetSong(game->raceId);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonGreen) {
    game->ChangeStage(GamePlay::StageId::kRankForRace);
    ScreenKit::PlayButtonSound();
  } else if (s == Button2) {
    // The button numbers run opposite to the kinds: Button2 asks for kind 1 and Button1 for kind
    // 2.
    SignUp(1);
  } else if (s == Button1) {
    SignUp(2);
  } else if (s == Button3) {
    const MatchRow* row = CurrentRow();
    if (stage == nullptr || row == nullptr || row->signUpMode == kDivisionPopupSignUp) return;
    // A one-option race has a single kind to ask for; the first is stored
    // so the request never carries a kind left over from another race.
    stage->SetSignUpKind(1);
    stage->ConfirmSingleSignUp();
  }
}

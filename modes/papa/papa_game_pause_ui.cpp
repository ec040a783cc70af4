/*
 * Fills the PaPa pause popup according to the current play mode and passes its touches to the
 * shared pause handler. OnLoaded binds the named controls after the base class has loaded, and
 * FillTexts then sets captions and mark, skipping controls that are null. What a button does is
 * not decided here: OnTouchUp hands the popup kind, sender and match state to OnPauseButton.
 */
#include "modes/papa/papa_game_pause_ui.h"

#include <string>

#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/screens/pause_choice.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

const MYUI::ControlBinding<PaPaGamePauseUI> kBindings[] = {
    LB_BIND_CONTROL(PaPaGamePauseUI, Picture12), LB_BIND_CONTROL(PaPaGamePauseUI, Label3),
    LB_BIND_CONTROL(PaPaGamePauseUI, Label2),    LB_BIND_CONTROL(PaPaGamePauseUI, Label1),
    LB_BIND_CONTROL(PaPaGamePauseUI, Button3),   LB_BIND_CONTROL(PaPaGamePauseUI, Button2),
    LB_BIND_CONTROL(PaPaGamePauseUI, Button1),
};
// Breaks the build when a binding is added or removed without changing kControlCount; the table
// and the constant both stand at 7.
static_assert(std::size(kBindings) == PaPaGamePauseUI::kControlCount);

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

}  // namespace

PaPaGamePauseUIImpl* PaPaGamePauseUI::Create() {
  return static_cast<PaPaGamePauseUIImpl*>(ScreenKit::CreateScreen<PaPaGamePauseUIImpl>(kScreen));
}

void PaPaGamePauseUI::OnLoaded() {
  PausePopupUI::OnLoaded();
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
  // Four modes show the mark only while the energy cost is on, PaPa shows it regardless of that
  // switch, and other modes hide it.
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
  // A null event is passed on as a null sender, so OnPauseButton has to accept one.
  OnPauseButton(GamePlay::PausePopup::kPaPa, args ? args->Sender : nullptr, GamePlay::CurrentMatchView().HoldsMatchedRoom());
}

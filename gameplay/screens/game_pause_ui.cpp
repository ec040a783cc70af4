/*
 * Runs the pause popup over a key-mode play: it writes the captions that suit the play mode and
 * turns touches into offset steps or pause choices. The layout class binds the named controls
 * after its base has loaded, and the behaviour class works on those pointers, testing them for
 * null before use. Setup is run before the popup is shown, since the play mode decides the
 * captions and the energy icon. The judgement offset lives in SkillEffectState, so the label is
 * read back from there after each step.
 */
#include "gameplay/screens/game_pause_ui.h"

#include <algorithm>
#include <string>

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/pause_choice.h"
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
// Ties the table to the count declared in the header: adding or dropping a control in one place
// alone stops the build.
static_assert(std::size(kBindings) == GamePauseUI::kControlCount);

constexpr int kBack = 959, kBackToFloor = 81, kBackToGuild = 1713;
constexpr int kOffsetStep = 10;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

}  // namespace

GamePauseUIImpl* GamePauseUI::Create() {
  return static_cast<GamePauseUIImpl*>(ScreenKit::CreateScreen<GamePauseUIImpl>(kScreen));
}

void GamePauseUI::OnLoaded() {
  PausePopupUI::OnLoaded();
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
  // These two values stand for the modes the switch does not name: the plain back caption and no
  // energy icon.
  int back = kBack;
  bool energy = false;
  switch (mode) {
    // Playing again takes a new start's energy whenever plays cost energy:
    // the spent mark of this play's start is gone once the play began.
    case GamePlay::kPlayFloor:
    case GamePlay::kPlayFriendsFloor:
      back = kBackToFloor;
      energy = GamePlay::CurrentShopView().IsEnergyCostOn();
      break;
    case GamePlay::kPlayNormal:
    case GamePlay::kPlaySurvival: energy = GamePlay::CurrentShopView().IsEnergyCostOn(); break;
    // This mode and the guild song show the icon without asking IsEnergyCostOn, unlike the floor,
    // normal and survival modes.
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
  // The captions take no presses of their own; Label2, for one, is placed over Button3, which has
  // to get the touch.
  for (MYUI::Label* l : {Label3, Label2, Label1, LabelOffset, LabelTip})
    if (l) l->SetCanPress(false);
  RefreshOffset();
}

// The play-again caption starts after the energy icon when the icon shows,
// else it fills its button: no blank where no icon is.
void GamePauseUIImpl::PlaceAgainCaption(bool energyIcon) {
  if (Label2 == nullptr || Button3 == nullptr) return;
  int32_t x = Button3->Position.x;
  // With Button3 at x 100 and 200 wide, and an icon at x 120 that is 40 wide, the caption starts
  // at 160 and gets the 140 left up to the button's right edge at 300.
  if (energyIcon && Picture12) x = Picture12->Position.x + Picture12->CurrentSize.width;
  const int32_t right = Button3->Position.x + Button3->CurrentSize.width;
  ScreenKit::SetControlX(Label2, x);
  // An icon reaching to or past the button's right edge would give a width of zero or less, so at
  // least 1 is kept.
  ScreenKit::SetControlWidth(Label2, std::max(right - x, 1));
}

void GamePauseUIImpl::RefreshOffset() {
  if (!LabelOffset) return;
  const int v = GamePlay::SkillEffectState::GetInstance()->GetJudgeOffset();
  // Only a positive offset needs its sign added: 10 reads "+10ms", 0 reads "0ms", and -10 brings
  // its own minus.
  LabelOffset->SetText(Utf8ToWString((v > 0 ? "+" : "") + std::to_string(v) + "ms"));
}

void GamePauseUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // The null test on the sender matters beyond the missing arguments: a null sender would equal a
  // ButtonUp or ButtonDown that is itself null, and would step the offset.
  if (s == nullptr || game == nullptr) return;
  if (s == ButtonUp || s == ButtonDown) {
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    const int limit = GamePlay::SkillEffectState::kJudgeOffsetLimit;
    // The sum is clamped, not refused, so a value less than one step from the limit ends exactly
    // on it: with a limit of 200, 195 and a step up give 200.
    const int v = std::clamp(skills->GetJudgeOffset() + (s == ButtonUp ? kOffsetStep : -kOffsetStep), -limit, limit);
    skills->SetJudgeOffset(v);
    // The stored value is set first and the running stage is told second. When the stage found is
    // no GameStage the cast gives null, and the offset is still kept and shown.
    if (auto* stage = dynamic_cast<GamePlay::GameStage*>(game->FindStage(StageId::kGame))) stage->ApplyJudgeOffset(v);
    RefreshOffset();
    return;
  }
  // A match holds its room id from the opponent found to its end: leaving
  // or restarting then would abandon the opponent.
  OnPauseButton(GamePlay::PausePopup::kKeyMode, s, GamePlay::IsVersusMatchRunning());
}

/*
 * Runs the level change popup: Enter resets the animation state and shows the window, Update waits
 * out a delay and plays step 0, and the tween-end event plays step 1. SetLevelDelta and
 * SetReturnStage belong after Enter, which zeroes LevelDelta and sets up the window both pass
 * their value to.
 */
#include "pvp/pvp_level_change_stage.h"

#include "pvp/pvp_level_change_ui.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {
PvpLevelChangeStage* g_instance = nullptr;
}  // namespace

PvpLevelChangeStage::PvpLevelChangeStage(Game* game) : IStage(game) {
  g_instance = this;
  ListenToEvents();
}

PvpLevelChangeStage::~PvpLevelChangeStage() {
  // A newer stage may already have taken the pointer and must keep it.
  if (g_instance == this) g_instance = nullptr;
}

PvpLevelChangeStage* PvpLevelChangeStage::GetInstance() { return g_instance; }

PvpLevelChangeUIImp* PvpLevelChangeStage::Popup() const { return static_cast<PvpLevelChangeUIImp*>(window); }

void PvpLevelChangeStage::Enter() {
  StepTimer = kStepDelayMs;
  LevelDelta = 0;
  StepDone = false;
  // Read before EnterScreen fills window, so that Init runs only for a new window.
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &PvpLevelChangeUI::Create);
  if (PvpLevelChangeUIImp* popup = Popup()) {
    if (first) popup->Init();
    popup->Show();
  }
}

void PvpLevelChangeStage::Leave() {
  if (PvpLevelChangeUIImp* popup = Popup()) popup->Hide();
}

void PvpLevelChangeStage::Update(int elapsedMs) {
  // Only a rise animates; it starts in the first frame after the delay.
  if (!StepDone && LevelDelta >= 1) {
    if (StepTimer >= 1) {
      // With 20 left and 16 ms frames the timer goes 20, 4, -12; the third frame plays the step.
      StepTimer -= elapsedMs;
    } else {
      if (PvpLevelChangeUIImp* popup = Popup()) popup->PlayStep(0);
      StepDone = true;
    }
  }
  if (PvpLevelChangeUIImp* popup = Popup()) popup->Update(elapsedMs);
}

void PvpLevelChangeStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kPvpLevelTweenEnd) return;
  if (PvpLevelChangeUIImp* popup = Popup()) popup->PlayStep(1);
}

void PvpLevelChangeStage::SetLevelDelta(int32_t delta) {
  LevelDelta = delta;
  if (PvpLevelChangeUIImp* popup = Popup()) popup->ShowLevelChange(delta);
}

void PvpLevelChangeStage::SetReturnStage(int32_t stageId) {
  if (PvpLevelChangeUIImp* popup = Popup()) popup->SetReturnStage(stageId);
}

}  // namespace GamePlay

#include "bootstrap/keyboard_router.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>

#include "app/game.h"
#include "core/stage.h"
#include "core/stage_id.h"
#include "engine/key_fingers.h"
#include "engine/touch_screen.h"
#include "platform/log.h"
#include "platform/overlay_view.h"
#include "platform/text_input.h"
#include "platform/touch_phase.h"
#include "ui/in_front.h"
#include "ui/ui_manager.h"
#include "ui/window.h"

namespace GamePlay {

namespace {

bool InPlay(int stage) { return stage == StageId::kGame || stage == StageId::kPaPaGame; }

// The play screens: their back control is the pause button.
constexpr const char* kPlayScreens[] = {"Gaming", "PaPaGaming"};

// The top-level window that holds `c`.
const MYUI::Control* WindowOf(const MYUI::Control* c) {
  while (c && c->Parent && c->Parent != MYUI::UIManager::GetInstance()) c = c->Parent;
  return c;
}

// Whether `a` lies in front of `b` among the UI's windows (the front
// first); a window in front of none of them (no `b`) is.
bool InFrontOf(const MYUI::Control* a, const MYUI::Control* b) {
  const MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  if (!root || !a || a == b) return false;
  for (const MYUI::Control* w : root->ZOrder) {
    if (w == a) return true;
    if (w == b) return false;
  }
  return b == nullptr;
}

}  // namespace

void KeyboardRouter::OnKey(const lb::KeyEvent& e) {
  if (KeyFingers::Get().HandleKey(e)) return;
  // An open text box had its keys already; the others type into it.
  if (!e.down || lb::IsTextInputActive()) return;
  const int stage = game_.GetCurrentStageId();
  if (e.key == SDL_SCANCODE_ESCAPE) {
    // An SDK window in front (a page window) closes before the game's back.
    if (lb::OverlayStack::Get().Back()) {
      LB_LOG("keyboard: Escape closes the SDK window in front");
      return;
    }
    Back("Escape", false);
  } else if (e.key == SDL_SCANCODE_P && InPlay(stage)) {
    Back("P", true);
  } else if (e.key == SDL_SCANCODE_RETURN || e.key == SDL_SCANCODE_KP_ENTER) {
    Confirm();
  }
}

void KeyboardRouter::Confirm() {
  const int stage = game_.GetCurrentStageId();
  MYUI::Control* target = MYUI::FindAcceptControl();
  if (!target || !gTouchScreen) {
    LB_LOG("keyboard: Return on stage %d: nothing to confirm", stage);
    return;
  }
  Press(target, "Return");
}

void KeyboardRouter::Press(MYUI::Control* target, const char* keyName) {
  const MYUI::Point at = MYUI::ScreenCentreOf(target);
  LB_LOG("keyboard: %s presses %s on stage %d", keyName, target->name.c_str(), game_.GetCurrentStageId());
  gTouchScreen->HandleTouch(at.x, at.y, lb::kPhaseBegan, kBackTouchId);
  gTouchScreen->HandleTouch(at.x, at.y, lb::kPhaseEnded, kBackTouchId);
}

void KeyboardRouter::Back(const char* keyName, bool pauseOnly) {
  const int stage = game_.GetCurrentStageId();
  bool closesShown = false;
  MYUI::Control* target = MYUI::FindBackControl(&closesShown);
  if (pauseOnly) {
    // P only opens the pause: over the pause popup, the revive offer or
    // any other it has nothing to do.
    const MYUI::Control* window = WindowOf(target);
    const bool pause = window && std::any_of(std::begin(kPlayScreens), std::end(kPlayScreens),
                                             [&](const char* name) { return window->name == name; });
    if (!pause) return;
  }
  // The main page is where back ends: only what was opened over it (a
  // popup, the settings, its events drop-down) goes.
  if (target && !closesShown && stage == StageId::kMainPage && game_.currentStage &&
      !InFrontOf(WindowOf(target), game_.currentStage->window))
    target = nullptr;
  if (!target || !gTouchScreen) {
    LB_LOG("keyboard: %s on stage %d: nothing to go back with", keyName, stage);
    return;
  }
  Press(target, keyName);
}

}  // namespace GamePlay

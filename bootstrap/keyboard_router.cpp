#include "bootstrap/keyboard_router.h"

#include <SDL_scancode.h>

#include "app/game.h"
#include "app/stage_id.h"
#include "engine/key_fingers.h"
#include "engine/touch_screen.h"
#include "platform/log.h"
#include "platform/text_input.h"
#include "platform/touch_phase.h"
#include "ui/ui_manager.h"
#include "ui/window.h"

namespace GamePlay {

namespace {

bool InPlay(int stage) { return stage == StageId::kGame || stage == StageId::kPaPaGame; }

// The top-level window that holds `c`.
const MYUI::Control* WindowOf(const MYUI::Control* c) {
  while (c && c->Parent && c->Parent != MYUI::UIManager::GetInstance()) c = c->Parent;
  return c;
}

bool ModalOpen() {
  const MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  return root && !root->modalList.empty();
}

}  // namespace

void KeyboardRouter::OnKey(const lb::KeyEvent& e) {
  if (KeyFingers::Get().HandleKey(e)) return;
  // An open text box had its keys already; the others type into it.
  if (!e.down || lb::IsTextInputActive()) return;
  const int stage = game_.GetCurrentStageId();
  if (e.key == SDL_SCANCODE_ESCAPE) {
    Back("Escape");
  } else if (e.key == SDL_SCANCODE_P && InPlay(stage) && !ModalOpen()) {
    // P only opens the pause: over a popup it has nothing to do.
    Back("P");
  }
}

void KeyboardRouter::Back(const char* keyName) {
  const int stage = game_.GetCurrentStageId();
  MYUI::Control* target = MYUI::FindBackControl();
  // The main page is where back ends: only a popup over it closes.
  if (target && stage == StageId::kMainPage && !MYUI::ControlAs<MYUI::PopupWindow>(WindowOf(target)))
    target = nullptr;
  if (!target || !gTouchScreen) {
    LB_LOG("keyboard: %s on stage %d: nothing to go back with", keyName, stage);
    return;
  }
  const MYUI::Point at = MYUI::ScreenCentreOf(target);
  LB_LOG("keyboard: %s presses %s on stage %d", keyName, target->name.c_str(), stage);
  gTouchScreen->HandleTouch(at.x, at.y, lb::kPhaseBegan, kBackTouchId);
  gTouchScreen->HandleTouch(at.x, at.y, lb::kPhaseEnded, kBackTouchId);
}

}  // namespace GamePlay

#include "screens/login/logo_stage.h"

#include "app/game.h"
#include "screens/login/logo_ui.h"

namespace GamePlay {

LogoStage::LogoStage(Game* game) : IStage(game) {}

void LogoStage::Enter() {
  elapsed_ = 0;
  ScreenKit::EnterScreen(window, &LogoUI::Create);
  if (window) static_cast<LogoUIImpl*>(window)->Refresh();
  frames_ = 0;
  // The decorative frame around the game view: the window is the whole
  // view here.
}

void LogoStage::Leave() { ScreenKit::LeaveScreen(window); }

void LogoStage::Update(int elapsedMs) {
  if (frames_ < kUntimedUpdates) {
    ++frames_;
    return;
  }
  elapsed_ += elapsedMs;
  if (elapsed_ > kShowMs - 1) {
    game->logoDone = true;
    game->ChangeStage(StageId::kLogin);
  }
}

}  // namespace GamePlay

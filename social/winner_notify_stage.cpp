/*
 * Passes the stage's calls on to a single screen, which is made on the first entry and kept for
 * later ones. ShowNotice needs an Enter before it, because its score and return stage are dropped
 * while there is no screen.
 */
#include "social/winner_notify_stage.h"

#include "app/game.h"
#include "social/winner_notify_ui.h"
#include "ui/control.h"

namespace GamePlay {

namespace {
WinnerNotifyStage* g_instance = nullptr;
}

WinnerNotifyStage::WinnerNotifyStage(Game* game) : IStage(game) {
  g_instance = this;
  // Tests rebuild the UI tree; a screen gone with it is made again.
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (screen_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(screen_))) screen_ = nullptr;
  });
}

WinnerNotifyStage::~WinnerNotifyStage() {
  // The listener holds this stage's pointer, so it must go before the stage does.
  MYUI::RemoveControlDestroyedListener(destroyedToken_);
  // Destroying an older stage leaves a newer one registered.
  if (g_instance == this) g_instance = nullptr;
}

WinnerNotifyStage* WinnerNotifyStage::GetInstance() { return g_instance; }

void WinnerNotifyStage::Enter() {
  if (screen_ == nullptr) screen_ = static_cast<WinnerNotifyUIImpl*>(WinnerNotifyUI::Create());
  if (screen_) screen_->Show();
}

void WinnerNotifyStage::Leave() {
  if (screen_) screen_->Hide();
}

void WinnerNotifyStage::Update(int elapsedMs) {
  if (screen_) screen_->Update(elapsedMs);
}

void WinnerNotifyStage::ShowNotice(int32_t score, int returnStage) {
  if (screen_) screen_->SetData(score, returnStage);
}

}  // namespace GamePlay

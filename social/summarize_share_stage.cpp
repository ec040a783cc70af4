/*
 * Keeps one result card across visits, shows and hides it with the stage, and passes results to
 * it. Enter must come before SetResult, because it creates the card. When the share board does not
 * open, SetResult leaves a flag and the next Update takes the way back.
 */
#include "social/summarize_share_stage.h"

#include "app/game.h"
#include "social/summarize_share_ui.h"
#include "ui/control.h"

namespace GamePlay {

SummarizeShareStage::SummarizeShareStage(Game* game) : IStage(game) {
  // Tests rebuild the UI tree; a card gone with it is made again.
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (screen_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(screen_))) screen_ = nullptr;
  });
}

// The listener captures this stage and must not outlive it.
SummarizeShareStage::~SummarizeShareStage() { MYUI::RemoveControlDestroyedListener(destroyedToken_); }

void SummarizeShareStage::Enter() {
  backToResult_ = false;
  if (screen_ == nullptr) screen_ = static_cast<SummarizeShareUIImpl*>(SummarizeShareUI::Create());
  if (screen_) screen_->Show();
}

void SummarizeShareStage::Leave() {
  backToResult_ = false;
  if (screen_) screen_->Hide();
}

void SummarizeShareStage::SetResult(int32_t score, int32_t grade, bool newRecord) {
  if (screen_ == nullptr) return;
  if (!screen_->SetResult(score, grade, newRecord)) backToResult_ = true;
}

void SummarizeShareStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (!backToResult_ || screen_ == nullptr) return;
  // Cleared before the call, which changes the stage, so the return runs once.
  backToResult_ = false;
  screen_->OnShareBoardClose();
}

}  // namespace GamePlay

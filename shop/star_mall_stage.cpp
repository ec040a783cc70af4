#include "shop/star_mall_stage.h"

#include "shop/star_mall/star_mall_ui.h"

namespace GamePlay {

StarMallStage::StarMallStage(Game* game) : IStage(game) {}

void StarMallStage::Enter() {
  if (window_ == nullptr) {
    window_ = StarMallUI::Create();
    if (window_ != nullptr) window_->SetStaticTexts();
  }
  if (window_ != nullptr) window_->Show();
}

void StarMallStage::Leave() {
  if (window_ != nullptr) window_->Hide();
}

void StarMallStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay

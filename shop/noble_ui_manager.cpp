/*
 * Creates the noble window and the two tips on demand and keeps plain pointers to them. The
 * listener set in the constructor nulls a pointer when its control is destroyed, so the Show
 * methods can take null to mean that a new one must be built. CheckExpiry picks a level and leaves
 * the rest to ShowExpireTip.
 */
#include "shop/noble_ui_manager.h"

#include "data/table_helper.h"
#include "shop/noble/noble_ui.h"
#include "shop/noble_data_manager.h"
#include "shop/rewards/noble_tips.h"
#include "ui/control.h"

namespace GamePlay {

namespace {
constexpr int32_t kHighestLevel = 2;
}

NobleUIManager* NobleUIManager::GetInstance() {
  static NobleUIManager* instance = new NobleUIManager();
  return instance;
}

// A tip goes with the UI root that holds it; the next show makes a new one.
NobleUIManager::NobleUIManager() {
  // The listener captures this and is not removed here; GetInstance never deletes its instance, so
  // the capture stays valid.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (nobleUI_ && c == static_cast<MYUI::Control*>(nobleUI_)) nobleUI_ = nullptr;
    if (expireTip_ && c == static_cast<MYUI::Control*>(expireTip_)) expireTip_ = nullptr;
    if (openTip_ && c == static_cast<MYUI::Control*>(openTip_)) openTip_ = nullptr;
  });
}

void NobleUIManager::ShowNobleUI() {
  if (nobleUI_ == nullptr) {
    nobleUI_ = NobleUI::Create();
    if (nobleUI_ == nullptr) return;
    nobleUI_->Init();
  }
  nobleUI_->Show();
}

void NobleUIManager::CheckExpiry() {
  // Days turned into seconds, widened first so that the product cannot overflow: a parameter of 3
  // gives 259200.
  const int64_t warning = static_cast<int64_t>(TableHelper::GetInstance()->GetSysParam(kWarningDaysParam)) * 86400;
  const NobleDataManager* noble = NobleDataManager::GetInstance();
  for (int32_t level = kHighestLevel; level >= 1; --level) {
    const int64_t left = noble->GetRemainingSeconds(level);
    if (left >= 1 && left <= warning) {
      ShowExpireTip(level);
      return;
    }
  }
}

void NobleUIManager::ShowExpireTip(int32_t level) {
  if (level > kHighestLevel) return;
  if (expireTip_ == nullptr) {
    expireTip_ = NobleExpireUI::Create();
    if (expireTip_ == nullptr) return;
    expireTip_->SetTexts();
  }
  expireTip_->Show(level);
}

void NobleUIManager::ShowOpenTip(int32_t level) {
  if (level > kHighestLevel) return;
  if (openTip_ == nullptr) {
    openTip_ = NobleOpenUI::Create();
    if (openTip_ == nullptr) return;
    openTip_->SetTexts();
  }
  openTip_->Show(level);
}

}  // namespace GamePlay

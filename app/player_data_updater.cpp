/*
 * Keeps a list of type and label pairs and, through the installed host, writes the current text of
 * a value to the labels bound to it.
 */
#include "app/player_data_updater.h"

#include <algorithm>

namespace GamePlay {

PlayerDataUpdater* PlayerDataUpdater::GetInstance() {
  static PlayerDataUpdater* instance = new PlayerDataUpdater();
  return instance;
}

void PlayerDataUpdater::HanderMessage(const MessageRecord* record) { (void)record; }

void PlayerDataUpdater::Update(int elapsedMs) { (void)elapsedMs; }

void PlayerDataUpdater::BindLabel(int32_t type, MYUI::Label* label) {
  if (label == nullptr) return;
  const std::pair<int32_t, MYUI::Label*> entry{type, label};
  // Binding again adds no second entry but still refreshes the text below.
  if (std::find(bound_.begin(), bound_.end(), entry) == bound_.end()) bound_.push_back(entry);
  if (host_) host_->SetLabelText(label, ValueText(type));
}

void PlayerDataUpdater::UnbindLabel(const void* label) {
  // The address is only compared, not dereferenced, so the label may already be partly destroyed.
  std::erase_if(bound_, [label](const auto& e) { return static_cast<const void*>(e.second) == label; });
}

void PlayerDataUpdater::RefreshLabels(int32_t type) {
  if (host_ == nullptr) return;
  const std::wstring text = ValueText(type);
  for (const auto& [t, label] : bound_)
    if (t == type) host_->SetLabelText(label, text);
}

std::wstring PlayerDataUpdater::ValueText(int32_t type) {
  switch (type) {
    // Spent gold disappears at once: a balance of 500 with 120 pending shows 380.
    case kGold: return std::to_wstring(gold - pendingGold);
    case kDiamonds: return std::to_wstring(diamonds);
    default: return host_ ? host_->ValueText(type) : std::wstring();
  }
}

}  // namespace GamePlay

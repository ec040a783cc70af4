/*
 * Keeps the waiting popups sorted and opens the front one. Add only queues and ShowNext leaves the
 * entry in place; PopFront takes it out and raises a flag, which the following Update turns into
 * one ShowNext call.
 */
#include "screens/popup_queue.h"

#include <algorithm>

#include "app/game.h"
#include "core/stage_id.h"

PopupQueue* PopupQueue::GetInstance() {
  static PopupQueue* instance = new PopupQueue();
  return instance;
}

void PopupQueue::Add(IMutex* popup) {
  // PopFront erases a single entry, so a duplicate would bring the popup back after its owner had
  // closed it.
  if (popup == nullptr || std::find(entries_.begin(), entries_.end(), popup) != entries_.end()) return;
  entries_.push_back(popup);
  std::sort(entries_.begin(), entries_.end(),
            [](IMutex* a, IMutex* b) { return a->GetPopupPriority() < b->GetPopupPriority(); });
}

void PopupQueue::ShowNext() {
  if (entries_.empty() || gGame == nullptr || gGame->GetCurrentStageId() != GamePlay::StageId::kMainPage) return;
  entries_.front()->ShowPopup();
}

void PopupQueue::PopFront(IMutex* owner) {
  const auto it = std::find(entries_.begin(), entries_.end(), owner);
  if (it == entries_.end()) {
    showNext_ = true;
    return;
  }
  // Compared before the erase, which invalidates the iterator.
  const bool wasFront = it == entries_.begin();
  entries_.erase(it);
  if (wasFront) showNext_ = true;
}

void PopupQueue::Update(int elapsedMs) {
  (void)elapsedMs;
  if (!showNext_) return;
  ShowNext();
  showNext_ = false;
}

void PopupQueue::ResetForTesting() {
  entries_.clear();
  showNext_ = false;
}

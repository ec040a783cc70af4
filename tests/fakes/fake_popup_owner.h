// An owner of a popup in the popup queue: records when it is asked to
// show, and pops itself when its popup "closes".
#pragma once

#include <string>
#include <vector>

#include "screens/popup_queue.h"

namespace lbtest {

class FakePopupOwner : public IMutex {
 public:
  FakePopupOwner(std::string name, int priority, std::vector<std::string>& shown)
      : name_(std::move(name)), priority_(priority), shown_(shown) {}
  void ShowPopup() override { shown_.push_back(name_); }
  int GetPopupPriority() override { return priority_; }
  void Close() { PopupQueue::GetInstance()->PopFront(this); }

 private:
  std::string name_;
  int priority_;
  std::vector<std::string>& shown_;
};

}  // namespace lbtest
